/*
 * Holds a pointer-linked model of XML trees next to the Xerces DOM and edits it by rules written
 * out here. Tree makes the nodes, from scratch, from a loaded DOM element or as a copy, and keeps
 * them in a deque, so a node's address stays valid while more are added. The free functions search
 * and relink those nodes; each link is stored twice, in the child's parent and in the parent's
 * children, and a move must change both. Reading, copying and text gathering use explicit stacks
 * instead of recursion.
 */
#include "kit_roundtrip/tree_model.h"

#include <algorithm>
#include <utility>

#include <xercesc/dom/DOMNamedNodeMap.hpp>

namespace kitfuzz {
namespace {

// Windows-1252 bytes 0x80 to 0x9F.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Splits "prefix:local".
void Split(const Text& qualified, Text& prefix, Text& local) {
  // The first colon splits: "a:b:c" gives prefix "a" and local name "b:c".
  const std::size_t colon = qualified.find(u':');
  prefix = colon == Text::npos ? Text() : qualified.substr(0, colon);
  local = colon == Text::npos ? qualified : qualified.substr(colon + 1);
}

}  // namespace

// A null namespace becomes the empty text, so nodes without one match a search with an empty
// namespace.
Text FromDom(const XMLCh* units) { return units != nullptr ? Text(units) : Text(); }

Text Widen(const std::string& bytes) {
  Text text;
  // The loop variable is unsigned so that byte 0x80 picks entry 0 (U+20AC) and not a negative
  // index.
  for (unsigned char c : bytes) text.push_back(c == 0 ? u' ' : c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t{c});
  return text;
}

std::string Narrow(const Text& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      bytes.push_back(static_cast<char>(c));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      ++i;  // a pair: one character, outside the code page
      bytes.push_back('?');
      continue;
    }
    // Undoes the table by position: U+2019 is entry 18 and becomes byte 0x92. A surrogate without
    // a partner is not in the table and ends as "?".
    const char16_t* found = std::find(kHigh, kHigh + 32, c);
    bytes.push_back(found != kHigh + 32 ? static_cast<char>(0x80 + (found - kHigh)) : '?');
  }
  return bytes;
}

Node* Tree::NewElement(int document, const Text& ns, const Text& qualifiedName) {
  Node& node = m_nodes.emplace_back();
  node.type = Type::Element;
  node.document = document;
  node.ns = ns;
  Split(qualifiedName, node.prefix, node.name);
  return &node;
}

Node* Tree::NewLeaf(Type type, const Text& name, const Text& value) {
  Node& node = m_nodes.emplace_back();
  node.type = type;
  node.name = name;
  node.value = value;
  return &node;
}

// Each element is recorded first and its children are read when it is popped. Elements are popped
// last first, yet the order of children holds, because one pass over the siblings appends them
// all.
Node* Tree::Read(const xercesc::DOMNode* element, int document) {
  using xercesc::DOMNode;
  std::vector<std::pair<const DOMNode*, Node*>> pending;  // a DOM element and its model
  auto make = [&](const DOMNode* e) {
    Node& node = m_nodes.emplace_back();
    node.document = document;
    node.ns = FromDom(e->getNamespaceURI());
    node.name = e->getLocalName() != nullptr ? FromDom(e->getLocalName()) : FromDom(e->getNodeName());
    node.prefix = FromDom(e->getPrefix());
    const xercesc::DOMNamedNodeMap* map = e->getAttributes();
    for (XMLSize_t i = 0; i < map->getLength(); ++i) {
      const DOMNode* a = map->item(i);
      node.attributes.push_back(Attribute{FromDom(a->getNamespaceURI()),
                                          a->getLocalName() != nullptr ? FromDom(a->getLocalName()) : FromDom(a->getNodeName()),
                                          FromDom(a->getPrefix()), FromDom(a->getNodeValue())});
    }
    pending.emplace_back(e, &node);
    return &node;
  };
  Node* root = make(element);
  root->documentRoot = true;
  while (!pending.empty()) {
    // Taken by value, since make() pushes onto pending and may move its storage.
    const auto [dom, model] = pending.back();
    pending.pop_back();
    for (const DOMNode* c = dom->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
      Node* child = nullptr;
      switch (c->getNodeType()) {
        case DOMNode::ELEMENT_NODE: child = make(c); break;
        case DOMNode::TEXT_NODE: child = NewLeaf(Type::Text, Text(), FromDom(c->getNodeValue())); break;
        case DOMNode::CDATA_SECTION_NODE: child = NewLeaf(Type::CData, Text(), FromDom(c->getNodeValue())); break;
        case DOMNode::COMMENT_NODE: child = NewLeaf(Type::Comment, Text(), FromDom(c->getNodeValue())); break;
        case DOMNode::PROCESSING_INSTRUCTION_NODE:
          child = NewLeaf(Type::Instruction, FromDom(c->getNodeName()), FromDom(c->getNodeValue()));
          break;
        // Goes on to the next sibling, past the linking below, which needs a child.
        default: continue;  // nothing else stands in a document the kit loads
      }
      child->parent = model;
      model->children.push_back(child);
    }
  }
  return root;
}

Node* Tree::Copy(const Node* source, int document, std::vector<std::pair<const Node*, Node*>>& pairs) {
  std::vector<std::pair<const Node*, Node*>> pending;
  auto copy = [&](const Node* original) {
    // The copy takes over attributes and texts, but also the original's links, so parent and
    // children are reset here and rebuilt with copies in the loop below.
    Node& node = m_nodes.emplace_back(*original);
    node.parent = nullptr;
    node.children.clear();
    node.documentRoot = false;
    if (node.type == Type::Element) node.document = document;
    pairs.emplace_back(original, &node);
    pending.emplace_back(original, &node);
    return &node;
  };
  Node* top = copy(source);
  while (!pending.empty()) {
    const auto [original, made] = pending.back();
    pending.pop_back();
    for (const Node* child : original->children) {
      Node* c = copy(child);
      c->parent = made;
      made->children.push_back(c);
    }
  }
  return top;
}

// Attributes are not among the children, so kAttribute matches nothing here, and a comment matches
// no kind.
bool Matches(const Node* child, int kind, const Text& ns, const Text& name) {
  switch (child->type) {
    case Type::Element: return kind == kElement && child->name == name && child->ns == ns;
    case Type::Text: return kind == kText;
    case Type::CData: return kind == kCData;
    case Type::Instruction: return kind == kInstruction && (name.empty() || child->name == name);
    default: return false;
  }
}

std::vector<Node*> Occurrences(const Node* owner, int kind, const Text& ns, const Text& name) {
  std::vector<Node*> found;
  for (Node* child : owner->children) {
    if (Matches(child, kind, ns, name)) found.push_back(child);
  }
  return found;
}

// The pointer goes into the attribute vector and is good only until an attribute is added.
Attribute* FindAttribute(Node* owner, const Text& ns, const Text& name) {
  for (Attribute& a : owner->attributes) {
    if (a.ns == ns && a.name == name) return &a;
  }
  return nullptr;
}

std::vector<Text> MemberTexts(Node* owner, int kind, const Text& ns, const Text& name) {
  std::vector<Text> texts;
  // An attribute that is present but empty gives one empty text; a missing one gives no text at
  // all.
  if (kind == kAttribute) {
    if (const Attribute* a = FindAttribute(owner, ns, name)) texts.push_back(a->value);
    return texts;
  }
  for (const Node* n : Occurrences(owner, kind, ns, name)) texts.push_back(TextOf(n));
  return texts;
}

Text TextOf(const Node* node) {
  if (node->type != Type::Element) return node->value;
  Text text;
  // Pushed in reverse so that the first child is on top. A nested element's children land above
  // its later siblings, so "a", an element holding "b", then "c" read as "abc".
  std::vector<const Node*> pending(node->children.rbegin(), node->children.rend());
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    if (n->type == Type::Text || n->type == Type::CData) {
      text += n->value;
    } else if (n->type == Type::Element) {
      pending.insert(pending.end(), n->children.rbegin(), n->children.rend());
    }
  }
  return text;
}

void Detach(Node* node) {
  node->documentRoot = false;  // the element of a document leaves it as well
  if (node->parent == nullptr) return;
  std::vector<Node*>& siblings = node->parent->children;
  // The node must be in its parent's list; erase() may not be given the end position.
  siblings.erase(std::find(siblings.begin(), siblings.end(), node));
  node->parent = nullptr;
}

void InsertBefore(Node* parent, Node* child, Node* before) {
  // Detached before the position is looked up, since child may be in the same list and its removal
  // shifts the others.
  Detach(child);
  std::vector<Node*>& children = parent->children;
  children.insert(before == nullptr ? children.end() : std::find(children.begin(), children.end(), before), child);
  child->parent = parent;
}

void ReplaceChild(Node* parent, Node* child, Node* old) {
  // Comes first for the same reason: replacing c by a in [a, b, c] leaves [b, a]. The child old
  // must be in parent's list and must not be child itself.
  Detach(child);
  std::vector<Node*>& children = parent->children;
  *std::find(children.begin(), children.end(), old) = child;
  child->parent = parent;
  old->parent = nullptr;
}

void SetTextContent(Tree& tree, Node* element, const Text& value) {
  // The former children are only unlinked; the Tree still owns them, so pointers to them stay
  // valid.
  for (Node* child : element->children) child->parent = nullptr;
  element->children.clear();
  Node* text = tree.NewLeaf(Type::Text, Text(), value);  // there even when it is empty
  text->parent = element;
  element->children.push_back(text);
}

// True means that putting candidate below node would close a loop, on which the walks up and down
// the tree would not end.
bool IsAncestorOrSelf(const Node* candidate, const Node* node) {
  for (const Node* n = node; n != nullptr; n = n->parent) {
    if (n == candidate) return true;
  }
  return false;
}

// For a detached subtree this is its own top node, so the result need not be a document's element.
const Node* RootOf(const Node* node) {
  while (node->parent != nullptr) node = node->parent;
  return node;
}

void SetAttribute(Node* element, const Text& ns, const Text& qualifiedName, const Text& value) {
  Text prefix;
  Text local;
  Split(qualifiedName, prefix, local);
  // The prefix plays no part in the match: setting "p:id" over "q:id" of the same namespace
  // changes that attribute and adds none.
  if (Attribute* a = FindAttribute(element, ns, local)) {
    a->value = value;
    a->prefix = prefix;
    return;
  }
  element->attributes.push_back(Attribute{ns, local, prefix, value});
}

}  // namespace kitfuzz
