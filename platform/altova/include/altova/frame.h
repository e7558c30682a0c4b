// The member families of the generated schema classes, once for all: each
// generated member function is one call of a function below with the member's
// node kind and XML name (members lie in no namespace).
#pragma once

#include <string>

#include <xercesc/dom/DOMNode.hpp>

#include "altova/node.h"
#include "altova/schema_types.h"
#include "altova/text_codec.h"

namespace altova::frame {

inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// A member's XML name, with its UTF-16 form made once. The generated classes
// keep one per member; a plain C string converts on each call.
struct Name {
    Name(const char* name) : text(name), wide(text::ToUtf16(text)) {}         // NOLINT: implicit
    Name(const std::string& name) : text(name), wide(text::ToUtf16(text)) {}  // NOLINT: implicit
    std::string text;
    std::u16string wide;
};

// The empty namespace URI every member is looked up with.
const std::u16string& NoNamespace();

// ---- every member ----

inline int Count(const CNode& node, int kind, const Name& name) {
    return node.ChildCountInternal(kind, NoNamespace(), name.wide);
}

inline bool Has(const CNode& node, int kind, const Name& name) {
    return node.InternalHasChild(kind, NoNamespace(), name.wide);
}

inline void RemoveAt(CNode& node, int kind, const Name& name, int index) {
    node.InternalRemoveAt(kind, std::string(), name.text, index);
}

// Without an argument: every occurrence when the member may occur more than
// once, else the first.
inline void Remove(CNode& node, int kind, const Name& name, bool repeated) {
    if (!repeated) {
        RemoveAt(node, kind, name, 0);
        return;
    }
    while (Has(node, kind, name)) {
        RemoveAt(node, kind, name, 0);
    }
}

// ---- attributes and simple elements ----

template <class T>
T GetValue(const CNode& node, int kind, const Name& name, int index) {
    std::string text = CNode::GetNodeTextValue(node.InternalGetAt(kind, NoNamespace(), name.wide, index));
    return T(text.c_str());
}

template <class T>
void AddValue(CNode& node, int kind, const Name& name, const T& value) {
    if (!value.IsNull()) {
        node.InternalAppend(kind, std::string(), name.text, static_cast<std::string>(value));
    }
}

template <class T>
void InsertValue(CNode& node, int kind, const Name& name, const T& value, int index) {
    if (!value.IsNull()) {
        node.InternalInsertAt(kind, std::string(), name.text, index, static_cast<std::string>(value));
    }
}

template <class T>
void ReplaceValue(CNode& node, int kind, const Name& name, const T& value, int index) {
    node.InternalReplaceAt(kind, std::string(), name.text, index, static_cast<std::string>(value));
}

// ---- complex elements ----

template <class C>
C NewNode(CNode& node, const Name& name) {
    return C(node.InternalCreate(CNode::Element, std::string(), name.text, std::string()));
}

inline void AddNode(CNode& node, const Name& name, CNode& child) {
    node.InternalAppendNode(std::string(), name.text, child);
}

inline void InsertNode(CNode& node, const Name& name, CNode& child, int index) {
    node.InternalInsertNodeAt(std::string(), name.text, index, child);
}

inline void ReplaceNode(CNode& node, const Name& name, CNode& child, int index) {
    node.InternalReplaceNodeAt(std::string(), name.text, index, child);
}

// A wrapper of a child of parent, sharing the parent's document holder.
template <class C>
C ChildOf(const CNode& parent, xercesc::DOMNode* child) {
    C wrapper(static_cast<xercesc::DOMNode*>(nullptr));
    wrapper.InternalAttach(child, parent);
    return wrapper;
}

template <class C>
C GetNode(const CNode& node, const Name& name, int index) {
    return ChildOf<C>(node, node.InternalGetAt(CNode::Element, NoNamespace(), name.wide, index));
}

template <class C>
C GetNextNode(const CNode& node, const Name& name, const CNode& current) {
    return ChildOf<C>(node, node.InternalGetNextChild(CNode::Element, NoNamespace(), name.wide,
                                                       current.GetDOMNode()));
}

inline void RemoveNode(CNode& node, CNode& child) { node.InternalRemove(child); }

// ---- prefix adjustment ----

struct MemberList;

// One member as AdjustPrefix visits it: its kind and name, the flag its
// nodes are handed over with, and for a complex element the members of its
// class, visited below each occurrence (null for attributes, simple elements
// and the any type, whose nodes alone are handed over).
struct MemberEntry {
    int kind;
    const Name& (*name)();
    bool qualified;
    const MemberList* subtree;
};

// A class's members in member order, then its base's.
struct MemberList {
    const MemberEntry* members;
    int count;
    const MemberList* base;
};

// Hands every occurrence of the members of node, and of the members of their
// classes below them, to InternalAdjustPrefix: depth first, each occurrence
// and its subtree before the next occurrence or member, as a recursion would,
// walked with an explicit stack so that deep documents cannot exhaust it.
void AdjustPrefix(const CNode& node, const MemberList& members);

// ---- class-level ----

inline void SetXsiType(CNode& node, const char* typeName) {
    node.InternalSetAttribute("type", kXsiNamespace, typeName);
}

}  // namespace altova::frame
