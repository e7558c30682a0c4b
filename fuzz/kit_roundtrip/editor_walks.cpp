// The walks hosts make over a member: the walk by GetNext whose current
// object is placed into another document on the way, and reads by index with
// look-ups of the first occurrence between them.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "altova/doc.h"
#include "altova/frame.h"
#include "kit_roundtrip/editor.h"

namespace kitfuzz {
namespace {

using altova::CNode;
namespace frame = altova::frame;

std::string TextOrNone(const CNode& object) {
  xercesc::DOMNode* node = object.GetDOMNode();
  return node == nullptr ? "(no node)" : CNode::GetNodeTextValue(node);
}

}  // namespace

// The host's walk over the current object's NAME children (Has, Get, then
// GetNext with the current object), each current object placed into a
// document of its own (appended, or inserted at 0) that holds `held`
// occurrences of NAME already:
// - placed first, then GetNext: the object designates its copy, which is no
//   occurrence of the list walked, so GetNext refuses it with the kit's
//   error; the target holds what went in, and the object the walk still
//   holds reads the copy once the target document was released;
// - GetNext first, then placed: every occurrence goes in, in order.
// The walks run on a thread of their own, whose objects alone follow the
// copies (this thread's objects keep designating the originals), while this
// one waits; the source stays as the model has it.
void Editor::WalkPlacing(const std::string& name, bool atZero, int held) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !PlainName(name)) return;
  const std::vector<Node*> sources = Occurrences(owner, kElement, Text(), Widen(name));
  if (sources.empty()) return;
  held %= 4;
  xercesc::DOMNode* node = m_s.current().wrapper.GetDOMNode();
  const frame::Name member(name);
  Tree& tree = m_s.tree();
  std::string wrong;

  auto walk = [&](bool nextFirst) {
    const CNode source(node);
    CNode current(static_cast<xercesc::DOMNode*>(nullptr));
    std::string refusal;
    std::string difference;
    {
      altova::CDoc doc;
      CNode into(doc.LoadFromString("<t/>"));
      for (int i = 0; i < held; ++i) into.InternalAppend(kElement, "", name, "t" + std::to_string(i));
      Node* model = tree.Read(into.GetDOMNode(), -1);
      auto place = [&](std::size_t i) {
        if (atZero) {
          frame::InsertNode(into, member, current, 0);
        } else {
          frame::AddNode(into, member, current);
        }
        std::vector<std::pair<const Node*, Node*>> pairs;
        Node* copy = tree.Copy(sources[i], -1, pairs);
        copy->prefix.clear();
        InsertBefore(model, copy, atZero && !model->children.empty() ? model->children.front() : nullptr);
      };
      try {
        if (!frame::Has(source, kElement, member)) {
          wrong = "the walk finds no occurrence";
          return;
        }
        current = frame::GetNode<CNode>(source, member, 0);
        if (nextFirst) {
          for (std::size_t i = 0; i < sources.size() && current.GetDOMNode() != nullptr; ++i) {
            CNode next = frame::GetNextNode<CNode>(source, member, current);
            place(i);
            current = next;
          }
          if (current.GetDOMNode() != nullptr) wrong = "the walk goes on past the last occurrence";
        } else {
          place(0);
          current = frame::GetNextNode<CNode>(source, member, current);
        }
      } catch (const altova::CAltovaException& e) {
        refusal = e.GetInfo();
      }
      Correspondence seen;
      difference = CompareTrees(model, into.GetDOMNode(), seen);
    }
    // The target document is gone but for what the walk's object holds.
    const std::string text = TextOrNone(current);
    if (!wrong.empty()) return;
    if (!difference.empty()) {
      wrong = "the target differs from the model: " + difference;
    } else if (nextFirst && !refusal.empty()) {
      wrong = "a walk that takes the next object first is refused: " + refusal;
    } else if (!nextFirst && refusal != altova::messages::kNotAnOccurrence) {
      wrong = "GetNext with an object placed into another document gives " +
              (refusal.empty() ? "\"" + text + "\"" : "the refusal \"" + refusal + "\"");
    } else if (!nextFirst && text != Narrow(TextOf(sources.front()))) {
      wrong = "the object placed reads \"" + text + "\" once the target went";
    }
  };
  for (bool nextFirst : {false, true}) {
    std::thread walker(walk, nextFirst);
    walker.join();
    if (!wrong.empty()) {
      std::fprintf(stderr, "%s\n", wrong.c_str());
      fuzz::Fail("a walk whose current object is placed into another document goes wrong");
    }
  }
  m_s.CompareAll();
}

// Reads of the current object's NAME children by index, with look-ups of the
// first occurrence (Has, Get) between them, in the orders hosts ask:
//   0  a presence test before each read, from the first
//   1  each read followed by a read of the first (Get)
//   2  the count, an insert at the count, a presence test
//   3  a presence test before each read, from the last
//   4  the first removed, then the count and a read of the last
// Each answer is the model's, and the work of the whole walk (reads
// included) grows as the sum of the parent's nodes and the calls, never
// their product, wherever the first occurrence lies (after a list of
// another member).
void Editor::IndexZeroLookups(int which, int count, const std::string& name) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !PlainName(name)) return;
  CNode& wrapper = m_s.current().wrapper;
  const frame::Name member(name);
  std::vector<Node*> list = Occurrences(owner, kElement, Text(), Widen(name));
  const std::size_t nodes = owner->children.size();
  int calls = 0;
  std::string wrong;
  auto expect = [&wrong](bool right, const std::string& what) {
    if (!right && wrong.empty()) wrong = what;
  };
  auto has = [&] {
    ++calls;
    expect(frame::Has(wrapper, kElement, member) == !list.empty(), "presence");
  };
  auto read = [&](std::size_t i) {
    ++calls;
    const std::string text = CNode::GetNodeTextValue(frame::GetNode<CNode>(wrapper, member, static_cast<int>(i)).GetDOMNode());
    expect(text == Narrow(TextOf(list[i])), "the read at " + std::to_string(i));
  };
  auto counted = [&] {
    ++calls;
    expect(frame::Count(wrapper, kElement, member) == static_cast<int>(list.size()), "the count");
  };
  const std::uint64_t start = altova::detail::WorkDone();
  const std::size_t steps = static_cast<std::size_t>(count);
  try {
    switch (which % 5) {
      case 0:
        for (std::size_t i = 0; i < steps && i < list.size(); ++i) {
          has();
          read(i);
        }
        break;
      case 1:
        for (std::size_t i = 0; i < steps && i < list.size(); ++i) {
          read(i);
          read(0);
        }
        break;
      case 2:
        for (int i = 0; i < count && Budget(); ++i) {
          counted();
          const std::string value = "z" + std::to_string(i);
          ++calls;
          Run("insert at the count", Expectation{},
              [&] { frame::InsertValue(wrapper, kElement, member, altova::CSchemaString(value), static_cast<int>(list.size())); },
              [&] {
                Node* made = NewNode(kElement, owner, "", name, value);
                InsertBefore(owner, made, nullptr);
                list.push_back(made);
              });
          has();
        }
        break;
      case 3:
        for (std::size_t i = list.size(); i > 0 && list.size() - i < steps; --i) {
          has();
          read(i - 1);
        }
        break;
      default:
        for (int i = 0; i < count && !list.empty() && Budget(); ++i) {
          ++calls;
          Run("remove the first", Expectation{}, [&] { frame::RemoveAt(wrapper, kElement, member, 0); },
              [&] {
                Detach(list.front());
                list.erase(list.begin());
              });
          counted();
          if (!list.empty()) read(list.size() - 1);
        }
        break;
    }
  } catch (const altova::CAltovaException& e) {
    expect(false, std::string("refused: ") + e.GetInfo());
  }
  const std::uint64_t work = altova::detail::WorkDone() - start;
  if (!wrong.empty()) {
    std::fprintf(stderr, "%s\n", wrong.c_str());
    fuzz::Fail("reads by index with look-ups of the first between them read otherwise than the model");
  }
  CheckVisits("reads by index with look-ups of the first", work, nodes, calls);
  Checked(kElement, "", name);
}

}  // namespace kitfuzz
