/*
 * Makes each edit first on the kit's object and then on the plain model tree, and fails the run
 * when the two disagree. The edit methods read from the model what must happen and hand that to
 * Run with two lambdas; the model's lambda runs only when no refusal was due and the kit did the
 * edit, so it never meets a null owner. A comparison of trees, objects and often the edited member
 * follows, even after a refusal. The navigation methods move the current object that later edits
 * act on, and Save checks that written text loads back as the model reads.
 */
#include "kit_roundtrip/editor.h"

#include <vector>

#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include "altova/doc.h"
#include "altova/frame.h"

namespace kitfuzz {
namespace {

using altova::CNode;
namespace frame = altova::frame;
namespace messages = altova::messages;

// Judges one byte by the numbers XML gives to characters up to 0xFF; 0xD7 and 0xF7, the
// multiplication and division signs, are excluded there. The colon is not accepted, so PlainTarget
// has to admit it by itself.
bool NameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool NameChar(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7; }

}  // namespace

bool PlainName(const std::string& name) {
  if (name.empty() || !NameStart(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name) {
    if (!NameChar(c)) return false;
  }
  // Setting bit 0x20 folds the case, so xml, XML and XmLdata are all turned down, as XML reserves
  // such names, while xm is too short to match.
  return !(name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l');
}

namespace {

// An instruction's target: any XML name.
bool PlainTarget(const std::string& target) {
  if (target.empty() || !(NameStart(static_cast<unsigned char>(target[0])) || target[0] == ':')) return false;
  for (unsigned char c : target) {
    if (!NameChar(c) && c != ':') return false;
  }
  return true;
}

// Whether the DOM takes a node of that kind and name for sure.
bool TakenForSure(int kind, const std::string& name) {
  // Text and CDATA have no name, so the one passed cannot cause a refusal. False means only that
  // the DOM may refuse, and Run then takes either outcome.
  if (kind == kText || kind == kCData) return true;
  return kind == kInstruction ? PlainTarget(name) : PlainName(name);
}

}  // namespace

// Each edit of such a run finds its place from where the previous one left
// the member: a few nodes each, and a walk of the parent at the start; an
// object that follows copies looks at a few of them.
void Editor::CheckVisits(const char* what, std::uint64_t visits, std::size_t nodes, int count) const {
  // The bound grows with the sum: 100 nodes and 50 edits allow 16 * 151 = 2416, while a full walk
  // for each edit would come to 5000 and fail. The added 1 leaves some room when both are zero.
  constexpr std::uint64_t kPerNode = 16;
  const std::uint64_t bound = kPerNode * (nodes + static_cast<std::uint64_t>(count) + 1);
  if (visits > bound) {
    std::fprintf(stderr, "%s: %d edits of a parent of %zu nodes did work %llu (DOM nodes and copies looked at), more than %llu\n",
                 what, count, nodes, static_cast<unsigned long long>(visits), static_cast<unsigned long long>(bound));
    fuzz::Fail("a run of edits does work in proportion to the product of its edits and the parent's nodes");
  }
}

// After an edit of a member of the current object: every tree and object as
// the model has them, and the member as the kit reads it.
void Editor::Checked(int kind, const std::string& ns, const std::string& name) {
  // A refused edit gets here too, so a refusal that left something half changed shows up. The
  // member is read only when the current object is known and has a node to look in.
  m_s.CompareAll();
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current())) return;
  const std::string difference = CompareMember(m_s.current().wrapper, owner, kind, ns, name, m_s.seen());
  if (!difference.empty()) {
    std::fprintf(stderr, "%s\n", difference.c_str());
    fuzz::Fail("a member reads otherwise through the kit than in the model");
  }
}

// Returns the new node without a parent, so the caller has to insert it. Any kind not listed
// becomes an instruction, so attributes must be turned aside first, as Append and InsertAt do.
Node* Editor::NewNode(int kind, Node* owner, const std::string& ns, const std::string& name,
                      const std::string& value) {
  Tree& tree = m_s.tree();
  switch (kind) {
    case kElement: {
      Node* element = tree.NewElement(owner->document, Widen(ns), Widen(name));
      if (!value.empty()) {
        Node* text = tree.NewLeaf(Type::Text, Text(), Widen(value));
        InsertBefore(element, text, nullptr);
      }
      return element;
    }
    case kText: return tree.NewLeaf(Type::Text, Text(), Widen(value));
    case kCData: return tree.NewLeaf(Type::CData, Text(), Widen(value));
    default: return tree.NewLeaf(Type::Instruction, Widen(name), Widen(value));
  }
}

void Editor::Append(int kind, const std::string& name, const std::string& ns, const std::string& value) {
  Node* owner = Current();
  Expectation expected;
  // Run looks at refusal before mayRefuse, so without a node the kit must answer kNoNode even if
  // the name is doubtful.
  expected.mayRefuse = !TakenForSure(kind, name);
  if (owner == nullptr) expected.refusal = messages::kNoNode;
  Run("append " + name, expected, [&] { m_s.current().wrapper.InternalAppend(kind, ns, name, value); },
      [&] {
        if (kind == kAttribute) {
          kitfuzz::SetAttribute(owner, Widen(ns), Widen(name), Widen(value));
        } else {
          InsertBefore(owner, NewNode(kind, owner, ns, name, value), nullptr);
        }
      });
  Checked(kind, ns, name);
}

void Editor::InsertAt(int kind, const std::string& name, const std::string& ns, int at, const std::string& value) {
  // The index goes to the kit but does not change the expected answer: an attribute inserted at 5
  // must be set just as one at 0.
  if (kind == kAttribute) {
    Node* owner = Current();
    Expectation expected;
    expected.mayRefuse = !TakenForSure(kind, name);
    if (owner == nullptr) expected.refusal = messages::kNoNode;
    Run("insert " + name, expected, [&] { m_s.current().wrapper.InternalInsertAt(kind, ns, name, at, value); },
        [&] { kitfuzz::SetAttribute(owner, Widen(ns), Widen(name), Widen(value)); });
    Checked(kind, ns, name);
    return;
  }
  Node* owner = Current();
  Expectation expected;
  expected.mayRefuse = !TakenForSure(kind, name);
  std::vector<Node*> occurrences;
  if (owner == nullptr) {
    expected.refusal = messages::kNoNode;
  } else {
    occurrences = Occurrences(owner, kind, Widen(ns), Widen(name));
    // An index equal to the count still inserts, at the end: with three occurrences, 3 is done and
    // 4 is refused. The index must not be negative, as it is cast to size_t below.
    if (at > static_cast<int>(occurrences.size())) expected.refusal = messages::kNoOccurrence;
  }
  Run("insert " + name, expected, [&] { m_s.current().wrapper.InternalInsertAt(kind, ns, name, at, value); },
      [&] {
        // Null puts the node after all children, not right behind the last occurrence: with
        // children a b a c, a new a at 2 comes after c, and at 1 just before the second a.
        Node* before = at < static_cast<int>(occurrences.size()) ? occurrences[static_cast<std::size_t>(at)] : nullptr;
        InsertBefore(owner, NewNode(kind, owner, ns, name, value), before);
      });
  Checked(kind, ns, name);
}

void Editor::ReplaceAt(int kind, const std::string& name, const std::string& ns, int at, const std::string& value) {
  Node* owner = Current();
  Expectation expected;
  Node* target = nullptr;
  Attribute* attribute = nullptr;
  if (owner == nullptr) {
    expected.refusal = messages::kNoNode;
  } else if (kind == kAttribute) {
    // An attribute occurs at most once on an element, so 0 is the one index that can find it.
    attribute = at == 0 ? FindAttribute(owner, Widen(ns), Widen(name)) : nullptr;
    if (attribute == nullptr) expected.refusal = messages::kNoOccurrence;
  } else {
    const std::vector<Node*> occurrences = Occurrences(owner, kind, Widen(ns), Widen(name));
    // Unlike insertion, this needs an existing occurrence: with two of them, 1 is the last index
    // that works and 2 is refused.
    if (at < static_cast<int>(occurrences.size())) {
      target = occurrences[static_cast<std::size_t>(at)];
    } else {
      expected.refusal = messages::kNoOccurrence;
    }
  }
  Run("replace " + name, expected, [&] { m_s.current().wrapper.InternalReplaceAt(kind, ns, name, at, value); },
      [&] {
        if (attribute != nullptr) {
          attribute->value = Widen(value);
        } else if (target->type == Type::Element) {
          SetTextContent(m_s.tree(), target, Widen(value));
        } else {
          target->value = Widen(value);
        }
      });
  Checked(kind, ns, name);
}

void Editor::RemoveAt(int kind, const std::string& name, const std::string& ns, int at) {
  Node* owner = Current();
  Expectation expected;
  // Removing an occurrence that does not exist must pass without an error and change nothing; a
  // missing node is the one refusal expected.
  if (owner == nullptr) expected.refusal = messages::kNoNode;
  Run("remove " + name, expected, [&] { m_s.current().wrapper.InternalRemoveAt(kind, ns, name, at); },
      [&] {
        if (kind == kAttribute) {
          std::vector<Attribute>& attributes = owner->attributes;
          // The index is tested in the loop condition, so any value but 0 leaves the attributes
          // alone. Namespace and name must both match.
          for (std::size_t i = 0; i < attributes.size() && at == 0; ++i) {
            if (attributes[i].ns == Widen(ns) && attributes[i].name == Widen(name)) {
              attributes.erase(attributes.begin() + static_cast<long>(i));
              break;
            }
          }
          return;
        }
        const std::vector<Node*> occurrences = Occurrences(owner, kind, Widen(ns), Widen(name));
        if (at < static_cast<int>(occurrences.size())) Detach(occurrences[static_cast<std::size_t>(at)]);
      });
  Checked(kind, ns, name);
}

void Editor::SetElementValue(const std::string& value) {
  Node* owner = Current();
  Expectation expected;
  if (owner == nullptr) expected.refusal = messages::kNoNode;
  Run("element value", expected, [&] { m_s.current().wrapper.InternalSetElementValue(value); },
      [&] {
        // Direct text and CDATA children go, the others stay in order, and the new text comes
        // first: a<b/>c set to x becomes x<b/>. Text inside b is not touched.
        std::vector<Node*> kept;
        for (Node* child : owner->children) {
          if (child->type == Type::Text || child->type == Type::CData) {
            // Only the back link is cut here, because the loop is still walking owner->children;
            // the list is swapped after it.
            child->parent = nullptr;
          } else {
            kept.push_back(child);
          }
        }
        owner->children = kept;
        // Made even for an empty value, and placed after the swap, so that front is a child that
        // stayed.
        Node* text = m_s.tree().NewLeaf(Type::Text, Text(), Widen(value));
        InsertBefore(owner, text, owner->children.empty() ? nullptr : owner->children.front());
      });
  Checked(kText, "", "");
}

void Editor::SetAttribute(const std::string& name, const std::string& ns, const std::string& value) {
  Node* owner = Current();
  Expectation expected;
  expected.mayRefuse = !PlainName(name);
  if (owner == nullptr) expected.refusal = messages::kNoNode;
  // The kit takes the name before the namespace here, the reverse of InternalAppend; both are
  // strings, so a mix-up would compile unnoticed.
  Run("attribute " + name, expected, [&] { m_s.current().wrapper.InternalSetAttribute(name, ns, value); },
      [&] { kitfuzz::SetAttribute(owner, Widen(ns), Widen(name), Widen(value)); });
  Checked(kAttribute, ns, name);
}

void Editor::Place(Handle& child, Placing how, const std::string& name, const std::string& ns, int at) {
  if (!Usable(child) || !Usable(m_s.current())) return;
  Node* owner = Current();
  const int childCell = child.cell;
  Node* source = m_s.CellOf(child).node;
  Expectation expected;
  expected.mayRefuse = !PlainName(name);
  std::vector<Node*> occurrences;
  if (owner != nullptr) occurrences = Occurrences(owner, kElement, Widen(ns), Widen(name));
  // With two occurrences, index 2 appends under Insert and is refused under Replace. Append
  // ignores the index.
  const bool badIndex = how == Placing::Insert ? at > static_cast<int>(occurrences.size())
                        : how == Placing::Replace ? at >= static_cast<int>(occurrences.size())
                                                  : false;
  // The order of these tests matters, as Run compares the exact text: a bad index together with a
  // child that has no node must give kNoOccurrence. The last test keeps a node from going under
  // itself or its own descendants.
  if (owner == nullptr) {
    expected.refusal = messages::kNoNode;
  } else if (badIndex) {
    expected.refusal = messages::kNoOccurrence;
  } else if (source == nullptr) {
    expected.refusal = messages::kNoNode;
  } else if (IsAncestorOrSelf(source, owner)) {
    expected.refusal = "A node cannot be placed under itself";
  }
  Run("place " + name, expected,
      [&] {
        CNode& wrapper = m_s.current().wrapper;
        switch (how) {
          case Placing::Append: wrapper.InternalAppendNode(ns, name, child.wrapper); break;
          case Placing::Insert: wrapper.InternalInsertNodeAt(ns, name, at, child.wrapper); break;
          case Placing::Replace: wrapper.InternalReplaceNodeAt(ns, name, at, child.wrapper); break;
        }
      },
      [&] {
        // The child's node as the kit places it: as it stands when it is of
        // this document and has this name; else a new element of this name
        // takes its attributes and children, moved within one document,
        // copied from another.
        Node* placed = source;
        bool copied = false;
        std::vector<std::pair<const Node*, Node*>> copies;
        const bool sameDocument = source->document == owner->document;
        // Inside this branch source differs from the asked name or document, so it is none of the
        // occurrences, and the list taken earlier still holds.
        if (!(sameDocument && source->name == Widen(name) && source->ns == Widen(ns))) {
          if (sameDocument) {
            placed = m_s.tree().NewElement(owner->document, Widen(ns), Widen(name));
            placed->attributes = source->attributes;
            // Each InsertBefore takes a child out of source->children, so the loop walks a copy of
            // that list.
            for (Node* c : std::vector<Node*>(source->children)) InsertBefore(placed, c, nullptr);
            Detach(source);
          } else {
            placed = m_s.tree().Copy(source, owner->document, copies);
            Node* top = m_s.tree().NewElement(owner->document, Widen(ns), Widen(name));
            top->attributes = placed->attributes;
            for (Node* c : std::vector<Node*>(placed->children)) InsertBefore(top, c, nullptr);
            // Relies on the first pair being the one for source itself. It is redirected to top,
            // because the copy it named has been emptied and is never placed.
            copies.front().second = top;
            placed = top;
            copied = true;
          }
        }
        m_s.AfterPlacing(childCell, source, placed, copied, copies);
        const std::size_t index = static_cast<std::size_t>(at);
        switch (how) {
          case Placing::Append: InsertBefore(owner, placed, nullptr); break;
          case Placing::Insert:
            // The index counts occurrences as they stood before the move: with a0 a1 a2, placing
            // a0 at 2 gives a1 a0 a2, and at 3 puts it last. A node placed before itself stays
            // where it is.
            if (index == occurrences.size()) {
              InsertBefore(owner, placed, nullptr);
            } else if (occurrences[index] != placed) {
              InsertBefore(owner, placed, occurrences[index]);
            }
            break;
          case Placing::Replace:
            if (occurrences[index] != placed) ReplaceChild(owner, placed, occurrences[index]);
            break;
        }
      });
  Checked(kElement, ns, name);
}

void Editor::TakeOut(Handle& child) {
  if (!Usable(child) || !Usable(m_s.current())) return;
  Node* owner = Current();
  Node* node = m_s.CellOf(child).node;
  Expectation expected;
  if (owner == nullptr || node == nullptr) expected.refusal = messages::kNoNode;
  Run("take out", expected, [&] { m_s.current().wrapper.InternalRemove(child.wrapper); },
      [&] {
        // A node that is no direct child of owner stays where it is, and the kit must accept the
        // call without an error.
        if (node->parent == owner) Detach(node);
      });
  m_s.CompareAll();
}

void Editor::BuiltApart(const std::string& name, const std::string& ns, int at, const std::string& value) {
  Handle apart;
  CNode wrapper;
  m_s.Designate(apart, wrapper, m_s.NewApart(wrapper), true);
  Node* node = m_s.CellOf(apart).node;
  // These calls bypass Run, so no refusal is allowed for. Each gets its match on the model at
  // once, so both sides agree before Place compares them.
  apart.wrapper.InternalAppend(CNode::Attribute, "", "code", value);
  kitfuzz::SetAttribute(node, Text(), u"code", Widen(value));
  apart.wrapper.InternalSetElementValue(value);
  InsertBefore(node, m_s.tree().NewLeaf(Type::Text, Text(), Widen(value)), nullptr);
  Place(apart, Placing::Insert, name, ns, at);
}

void Editor::RemoveAll(const std::string& name) {
  Node* owner = Current();
  Expectation expected;
  if (owner == nullptr) expected.refusal = messages::kNoNode;
  Run("remove all " + name, expected,
      [&] { frame::Remove(m_s.current().wrapper, CNode::Element, frame::Name(name), true); },
      [&] {
        // The loop walks a list of its own, so detaching does not disturb it. The namespace is
        // empty, so elements of that name in a namespace stay.
        for (Node* n : Occurrences(owner, kElement, Text(), Widen(name))) Detach(n);
      });
  Checked(kElement, "", name);
}

// Prefixes are no part of what a reader reads: the model stays as it is.
void Editor::AdjustPrefixes() {
  xercesc::DOMNode* node = m_s.current().wrapper.GetDOMNode();
  if (node == nullptr) return;
  // Either outcome passes, as mayRefuse is true, but the comparison below still demands that
  // nothing the model holds has changed.
  Run("prefixes", Expectation{std::string(), true},
      [&] {
        CNode::InternalAdjustPrefix(node, true);
        if (xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
          for (XMLSize_t k = 0; k < attributes->getLength(); ++k) {
            CNode::InternalAdjustPrefix(attributes->item(k), false);
          }
        }
      },
      [] {});
  m_s.CompareAll();
}

// A new object of its own on the node, as a caller's lookup gives one.
void Editor::Down(int at) {
  Node* owner = Current();
  if (owner == nullptr) return;
  for (Node* child : owner->children) {
    // The index is lowered only for elements: with text, a, comment, b, index 1 leads to b. Past
    // the last element the current object stays put.
    if (child->type != Type::Element || at-- != 0) continue;
    auto* dom = const_cast<xercesc::DOMNode*>(m_s.seen().at(child));
    m_s.Designate(m_s.current(), frame::ChildOf<CNode>(m_s.current().wrapper, dom), child, false);
    return;
  }
}

void Editor::Up() {
  Node* owner = Current();
  if (owner == nullptr || owner->parent == nullptr) return;
  auto* dom = const_cast<xercesc::DOMNode*>(m_s.seen().at(owner->parent));
  m_s.Designate(m_s.current(), frame::ChildOf<CNode>(m_s.current().wrapper, dom), owner->parent, false);
}

void Editor::BackToRoot() {
  const Cell& root = m_s.CellOf(m_s.root());
  if (!root.known || root.node == nullptr) return;
  // Starts without a node, where the default constructor used by NewObject would bring one of its
  // own. The result shares the root's node but is a separate object.
  CNode current(static_cast<xercesc::DOMNode*>(nullptr));
  current.InternalAttach(m_s.root().wrapper.GetDOMNode(), m_s.root().wrapper);
  m_s.Designate(m_s.current(), current, root.node, false);
}

void Editor::NewObject(Handle& slot) {
  CNode made;
  m_s.Designate(slot, made, m_s.NewApart(made), true);
  m_s.CompareAll();
}

void Editor::Save(int flags, bool again, const std::string* rootName, const std::string& rootNs) {
  Handle& root = m_s.root();
  const Cell& cell = m_s.CellOf(root);
  if (!cell.known || cell.node == nullptr) return;
  const bool latin1 = (flags & 1) != 0;
  const bool declaration = (flags & 2) == 0;
  // Flags 0 and 2 give 0x10FFFF and flags 1 gives 0xFF. Flags 3 gives 0x7F, because without a
  // declaration a reader takes the bytes as UTF-8, which agrees with Latin-1 only that far.
  const char32_t highest = !latin1 ? 0x10FFFF : declaration ? 0xFF : 0x7F;
  // The root under the name given (a local name, in its namespace), else
  // under its own: a name with a prefix has no namespace declared for it.
  const Text wideNs = Widen(rootNs);
  const Text wideName = rootName != nullptr ? Widen(*rootName) : Text();
  const Text* givenNs = rootName != nullptr ? &wideNs : nullptr;
  const Text* givenName = rootName != nullptr ? &wideName : nullptr;
  std::string reason;
  SaveRule rule = SaveRule::Save;
  if (rootName != nullptr && rootName->find(':') != std::string::npos) {
    rule = SaveRule::Refuse;
    reason = "the root name has a prefix";
  } else {
    rule = SaveOutcome(cell.node, highest, reason, givenNs, givenName);
    // Such a name may be taken or not, so both outcomes pass, but a save that is made must still
    // read back as expected.
    if (rule == SaveRule::Save && rootName != nullptr && !PlainName(*rootName)) rule = SaveRule::Either;
  }
  const std::string expected = ExpectedReading(cell.node, highest, givenNs, givenName);
  for (bool indented : {false, true}) {
    if (again && !indented) continue;
    // Returns an empty string when the save was made, else the error's text. A new CDoc for each
    // call keeps settings from carrying over.
    auto save = [&](CNode& tree, std::string& text) {
      altova::CDoc doc;
      doc.SetEncoding(latin1 ? "ISO-8859-1" : "UTF-8");
      if (rootName != nullptr) doc.SetRootElementName(rootNs, *rootName);
      try {
        text = doc.SaveToString(tree, indented, declaration);
        return std::string();
      } catch (const altova::CXmlException& e) {
        return e.GetInfo();
      }
    };
    std::string saved;
    const std::string refusal = save(root.wrapper, saved);
    if (!refusal.empty()) {
      if (rule != SaveRule::Save) continue;
      std::fprintf(stderr, "%s\n", refusal.c_str());
      fuzz::Fail("a save the model makes is refused");
    }
    if (rule == SaveRule::Refuse) {
      std::fprintf(stderr, "%s\n%s\n", reason.c_str(), saved.c_str());
      fuzz::Fail("a save the model refuses is made");
    }
    // With again set, round 0 compares the loaded text and saves the loaded document, and round 1
    // compares that second text. Otherwise one round runs, and the emptied saved is not read
    // again.
    for (int round = 0; round < (again ? 2 : 1); ++round) {
      // a reader that checks the root it expects, when one was named
      altova::CDoc reader;
      if (rootName != nullptr) {
        reader.EnableValidation(true);
        reader.SetRootElementName(rootNs, *rootName);
      }
      CNode loaded(static_cast<xercesc::DOMNode*>(nullptr));
      try {
        loaded = CNode(reader.LoadFromString(saved));
      } catch (const altova::CAltovaException& e) {
        std::fprintf(stderr, "%s\n%s\n", e.GetInfo().c_str(), saved.c_str());
        fuzz::Fail("a saved document does not load");
      }
      const std::string read = Reading(loaded.GetDOMNode());
      if (read != expected) {
        std::fprintf(stderr, "saved:\n%s\nread:\n%s\nmodel:\n%s\n", saved.c_str(), read.c_str(), expected.c_str());
        fuzz::Fail(round == 0 ? "a saved document reads back otherwise than the model"
                              : "a saved document, loaded and saved again, reads back otherwise");
      }
      std::string resaved;
      if (again && round == 0 && !save(loaded, resaved).empty()) fuzz::Fail("a loaded document is refused at save");
      saved = resaved;
    }
  }
}

}  // namespace kitfuzz
