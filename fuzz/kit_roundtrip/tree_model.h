// The documents the kit edits, as a model kept beside them: elements with
// their attributes and children, and the frame's rules for finding, adding,
// replacing and removing the members of an element, kept apart from the
// kit's code.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <xercesc/dom/DOMNode.hpp>

namespace kitfuzz {

using Text = std::u16string;

// The system's bytes (Windows-1252) and the DOM's UTF-16, converted here
// apart from the kit: the five bytes the code page leaves undefined map to
// the C1 controls of the same value, a NUL (which XML cannot carry) to a
// space; a character the code page lacks becomes "?" (a surrogate pair, one
// "?").
Text Widen(const std::string& bytes);
std::string Narrow(const Text& text);

// A text of the DOM, "" for none.
Text FromDom(const XMLCh* units);

// The kit's node kinds.
enum Kind { kElement = 0, kAttribute = 1, kText = 2, kCData = 3, kInstruction = 5 };

enum class Type { Element, Text, CData, Instruction, Comment };

struct Attribute {
  Text ns;
  Text name;  // the local name (the whole name in a document read without namespaces)
  Text prefix;
  Text value;
};

struct Node {
  Type type = Type::Element;
  int document = -1;  // elements: which DOM document holds them
  Text ns;            // elements
  Text name;          // an element's local name; an instruction's target
  Text prefix;        // an element's prefix, as read or made
  Text value;         // texts, CDATA sections, instructions, comments
  std::vector<Attribute> attributes;
  std::vector<Node*> children;
  Node* parent = nullptr;
  bool documentRoot = false;  // the element of a loaded document
};

class Tree {
 public:
  Node* NewElement(int document, const Text& ns, const Text& qualifiedName);
  Node* NewLeaf(Type type, const Text& name, const Text& value);
  // The element of a loaded document and everything below it, as Xerces
  // read it.
  Node* Read(const xercesc::DOMNode* element, int document);
  // A copy of source and everything below it in another document; pairs
  // gets each original with its copy.
  Node* Copy(const Node* source, int document, std::vector<std::pair<const Node*, Node*>>& pairs);

 private:
  std::deque<Node> m_nodes;  // every node made in one run; none is freed before its end
};

// ---- the frame's view of an element's members ----

// Whether child is an occurrence of the member (kind, ns, name): elements by
// namespace and local name, every text of kind text, every CDATA section of
// kind CDATA, instructions by target (any target for an empty name).
bool Matches(const Node* child, int kind, const Text& ns, const Text& name);
std::vector<Node*> Occurrences(const Node* owner, int kind, const Text& ns, const Text& name);
// The attribute of that namespace and local name, or null.
Attribute* FindAttribute(Node* owner, const Text& ns, const Text& name);
// The member's occurrences as the frame reads them: their texts.
std::vector<Text> MemberTexts(Node* owner, int kind, const Text& ns, const Text& name);
// The text of an element (its texts and CDATA sections below it, in document
// order) or of a leaf.
Text TextOf(const Node* node);

// ---- the DOM's moves, as the kit makes them ----

// Takes the node out of its parent (the element of a document out of it).
void Detach(Node* node);
// Puts child (taken from where it was) among parent's children, before the
// child `before` (at the end for null).
void InsertBefore(Node* parent, Node* child, Node* before);
void ReplaceChild(Node* parent, Node* child, Node* old);
// An element's text set: every child goes, one text takes their place.
void SetTextContent(Tree& tree, Node* element, const Text& value);
bool IsAncestorOrSelf(const Node* candidate, const Node* node);
const Node* RootOf(const Node* node);
// An attribute set by namespace and qualified name: the one of that
// namespace and local name takes the value (and the prefix), else a new one.
void SetAttribute(Node* element, const Text& ns, const Text& qualifiedName, const Text& value);

}  // namespace kitfuzz
