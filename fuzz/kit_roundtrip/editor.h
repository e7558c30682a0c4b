// The edits of a document, each made on the kit and on the model kept beside
// it, with the answer the model expects, and the comparisons after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "altova/exception.h"
#include "altova/node.h"
#include "altova/work_count.h"
#include "kit_roundtrip/session.h"
#include "support/fuzz_target.h"

namespace kitfuzz {

// A name without a prefix that the DOM takes and no rule of namespaces
// reserves.
bool PlainName(const std::string& name);

// What the model says of an edit: the kit must refuse it with that text, or
// do it; an edit whose name the DOM may refuse is either refused, leaving
// everything as it was, or done.
struct Expectation {
  std::string refusal;
  bool mayRefuse = false;
};

class Editor {
 public:
  explicit Editor(Session& session) : m_s(session) {}

  // Each edit, on the current object; the kind is the kit's node kind.
  void Append(int kind, const std::string& name, const std::string& ns, const std::string& value);
  void InsertAt(int kind, const std::string& name, const std::string& ns, int at, const std::string& value);
  void ReplaceAt(int kind, const std::string& name, const std::string& ns, int at, const std::string& value);
  void RemoveAt(int kind, const std::string& name, const std::string& ns, int at);
  void RemoveAll(const std::string& name);
  void SetElementValue(const std::string& value);
  void SetAttribute(const std::string& name, const std::string& ns, const std::string& value);
  void AdjustPrefixes();
  enum class Placing { Append, Insert, Replace };
  void Place(Handle& child, Placing how, const std::string& name, const std::string& ns, int at);
  void TakeOut(Handle& child);
  void BuiltApart(const std::string& name, const std::string& ns, int at, const std::string& value);
  // The objects: the current one goes down, up or back to the root; a slot
  // gets a new default-constructed object.
  void Down(int at);
  void Up();
  void BackToRoot();
  void NewObject(Handle& slot);
  // Many edits at once (editor_patterns.cpp).
  void Fill(int count, const std::string& first, const std::string& second, bool indented);
  void Pattern(int which, int count, const std::string& first, const std::string& second);
  void Threads();
  // Copies of every object the input holds on a node, made here and handed
  // to `threads` threads, which read through them at once (editor_patterns.cpp).
  void CopiesOnThreads(int threads, int rounds);
  // `documents` loaded documents of `count` elements, read and edited in
  // turn with the current object's members (editor_patterns.cpp).
  void DocumentsInRotation(int documents, int count, const std::string& name);
  // One child element copied `count` times into another document, each copy
  // written through its object, while another thread reads the current
  // object's members between the copies (editor_patterns.cpp).
  void CopiesBesideReads(int count, const std::string& name, bool targetsGo);
  // The host's walk by GetNext over the current object's `name` children,
  // each current object placed into another document on the way; reads by
  // index with look-ups of the first occurrence between them
  // (editor_walks.cpp).
  void WalkPlacing(const std::string& name, bool atZero, int held);
  void IndexZeroLookups(int which, int count, const std::string& name);
  // Changes made through the DOM itself, past the kit (editor_dom.cpp): the
  // current element (at 0) or its at-th child element renamed; the at-th
  // child node taken out; an element put before the at-th child; the value
  // of the at-th child node changed; an attribute renamed.
  void DomRename(int at, const std::string& ns, const std::string& name);
  void DomRemove(int at);
  void DomInsert(int at, const std::string& ns, const std::string& name, const std::string& value);
  void DomValue(int at, const std::string& value);
  void DomRenameAttribute(const std::string& from, const std::string& ns, const std::string& to);
  // Saved in an encoding and loaded back; `again` saves the loaded document
  // too, which must read the same. The root is saved under rootName in
  // rootNs, or under its own name and namespace when there is no rootName.
  void Save(int flags, bool again = false, const std::string* rootName = nullptr, const std::string& rootNs = "");

  Session& session() { return m_s; }
  // Counts one edit of the kit: false past the bound of an input.
  bool Budget() { return ++m_steps <= 20000; }

 private:
  // The kit's edit, then the model's when the kit did it.
  template <class Kit, class Model>
  void Run(const std::string& what, const Expectation& expected, Kit kit, Model model);
  void Checked(int kind, const std::string& ns, const std::string& name);
  bool Usable(const Handle& handle) { return m_s.CellOf(handle).known; }
  Node* Current() { return m_s.CellOf(m_s.current()).node; }
  Node* NewNode(int kind, Node* owner, const std::string& ns, const std::string& name, const std::string& value);
  // A run of `count` edits of one parent holding `nodes` nodes at its start
  // does work (DOM nodes visited, copies looked at) in proportion to their
  // sum, whatever the edits, never to their product.
  void CheckVisits(const char* what, std::uint64_t visits, std::size_t nodes, int count) const;
  // After a change through the DOM: every tree and object as the model has
  // them, and the element members (namespace, name) of owner as the kit
  // reads them through an object of its own.
  void CheckedAfterDom(Node* owner, const std::vector<std::pair<Text, Text>>& members);

  Session& m_s;
  int m_steps = 0;
  // The work the kit did in the edits made through Run.
  std::uint64_t m_visits = 0;
};

template <class Kit, class Model>
void Editor::Run(const std::string& what, const Expectation& expected, Kit kit, Model model) {
  std::string refusal;
  bool refused = false;
  const std::uint64_t visited = altova::detail::WorkDone();
  try {
    kit();
  } catch (const altova::CAltovaException& e) {
    refused = true;
    refusal = e.GetInfo();
  }
  m_visits += altova::detail::WorkDone() - visited;
  if (!expected.refusal.empty()) {
    if (!refused || refusal != expected.refusal) {
      std::fprintf(stderr, "%s: %s, expected the refusal \"%s\"\n", what.c_str(),
                   refused ? ("refused: " + refusal).c_str() : "done", expected.refusal.c_str());
      fuzz::Fail("an edit the model refuses is not refused with its error");
    }
    return;
  }
  if (refused) {
    if (expected.mayRefuse) return;
    std::fprintf(stderr, "%s: refused: %s\n", what.c_str(), refusal.c_str());
    fuzz::Fail("an edit the model does is refused");
  }
  model();
}

}  // namespace kitfuzz
