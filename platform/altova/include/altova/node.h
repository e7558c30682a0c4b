// Wrappers over nodes of a Xerces-C DOM tree.
//
// Ownership: every wrapper keeps the document of its node alive (shared
// ownership), so no wrapper ever points into a released document. A copy of
// a wrapper is an object of its own that designates the same node. When a
// node is placed under a parent (InternalAppendNode and the like) the object
// placed designates the placed node, whichever document it was made in; so
// do the objects that designated that node or a node below it before: those
// of any thread when it lay in no tree, else those used on the thread that
// placed it (other threads go on reading the tree it stays in). A
// default-constructed node is an element of a scratch document of the
// thread; placing it under a parent of another document copies it in.
//
// Threads: an object is used by one thread at a time; different objects
// (copies included), and reads of one loaded document through objects of
// their own, may run on different threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "altova/exception.h"
#include "altova/object_state.h"
#include "altova/schema_types.h"

namespace altova {

namespace detail {
class MemberPositions;
// Starts Xerces-C once per process; the kit shuts it down when it is
// unloaded with no document of its own left.
void EnsureXerces();
// The holder of a document made by the kit, or null for a foreign document.
std::shared_ptr<DocumentHolder> HolderOf(const xercesc::DOMNode* node);
}  // namespace detail

class CNode : public CBaseObject {
public:
    enum ENodeType {
        Element = 0,
        Attribute = 1,
        Text = 2,
        CData = 3,
        ProcessingInstruction = 5,
    };

    // A new element of its own, in no tree yet.
    CNode();
    // Wraps the given node (null gives a wrapper of no node).
    explicit CNode(xercesc::DOMNode* node);
    CNode(const CNode& other);
    // Makes this wrapper designate the other one's node.
    CNode& operator=(const CNode& other);
    ~CNode() override;

    xercesc::DOMNode* GetDOMNode() const;
    // Makes this wrapper designate node, a node of sameDocument's document
    // (a child found under it), without looking the document up.
    void InternalAttach(xercesc::DOMNode* node, const CNode& sameDocument);

    int ChildCountInternal(int kind, const std::string& ns, const std::string& name) const;
    bool InternalHasChild(int kind, const std::string& ns, const std::string& name) const;
    // The index-th child of that kind and name; throws when there is none.
    xercesc::DOMNode* InternalGetAt(int kind, const std::string& ns, const std::string& name,
                                    int index) const;
    xercesc::DOMNode* InternalGetFirstChild(int kind, const std::string& ns,
                                            const std::string& name) const;
    xercesc::DOMNode* InternalGetNextChild(int kind, const std::string& ns, const std::string& name,
                                           xercesc::DOMNode* current) const;
    static std::string GetNodeTextValue(xercesc::DOMNode* node);

    // The same lookups with the namespace and name already in UTF-16 (the
    // generated classes prepare each member's name once).
    int ChildCountInternal(int kind, const std::u16string& ns, const std::u16string& name) const;
    bool InternalHasChild(int kind, const std::u16string& ns, const std::u16string& name) const;
    xercesc::DOMNode* InternalGetAt(int kind, const std::u16string& ns, const std::u16string& name,
                                    int index) const;
    xercesc::DOMNode* InternalGetFirstChild(int kind, const std::u16string& ns,
                                            const std::u16string& name) const;
    xercesc::DOMNode* InternalGetNextChild(int kind, const std::u16string& ns,
                                           const std::u16string& name,
                                           xercesc::DOMNode* current) const;

    void InternalAppend(int kind, const std::string& ns, const std::string& name,
                        const std::string& value);
    void InternalInsertAt(int kind, const std::string& ns, const std::string& name, int index,
                          const std::string& value);
    void InternalReplaceAt(int kind, const std::string& ns, const std::string& name, int index,
                           const std::string& value);
    // Does nothing when there is no such child.
    void InternalRemoveAt(int kind, const std::string& ns, const std::string& name, int index);
    xercesc::DOMNode* InternalCreate(int kind, const std::string& ns, const std::string& name,
                                     const std::string& value);

    void InternalAppendNode(const std::string& ns, const std::string& name, CNode& child);
    void InternalInsertNodeAt(const std::string& ns, const std::string& name, int index,
                              CNode& child);
    void InternalReplaceNodeAt(const std::string& ns, const std::string& name, int index,
                               CNode& child);
    // Takes the child's node out of this node; nothing when it is not a child.
    void InternalRemove(CNode& child);

    // Gives a namespaced node the prefix in scope for its namespace; nodes in
    // no namespace (all of the QMX schema) are left as they are.
    static void InternalAdjustPrefix(xercesc::DOMNode* node, bool qualified);
    void InternalSetAttribute(const std::string& name, const std::string& ns,
                              const std::string& value);
    // Replaces the text of this element, keeping its child elements.
    void InternalSetElementValue(const std::string& value);
    std::string InternalGetElementValue() const;

protected:
    xercesc::DOMNode* RequireNode() const;
    xercesc::DOMElement* RequireElement() const;

private:
    xercesc::DOMElement* Place(const std::u16string& ns, const std::u16string& name, CNode& child,
                               detail::MemberPositions* positions);
    void CountedApart(const xercesc::DOMNode* original);

    // Written by reads too (following a copy, remembering what was found):
    // an object is used by one thread at a time, and a copy has its own.
    mutable detail::Designation m_at;
    mutable detail::ObjectReads m_reads;
    std::shared_ptr<detail::MadeApart> m_apart;  // while default-constructed, shared with its copies
};

// A member of the schema's any type: any content, wrapped as it stands.
class CAnyTypeNode : public CNode {
public:
    CAnyTypeNode() = default;
    explicit CAnyTypeNode(xercesc::DOMNode* node) : CNode(node) {}
    ~CAnyTypeNode() override;
};

}  // namespace altova
