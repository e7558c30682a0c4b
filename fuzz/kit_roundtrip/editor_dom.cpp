// Changes made through the DOM itself, past the kit, each made on the model
// too: what the kit keeps of a document (the places of members it found last)
// must follow them, whatever they are.
#include <string>
#include <utility>
#include <vector>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "altova/frame.h"
#include "kit_roundtrip/editor.h"

namespace kitfuzz {
namespace {

using xercesc::DOMNode;

// Marks namespace declarations, which DomRenameAttribute must pass over.
const Text kXmlnsUri = u"http://www.w3.org/2000/xmlns/";

// A qualified name the DOM takes in that namespace: a plain name, or in a
// namespace, a plain prefix and a plain local name.
bool DomTakes(const std::string& ns, const std::string& name) {
  // Splits at the first colon: a:b needs a namespace, a:b:c fails because b:c is not plain, and :b
  // fails on its empty prefix.
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return PlainName(name);
  return !ns.empty() && PlainName(name.substr(0, colon)) && PlainName(name.substr(colon + 1));
}

// The DOM takes null, not an empty string, for no namespace. The pointer leads into ns, so that
// text must outlive the call that uses it.
const XMLCh* NsOrNull(const Text& ns) { return ns.empty() ? nullptr : ns.c_str(); }

// The at-th child element of owner, or null.
Node* ElementChild(Node* owner, int at) {
  for (Node* child : owner->children) {
    if (child->type == Type::Element && at-- == 0) return child;
  }
  return nullptr;
}

// Callers go on after this as if the change had been made, so they rely on fuzz::Fail not
// returning.
void Fail(const char* what, const xercesc::DOMException& e) {
  std::fprintf(stderr, "%s: DOM error %d\n", what, static_cast<int>(e.code));
  fuzz::Fail("a change the DOM takes for sure is refused");
}

}  // namespace

void Editor::CheckedAfterDom(Node* owner, const std::vector<std::pair<Text, Text>>& members) {
  m_s.CompareAll();
  if (owner == nullptr) return;
  // A lookup that tolerates a missing entry is needed here, because a change through the DOM can
  // leave owner outside the trees that are walked.
  const auto found = m_s.seen().find(owner);
  if (found == m_s.seen().end()) return;  // in a tree no known object designates
  auto* dom = const_cast<DOMNode*>(found->second);
  const altova::CNode wrapper = altova::frame::ChildOf<altova::CNode>(m_s.current().wrapper, dom);
  for (const auto& [ns, name] : members) {
    const std::string difference = CompareMember(wrapper, owner, kElement, Narrow(ns), Narrow(name), m_s.seen());
    if (!difference.empty()) {
      std::fprintf(stderr, "after a change through the DOM: %s\n", difference.c_str());
      fuzz::Fail("a member reads otherwise through the kit than in the model after a change made through the DOM");
    }
  }
}

void Editor::DomRename(int at, const std::string& ns, const std::string& name) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !DomTakes(ns, name)) return;
  // Index 0 is the current element itself and 1 its first child element, hence the shift by one.
  Node* node = at == 0 ? owner : ElementChild(owner, at - 1);
  if (node == nullptr) return;
  auto* dom = const_cast<DOMNode*>(m_s.seen().at(node));
  const Text wideNs = Widen(ns);
  // The old name is kept so that both members can be checked at the end: the old one must have
  // lost the element and the new one gained it.
  const Text oldNs = node->ns;
  const Text oldName = node->name;
  DOMNode* renamed = nullptr;
  try {
    renamed = dom->getOwnerDocument()->renameNode(dom, NsOrNull(wideNs), Widen(name).c_str());
  } catch (const xercesc::DOMException& e) {
    Fail("rename", e);
  }
  Node* model = node;
  if (renamed != dom) {
    // An element read without namespaces, given one: a new element takes its
    // place, its attributes and children; the old one is left empty.
    model = m_s.tree().NewElement(node->document, wideNs, Widen(name));
    model->attributes = node->attributes;
    node->attributes.clear();
    // InsertBefore shortens node->children as it goes, so a copy is walked.
    for (Node* c : std::vector<Node*>(node->children)) InsertBefore(model, c, nullptr);
    if (node->parent != nullptr) {
      ReplaceChild(node->parent, model, node);
    }
    // The mark moves with the place in the tree, so the old, emptied element no longer counts as
    // the document's root.
    model->documentRoot = node->documentRoot;
    node->documentRoot = false;
  } else {
    // A throwaway element, made only to have the qualified name split into prefix and local name.
    // The node keeps its identity, so objects that designate it stay on it.
    Node* fresh = m_s.tree().NewElement(node->document, wideNs, Widen(name));
    node->ns = fresh->ns;
    node->prefix = fresh->prefix;
    node->name = fresh->name;
  }
  CheckedAfterDom(model->parent, {{oldNs, oldName}, {model->ns, model->name}});
  CheckedAfterDom(owner, {});
}

void Editor::DomRemove(int at) {
  Node* owner = Current();
  // Here the index counts children of every type, text and comments included, unlike in DomRename.
  if (owner == nullptr || !Usable(m_s.current()) || at >= static_cast<int>(owner->children.size())) return;
  Node* child = owner->children[static_cast<std::size_t>(at)];
  auto* dom = const_cast<DOMNode*>(m_s.seen().at(child));
  try {
    dom->getParentNode()->removeChild(dom);
  } catch (const xercesc::DOMException& e) {
    Fail("remove", e);
  }
  Detach(child);
  if (child->type == Type::Element) {
    // The name can still be read after Detach, which unlinks the child from its parent but leaves
    // the node in place.
    CheckedAfterDom(owner, {{child->ns, child->name}});
  } else if (child->type == Type::Comment) {
    m_s.CompareAll();
  } else {
    m_s.CompareAll();
    Checked(child->type == Type::Text ? kText : child->type == Type::CData ? kCData : kInstruction, "",
            Narrow(child->type == Type::Instruction ? child->name : Text()));
  }
}

void Editor::DomInsert(int at, const std::string& ns, const std::string& name, const std::string& value) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !DomTakes(ns, name)) return;
  auto* parent = const_cast<DOMNode*>(m_s.seen().at(owner));
  xercesc::DOMDocument* document = parent->getOwnerDocument();
  // An index past the last child gives null, which makes both the DOM and the model append.
  Node* before = at < static_cast<int>(owner->children.size()) ? owner->children[static_cast<std::size_t>(at)] : nullptr;
  const Text wideNs = Widen(ns);
  Node* model = m_s.tree().NewElement(owner->document, wideNs, Widen(name));
  try {
    xercesc::DOMElement* element = document->createElementNS(NsOrNull(wideNs), Widen(name).c_str());
    if (!value.empty()) element->appendChild(document->createTextNode(Widen(value).c_str()));
    parent->insertBefore(element, before != nullptr ? const_cast<DOMNode*>(m_s.seen().at(before)) : nullptr);
  } catch (const xercesc::DOMException& e) {
    Fail("insert", e);
  }
  if (!value.empty()) InsertBefore(model, m_s.tree().NewLeaf(Type::Text, Text(), Widen(value)), nullptr);
  InsertBefore(owner, model, before);
  CheckedAfterDom(owner, {{model->ns, model->name}});
}

void Editor::DomValue(int at, const std::string& value) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || at >= static_cast<int>(owner->children.size())) return;
  Node* child = owner->children[static_cast<std::size_t>(at)];
  auto* dom = const_cast<DOMNode*>(m_s.seen().at(child));
  const Text wide = Widen(value);
  // In the DOM, setting the node value of an element has no effect, so user data is attached
  // instead: a change to the node that must leave every reading as it was.
  if (child->type == Type::Element) {
    dom->setUserData(u"fuzz", dom, nullptr);  // nothing a reader reads
  } else {
    // a comment the writer would refuse is no value a comment can hold
    if (child->type == Type::Comment && (wide.find(u"--") != Text::npos || (!wide.empty() && wide.back() == u'-'))) return;
    // The comment test has returned by now if the value cannot be held, so either both sides
    // change or neither does.
    dom->setNodeValue(wide.c_str());
    child->value = wide;
  }
  m_s.CompareAll();
  if (child->type == Type::Element) {
    Checked(kElement, Narrow(child->ns), Narrow(child->name));
  } else if (child->type != Type::Comment) {
    Checked(child->type == Type::Text ? kText : child->type == Type::CData ? kCData : kInstruction, "",
            Narrow(child->type == Type::Instruction ? child->name : Text()));
  }
}

void Editor::DomRenameAttribute(const std::string& from, const std::string& ns, const std::string& to) {
  Node* owner = Current();
  if (owner == nullptr || !Usable(m_s.current()) || !DomTakes(ns, to)) return;
  const Text local = Widen(from);
  Attribute* attribute = nullptr;
  // Takes the first attribute with this local name, whatever its namespace, apart from
  // declarations.
  for (Attribute& a : owner->attributes) {
    if (a.name == local && a.ns != kXmlnsUri) {
      attribute = &a;
      break;
    }
  }
  if (attribute == nullptr) return;
  auto* element = static_cast<xercesc::DOMElement*>(const_cast<DOMNode*>(m_s.seen().at(owner)));
  xercesc::DOMAttr* dom = element->getAttributeNodeNS(NsOrNull(attribute->ns), attribute->name.c_str());
  if (dom == nullptr) dom = element->getAttributeNode(attribute->name.c_str());  // read without namespaces
  if (dom == nullptr) fuzz::Fail("an attribute of the model is not in the tree");
  // Copies are needed, because assigning the new list to owner->attributes below overwrites what
  // attribute points to, and the old name is still checked after that.
  const Text oldNs = attribute->ns;
  const Text oldName = attribute->name;
  try {
    element->getOwnerDocument()->renameNode(dom, NsOrNull(Widen(ns)), Widen(to).c_str());
  } catch (const xercesc::DOMException& e) {
    Fail("rename an attribute", e);
  }
  // the attribute of the new name, if another, gives way
  Attribute renamed = *attribute;
  // Serves only to split the new name, as in DomRename; it is never placed in the tree.
  Node* made = m_s.tree().NewElement(owner->document, Widen(ns), Widen(to));
  renamed.ns = made->ns;
  renamed.name = made->name;
  renamed.prefix = made->prefix;
  std::vector<Attribute> kept;
  for (const Attribute& a : owner->attributes) {
    // Compared by address, so an attribute renamed to its own name is not dropped as its own
    // rival. Renaming a to c in a, b, c leaves c, b: the first keeps its place and value, and the
    // old c goes.
    if (&a == attribute) {
      kept.push_back(renamed);
    } else if (!(a.ns == renamed.ns && a.name == renamed.name)) {
      kept.push_back(a);
    }
  }
  owner->attributes = kept;
  m_s.CompareAll();
  // Both names are read through the kit: the old one must no longer find this attribute, unless
  // the name is unchanged, and the new one must give its value.
  Checked(kAttribute, Narrow(oldNs), Narrow(oldName));
  Checked(kAttribute, ns, Narrow(renamed.name));
}

}  // namespace kitfuzz
