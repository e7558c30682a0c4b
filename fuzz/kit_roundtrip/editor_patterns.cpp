// The edits that make many edits of the kit at once: filling an element, the
// patterns callers repeat over a member, and reads on two threads.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "altova/doc.h"
#include "altova/frame.h"
#include "kit_roundtrip/editor.h"

namespace kitfuzz {
namespace {

using altova::CNode;
namespace frame = altova::frame;

struct MemberTextList {
  std::string name;
  std::vector<std::string> texts;
};

// The element members of owner in no namespace, with their texts.
std::vector<MemberTextList> ElementMembers(Node* owner) {
  std::vector<MemberTextList> members;
  for (const Node* child : owner->children) {
    if (child->type != Type::Element || !child->ns.empty()) continue;
    const std::string name = Narrow(child->name);
    bool listed = false;
    for (const MemberTextList& m : members) listed = listed || m.name == name;
    if (listed) continue;
    MemberTextList member{name, {}};
    for (const Text& text : MemberTexts(owner, kElement, Text(), child->name)) member.texts.push_back(Narrow(text));
    members.push_back(member);
  }
  return members;
}

// Reads every occurrence of the members through object; false when one
// reads otherwise. Counts the reads.
bool ReadMembers(const CNode& object, const std::vector<MemberTextList>& members, std::size_t first, std::size_t step,
                 std::uint64_t& reads) {
  bool right = true;
  for (std::size_t m = first; m < members.size(); m += step) {
    const MemberTextList& member = members[m];
    const frame::Name name(member.name);
    try {
      ++reads;
      if (frame::Count(object, kElement, name) != static_cast<int>(member.texts.size())) right = false;
      for (std::size_t i = 0; i < member.texts.size(); ++i) {
        ++reads;
        const std::string text =
            CNode::GetNodeTextValue(object.InternalGetAt(kElement, frame::NoNamespace(), name.wide, static_cast<int>(i)));
        if (text != member.texts[i]) right = false;
      }
    } catch (const altova::CAltovaException&) {
      right = false;
    }
  }
  return right;
}

}  // namespace

void Editor::Fill(int count, const std::string& first, const std::string& second, bool indented) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current())) return;
  CNode& wrapper = m_s.current().wrapper;
  const std::size_t nodes = owner->children.size();
  const std::uint64_t visits = m_visits;
  for (int i = 0; i < count && Budget(); ++i) {
    if (indented) {
      wrapper.InternalAppend(CNode::Text, "", "", "\n\t");
      InsertBefore(owner, m_s.tree().NewLeaf(Type::Text, Text(), u"\n\t"), nullptr);
    }
    const std::string& name = i % 2 == 0 ? first : second;
    const std::string value = "f" + std::to_string(i);
    Run("fill", Expectation{std::string(), !PlainName(name)},
        [&] { wrapper.InternalAppend(CNode::Element, "", name, value); },
        [&] { InsertBefore(owner, NewNode(kElement, owner, "", name, value), nullptr); });
  }
  if (indented) {
    wrapper.InternalAppend(CNode::Text, "", "", "\n");
    InsertBefore(owner, m_s.tree().NewLeaf(Type::Text, Text(), u"\n"), nullptr);
  }
  CheckVisits("fill", m_visits - visits, nodes, count);
  Checked(kElement, "", first);
}

// The patterns of many edits of one member that callers make, each edit
// compared with the model as it goes (what it touched) and all of them at
// the end:
//   0  replace every occurrence of NAME1 by index
//   1  add a NAME2 to each NAME1 while reading them by index
//   2  Has, Get and Remove(child) of NAME1 until none is left
//   3  remove the first NAME1 and the first NAME2, in turn
//   4  remove the middle NAME1 until none is left
//   5  insert a NAME1 at index 0
void Editor::Pattern(int which, int count, const std::string& first, const std::string& second) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !PlainName(first) || !PlainName(second)) return;
  CNode& wrapper = m_s.current().wrapper;
  const Text a = Widen(first);
  const Text b = Widen(second);
  const std::size_t nodes = owner->children.size();
  const std::uint64_t visits = m_visits;
  auto occurrences = [&](const Text& name) { return Occurrences(owner, kElement, Text(), name); };
  auto expectCount = [&](const std::string& name, const Text& wide) {
    if (wrapper.ChildCountInternal(kElement, "", name) != static_cast<int>(occurrences(wide).size())) {
      fuzz::Fail("a pattern of edits leaves another count of the member than the model's");
    }
  };
  auto expectText = [&](const std::string& name, const Text& wide, int index) {
    const std::vector<Node*> found = occurrences(wide);
    if (index >= static_cast<int>(found.size())) return;
    const std::string text = CNode::GetNodeTextValue(wrapper.InternalGetAt(kElement, "", name, index));
    if (text != Narrow(TextOf(found[static_cast<std::size_t>(index)]))) {
      fuzz::Fail("a pattern of edits reads another occurrence than the model's");
    }
  };
  switch (which % 6) {
    case 0:
      for (int i = 0; i < count && i < static_cast<int>(occurrences(a).size()) && Budget(); ++i) {
        const std::string value = "r" + std::to_string(i);
        Run("pattern replace", Expectation{}, [&] { wrapper.InternalReplaceAt(kElement, "", first, i, value); },
            [&] { SetTextContent(m_s.tree(), occurrences(a)[static_cast<std::size_t>(i)], Widen(value)); });
        expectText(first, a, i);
      }
      break;
    case 1:
      for (int i = 0; i < count && i < static_cast<int>(occurrences(a).size()) && Budget(); ++i) {
        const std::string value = "m" + std::to_string(i);
        Run("pattern add below", Expectation{},
            [&] {
              CNode item = frame::GetNode<CNode>(wrapper, frame::Name(first), i);
              item.InternalAppend(kElement, "", second, value);
            },
            [&] {
              Node* item = occurrences(a)[static_cast<std::size_t>(i)];
              InsertBefore(item, NewNode(kElement, item, "", second, value), nullptr);
            });
        expectText(first, a, i);
      }
      break;
    case 2:
      for (int i = 0; i < count && Budget(); ++i) {
        const bool has = frame::Has(wrapper, kElement, frame::Name(first));
        if (has != !occurrences(a).empty()) fuzz::Fail("a pattern of edits finds the member where the model has none");
        if (!has) break;
        Run("pattern remove child", Expectation{},
            [&] {
              CNode item = frame::GetNode<CNode>(wrapper, frame::Name(first), 0);
              frame::RemoveNode(wrapper, item);
            },
            [&] { Detach(occurrences(a).front()); });
        expectText(first, a, 0);
      }
      break;
    case 3:
      for (int i = 0; i < count && Budget(); ++i) {
        const std::string& name = i % 2 == 0 ? first : second;
        const Text& wide = i % 2 == 0 ? a : b;
        Run("pattern remove first", Expectation{}, [&] { wrapper.InternalRemoveAt(kElement, "", name, 0); },
            [&] {
              const std::vector<Node*> found = occurrences(wide);
              if (!found.empty()) Detach(found.front());
            });
        expectCount(name, wide);
        expectText(name, wide, 0);
      }
      break;
    case 4:
      for (int i = 0; i < count && !occurrences(a).empty() && Budget(); ++i) {
        const int middle = static_cast<int>(occurrences(a).size()) / 2;
        Run("pattern remove middle", Expectation{}, [&] { wrapper.InternalRemoveAt(kElement, "", first, middle); },
            [&] { Detach(occurrences(a)[static_cast<std::size_t>(middle)]); });
        expectCount(first, a);
        expectText(first, a, middle);
      }
      break;
    default:
      for (int i = 0; i < count && Budget(); ++i) {
        const std::string value = "i" + std::to_string(i);
        Run("pattern insert first", Expectation{}, [&] { wrapper.InternalInsertAt(kElement, "", first, 0, value); },
            [&] {
              const std::vector<Node*> found = occurrences(a);
              InsertBefore(owner, NewNode(kElement, owner, "", first, value), found.empty() ? nullptr : found.front());
            });
        expectText(first, a, 0);
      }
      break;
  }
  CheckVisits("pattern", m_visits - visits, nodes, count);
  Checked(kElement, "", first);
  Checked(kElement, "", second);
}

// The element members of the current object, read on two threads at once,
// each through an object of its own made from the node (as reads of one
// loaded document through objects of their own may run at once): each reads
// every occurrence of its half of the members, and the model's texts.
void Editor::Threads() {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current())) return;
  const std::vector<MemberTextList> members = ElementMembers(owner);
  xercesc::DOMNode* node = m_s.current().wrapper.GetDOMNode();
  bool wrong[2] = {false, false};
  auto read = [&](int half) {
    CNode own(node);
    std::uint64_t reads = 0;
    for (int round = 0; round < 4; ++round) {
      if (!ReadMembers(own, members, static_cast<std::size_t>(half), 2, reads)) wrong[half] = true;
    }
  };
  std::thread other(read, 1);
  read(0);
  other.join();
  if (wrong[0] || wrong[1]) fuzz::Fail("reads of one document on two threads at once read another value");
}

// The copies are made by another thread out of a tree that stays as it is,
// which this thread reads meanwhile through objects of its own (the copies
// are the other thread's objects' to follow, not this thread's), then reads
// the copied element as many times as it was copied. The copies come out as
// the model's, the reads read the model's texts, and neither thread's work
// grows with the product of the copies and the reads: the copies of one
// original are neither walked whole at each copy, nor at each read.
void Editor::CopiesBesideReads(int count, const std::string& name, bool targetsGo) {
  constexpr int kCopiesPerTarget = 16;  // when targets go: a new one after so many
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !PlainName(name)) return;
  const std::vector<Node*> found = Occurrences(owner, kElement, Text(), Widen(name));
  if (found.empty()) return;
  Node* source = found.front();
  const std::vector<MemberTextList> members = ElementMembers(owner);
  const std::string sourceText = Narrow(TextOf(source));
  xercesc::DOMNode* node = m_s.current().wrapper.GetDOMNode();
  auto* original = const_cast<xercesc::DOMNode*>(m_s.seen().at(source));
  std::size_t subtree = 0;
  for (std::vector<const Node*> pending{source}; !pending.empty();) {
    const Node* n = pending.back();
    pending.pop_back();
    subtree += 1 + n->attributes.size();
    for (const Node* c : n->children) pending.push_back(c);
  }

  const CNode own(node);
  CNode ownSource(original);
  altova::CDoc target;
  CNode into(target.LoadFromString("<t/>"));
  std::uint64_t copierWork = 0;
  std::string refused;
  std::thread copier([&] {
    const std::uint64_t start = altova::detail::WorkDone();
    auto going = std::make_unique<altova::CDoc>();
    CNode goingInto(static_cast<xercesc::DOMNode*>(nullptr));
    try {
      for (int i = 0; i < count; ++i) {
        if (targetsGo && i % kCopiesPerTarget == 0) {
          going = std::make_unique<altova::CDoc>();
          goingInto = CNode(going->LoadFromString("<t/>"));
        }
        CNode copy(original);
        (targetsGo ? goingInto : into).InternalAppendNode("", "copy", copy);
        copy.InternalAppend(kAttribute, "", "w", std::to_string(i));
      }
    } catch (const altova::CAltovaException& e) {
      refused = e.GetInfo();
    }
    copierWork = altova::detail::WorkDone() - start;
  });
  bool wrong = false;
  std::uint64_t reads = 0;
  for (int round = 0; round < 4; ++round) {
    if (!ReadMembers(own, members, 0, 1, reads)) wrong = true;
  }
  copier.join();
  if (!refused.empty()) {
    std::fprintf(stderr, "%s\n", refused.c_str());
    fuzz::Fail("a copy into another document, or a write into it, is refused");
  }
  if (wrong) fuzz::Fail("reads of a document while copies are made out of it read another value");
  const std::uint64_t start = altova::detail::WorkDone();
  for (int i = 0; i < count; ++i) {
    ++reads;
    if (ownSource.GetDOMNode() != original || CNode::GetNodeTextValue(ownSource.GetDOMNode()) != sourceText) {
      fuzz::Fail("an object on an original copied by another thread reads another node");
    }
  }
  const std::uint64_t readerWork = altova::detail::WorkDone() - start;

  Node* intoModel = m_s.tree().Read(into.GetDOMNode(), m_s.DocumentOf(into.GetDOMNode()));
  intoModel->children.clear();
  for (int i = 0; i < count && !targetsGo; ++i) {
    std::vector<std::pair<const Node*, Node*>> copies;
    Node* copied = m_s.tree().Copy(source, intoModel->document, copies);
    Node* top = m_s.tree().NewElement(intoModel->document, Text(), u"copy");
    top->attributes = copied->attributes;
    for (Node* c : std::vector<Node*>(copied->children)) InsertBefore(top, c, nullptr);
    kitfuzz::SetAttribute(top, Text(), u"w", Widen(std::to_string(i)));
    InsertBefore(intoModel, top, nullptr);
  }
  Correspondence seen;
  const std::string difference = CompareTrees(intoModel, into.GetDOMNode(), seen);
  if (!difference.empty()) {
    std::fprintf(stderr, "%s\n", difference.c_str());
    fuzz::Fail("copies made while this thread reads differ from the model");
  }
  // Each copy records each node copied; the records of copies whose
  // document went are dropped once the records have doubled since the last
  // time (past the first thousand).
  const std::uint64_t copyBound = 16 * (static_cast<std::uint64_t>(count) * (subtree + 1) + 1) + 4 * 1024;
  if (copierWork > copyBound) {
    std::fprintf(stderr, "%d copies of %zu nodes did work %llu, more than %llu\n", count, subtree,
                 static_cast<unsigned long long>(copierWork), static_cast<unsigned long long>(copyBound));
    fuzz::Fail("copies of one original do work in proportion to the square of their number");
  }
  CheckVisits("reads of an original copied by another thread", readerWork, 0, count);
  m_s.CompareAll();
}

}  // namespace kitfuzz

namespace kitfuzz {

// Copies of every object the input holds on an element the model knows,
// made on this thread and handed to 2 to 4 threads (a copy is an object of
// its own, and designates what the object designates here): each thread
// reads, through its copies, every element member and every attribute in no
// namespace of each element, starting at a member of its own so that the
// threads read different members of one object at once, and compares them
// with the model's texts. No thread changes a document meanwhile.
void Editor::CopiesOnThreads(int threads, int rounds) {
  threads = 2 + threads % 3;
  rounds = 1 + rounds % 64;
  struct Target {
    const CNode* object;
    std::vector<MemberTextList> members;  // element members, then attributes (marked by kind)
    std::vector<int> kinds;
  };
  std::vector<Target> targets;
  for (Handle* handle : m_s.Handles()) {
    const Cell& cell = m_s.CellOf(*handle);
    if (!cell.known || cell.node == nullptr || cell.node->type != Type::Element) continue;
    Target target{&handle->wrapper, ElementMembers(cell.node), {}};
    target.kinds.assign(target.members.size(), kElement);
    for (const Attribute& attribute : cell.node->attributes) {
      if (!attribute.ns.empty()) continue;
      MemberTextList member{Narrow(attribute.name), {}};
      for (const Text& text : MemberTexts(cell.node, kAttribute, Text(), attribute.name)) {
        member.texts.push_back(Narrow(text));
      }
      target.members.push_back(member);
      target.kinds.push_back(kAttribute);
    }
    targets.push_back(std::move(target));
  }
  if (targets.empty()) return;
  std::vector<std::vector<CNode>> copies(static_cast<std::size_t>(threads));
  for (std::vector<CNode>& mine : copies) {
    for (const Target& target : targets) mine.push_back(*target.object);
  }
  std::vector<std::string> wrong(static_cast<std::size_t>(threads));
  auto read = [&targets, &wrong, rounds](std::size_t thread, std::vector<CNode> mine) {
    std::string& seen = wrong[thread];
    for (int round = 0; round < rounds && seen.empty(); ++round) {
      for (std::size_t k = 0; k < targets.size() && seen.empty(); ++k) {
        const Target& target = targets[k];
        const std::size_t members = target.members.size();
        for (std::size_t j = 0; j < members && seen.empty(); ++j) {
          const std::size_t m = (j + thread + static_cast<std::size_t>(round)) % members;
          const MemberTextList& member = target.members[m];
          const int kind = target.kinds[m];
          const frame::Name name(member.name);
          try {
            const int count = frame::Count(mine[k], kind, name);
            if (count != static_cast<int>(member.texts.size()) ||
                frame::Has(mine[k], kind, name) != !member.texts.empty()) {
              seen = member.name + ": count " + std::to_string(count);
            }
            for (std::size_t i = 0; i < member.texts.size() && seen.empty(); ++i) {
              const std::string text = CNode::GetNodeTextValue(
                  mine[k].InternalGetAt(kind, frame::NoNamespace(), name.wide, static_cast<int>(i)));
              if (text != member.texts[i]) seen = member.name + " " + std::to_string(i) + ": read \"" + text + "\"";
            }
          } catch (const altova::CAltovaException& e) {
            seen = member.name + ": " + e.GetInfo();
          }
        }
      }
    }
  };
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < copies.size(); ++t) running.emplace_back(read, t, std::move(copies[t]));
  for (std::thread& t : running) t.join();
  for (const std::string& w : wrong) {
    if (!w.empty()) {
      std::fprintf(stderr, "%s\n", w.c_str());
      fuzz::Fail("copies of one object read on several threads at once read another value");
    }
  }
  m_s.CompareAll();
}

// Each round visits, in turn, the current object (its element members read
// at the round's index) and every loaded document: there, the count, the
// round's occurrence read and replaced, one inserted after it, and an object
// built apart appended. So one thread reads and edits six to ten documents
// (the scratch document of the objects built apart among them) in rotation;
// the documents must read as plain lists of what went in, and the work grow
// as the sum of the documents' nodes and the edits, never their product.
void Editor::DocumentsInRotation(int documents, int count, const std::string& name) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !PlainName(name)) return;
  documents = 5 + documents % 5;
  const std::vector<MemberTextList> members = ElementMembers(owner);
  const CNode& current = m_s.current().wrapper;
  std::vector<std::unique_ptr<altova::CDoc>> docs;
  std::vector<CNode> roots;
  std::vector<std::vector<std::string>> model;
  std::size_t nodes = owner->children.size();
  for (int d = 0; d < documents; ++d) {
    // filled through the kit: the name is one the DOM takes, in any encoding
    docs.push_back(std::make_unique<altova::CDoc>());
    roots.emplace_back(docs.back()->LoadFromString("<r/>"));
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      texts.push_back("d" + std::to_string(d) + "-" + std::to_string(i));
      roots.back().InternalAppend(kText, "", "", "\n\t");
      roots.back().InternalAppend(kElement, "", name, texts.back());
    }
    roots.back().InternalAppend(kText, "", "", "\n");
    model.push_back(texts);
    nodes += 2 * static_cast<std::size_t>(count) + 1;
  }
  const frame::Name member(name);
  std::string wrong;
  auto expect = [&wrong](bool right, const std::string& what) {
    if (!right && wrong.empty()) wrong = what;
  };
  int edits = 0;
  const std::uint64_t start = altova::detail::WorkDone();
  for (int round = 0; round < count && wrong.empty(); ++round) {
    for (const MemberTextList& m : members) {
      if (static_cast<std::size_t>(round) >= m.texts.size()) continue;
      ++edits;
      const std::string text = CNode::GetNodeTextValue(current.InternalGetAt(kElement, frame::NoNamespace(),
                                                                             frame::Name(m.name).wide, round));
      expect(text == m.texts[static_cast<std::size_t>(round)], "the current object's " + m.name + " " + std::to_string(round));
    }
    for (int d = 0; d < documents; ++d) {
      CNode& root = roots[static_cast<std::size_t>(d)];
      std::vector<std::string>& texts = model[static_cast<std::size_t>(d)];
      const int at = 2 * round;  // each round before inserted one
      const std::string where = "document " + std::to_string(d) + " at " + std::to_string(at);
      edits += 5;
      expect(frame::Count(root, kElement, member) == static_cast<int>(texts.size()), where + ": count");
      expect(CNode::GetNodeTextValue(root.InternalGetAt(kElement, frame::NoNamespace(), member.wide, at)) ==
                 texts[static_cast<std::size_t>(at)],
             where + ": read");
      texts[static_cast<std::size_t>(at)] = "r" + std::to_string(round);
      root.InternalReplaceAt(kElement, "", name, at, texts[static_cast<std::size_t>(at)]);
      texts.insert(texts.begin() + at + 1, "n" + std::to_string(round));
      root.InternalInsertAt(kElement, "", name, at + 1, texts[static_cast<std::size_t>(at) + 1]);
      CNode apart;
      apart.InternalAppend(kAttribute, "", "round", std::to_string(round));
      root.InternalAppendNode("", "made", apart);
    }
  }
  for (int d = 0; d < documents && wrong.empty(); ++d) {
    const CNode& root = roots[static_cast<std::size_t>(d)];
    const std::vector<std::string>& texts = model[static_cast<std::size_t>(d)];
    edits += 2 + static_cast<int>(texts.size());
    expect(frame::Count(root, kElement, member) == static_cast<int>(texts.size()), "count at the end");
    expect(root.ChildCountInternal(kElement, "", "made") == count, "objects built apart at the end");
    for (std::size_t i = 0; i < texts.size() && wrong.empty(); ++i) {
      expect(CNode::GetNodeTextValue(root.InternalGetAt(kElement, frame::NoNamespace(), member.wide, static_cast<int>(i))) ==
                 texts[i],
             "document " + std::to_string(d) + " at the end, at " + std::to_string(i));
    }
  }
  const std::uint64_t work = altova::detail::WorkDone() - start;
  if (!wrong.empty()) {
    std::fprintf(stderr, "%s\n", wrong.c_str());
    fuzz::Fail("documents read and edited in turn read otherwise than the lists of what went in");
  }
  CheckVisits("documents in rotation", work, nodes, edits);
  m_s.CompareAll();
}

}  // namespace kitfuzz
