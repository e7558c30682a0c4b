// The edits that make many edits of the kit at once: filling an element, the
// patterns callers repeat over a member, and reads on two threads.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "altova/frame.h"
#include "kit_roundtrip/editor.h"

namespace kitfuzz {
namespace {

using altova::CNode;
namespace frame = altova::frame;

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
  struct Member {
    std::string name;
    std::vector<std::string> texts;
  };
  std::vector<Member> members;
  for (const Node* child : owner->children) {
    if (child->type != Type::Element || !child->ns.empty()) continue;
    const std::string name = Narrow(child->name);
    bool listed = false;
    for (const Member& m : members) listed = listed || m.name == name;
    if (listed) continue;
    Member member{name, {}};
    for (const Text& text : MemberTexts(owner, kElement, Text(), child->name)) member.texts.push_back(Narrow(text));
    members.push_back(member);
  }
  xercesc::DOMNode* node = m_s.current().wrapper.GetDOMNode();
  bool wrong[2] = {false, false};
  auto read = [&](int half) {
    CNode own(node);
    for (int round = 0; round < 4; ++round) {
      for (std::size_t m = static_cast<std::size_t>(half); m < members.size(); m += 2) {
        const Member& member = members[m];
        const frame::Name name(member.name);
        try {
          if (frame::Count(own, kElement, name) != static_cast<int>(member.texts.size())) wrong[half] = true;
          for (std::size_t i = 0; i < member.texts.size(); ++i) {
            const std::string text =
                CNode::GetNodeTextValue(own.InternalGetAt(kElement, frame::NoNamespace(), name.wide, static_cast<int>(i)));
            if (text != member.texts[i]) wrong[half] = true;
          }
        } catch (const altova::CAltovaException&) {
          wrong[half] = true;
        }
      }
    }
  };
  std::thread other(read, 1);
  read(0);
  other.join();
  if (wrong[0] || wrong[1]) fuzz::Fail("reads of one document on two threads at once read another value");
}

}  // namespace kitfuzz
