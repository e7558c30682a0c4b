// The kit's memory of reads (internal): what the look-ups of children keep so
// that reads, counts and edits by index that follow one another cost a
// bounded number of steps, whatever lies between the occurrences (a walk of
// a document, each editing pattern).
//
// It is kept in two places, each for one user, and trusted only while what
// it was found in stands as it was found:
//
// - An object's own reads (ObjectReads, held by the object itself): for the
//   member it looked up last among its node's children, the occurrence at
//   the index it read last (or that there is none there) and the number of
//   occurrences once it counted them; and the attribute of its node it read
//   last. A test of presence followed by a read looks once; a count followed
//   by the reads at 0, 1, 2... walks each gap once, from the occurrence in
//   hand. A step of the walk from an occurrence in hand (GetNext) from the
//   occurrence kept moves it on to the next.
//   For: that object alone. A copy of an object, or an object assigned
//   another's node, starts with nothing kept, so copies handed to other
//   threads share nothing; an object is used by one thread at a time.
//   Trusted: while the object's node, its document (named by its serial,
//   which no later document takes) and that document's count of changes are
//   the ones it was found at; the attribute while it still belongs to the
//   object's node under the name looked for, in that document (alive: the
//   object holds the document of the node it designates).
//   Forgotten: at the look-up of another member, which takes its place; at
//   any change the document counts; once the object designates another node
//   (placed, following the copy of its node, assigned, attached).
//
// - A thread's positions in a document (MemberPositions): per member of a
//   parent, a gap between two consecutive occurrences, the first occurrence
//   once known (a look-up at index 0 between the reads of a walk by index is
//   answered from it and leaves the gap where the walk is), and the number
//   of occurrences once known. One set per document the thread reads or
//   edits, whatever the number of documents.
//   For: one thread and one document, named by its serial.
//   Trusted: while the document's count of changes is the one the thread
//   left them at: the kit's own changes, made by the thread, move the
//   positions of the members they touch as they go and leave them at the new
//   count.
//   Forgotten: wholly at any other change to the document (through the DOM
//   itself, or through another thread's objects); per member, once a
//   document's positions keep 4096 members; dropped once their document is
//   gone (looked for each time the documents kept have doubled since),
//   when the thread ends, and when the kit is unloaded.
//
// The documents the kit makes and loads count every change that moves a node
// between members: Xerces counts insertions and removals, the kit counts
// renames (kit_document.h). The values of texts and attributes, attributes
// themselves, prefixes and user data move nothing between members. A
// document the kit did not make is read by plain walks, nothing kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "altova/object_state.h"
#include "document_holder.h"
#include "member_positions.h"

namespace altova::detail {

// Where one operation reads: the object's node, the holder of its document,
// and this thread's positions in that document, looked up when first asked
// for (most reads find what they look for near the start, or in the
// object's own reads, and need none).
class ReadScope {
public:
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    // The holder of the document of the object's node: null for a document
    // the kit did not make.
    DocumentHolder* Holder() const {
        return m_holder != nullptr && m_node != nullptr && DocumentOf(m_node) == m_holder->document ? m_holder
                                                                                                     : nullptr;
    }
    // The holder the object keeps, not checked against the node's document:
    // for what was found through Holder() before (an object's reads, which
    // name the document and the node they were found in).
    const DocumentHolder* KeptHolder() const { return m_holder; }
    // Null for a document the kit did not make.
    MemberPositions* Positions() {
        if (!m_begun && m_holder != nullptr) {
            Begin();
        }
        return m_positions;
    }

protected:
    ReadScope() = default;
    ~ReadScope() = default;

    // The thread's positions in the document, brought up to its count of
    // changes.
    void Begin();
    static const xercesc::DOMDocument* DocumentOf(const xercesc::DOMNode* node) {
        return node->getNodeType() == xercesc::DOMNode::DOCUMENT_NODE
                   ? static_cast<const xercesc::DOMDocument*>(node)
                   : node->getOwnerDocument();
    }

    xercesc::DOMNode* m_node = nullptr;
    DocumentHolder* m_holder = nullptr;  // kept by the object for the whole operation
    MemberPositions* m_positions = nullptr;
    bool m_begun = false;
};

// The index-th occurrence of the member among the children of its parent
// (for an attribute, the attribute at index 0), or null: what the object's
// reads kept, else the first near the start, else where the thread's
// positions find it. The parent is the object's node.
xercesc::DOMNode* ChildAt(ReadScope& scope, ObjectReads& mine, const Member& member, int index);
// The number of occurrences of the member (for an attribute, 0 or 1).
int ChildCount(ReadScope& scope, ObjectReads& mine, const Member& member);
// Whether current is one of the member's occurrences; when it is, next is
// the occurrence after it (null after the last, and for an attribute). The
// occurrence the object's reads hold is one while they are trusted, so a
// walk that goes on from the occurrence it was handed last does not ask the
// DOM for its parent (Xerces answers that through a dynamic cast); each step
// keeps the occurrence walked to. The walk of the gap is not counted.
bool NextChild(ReadScope& scope, ObjectReads& mine, const Member& member, xercesc::DOMNode* current,
               xercesc::DOMNode*& next);
// The attribute of owner, an element, of that namespace and name; null when
// there is none or owner is no element. Nothing kept.
xercesc::DOMAttr* FindAttribute(xercesc::DOMNode* owner, const std::u16string& ns, const std::u16string& name);

// One thread's positions, per document it reads or edits.
class ThreadPositions {
public:
    ThreadPositions() = default;
    ThreadPositions(const ThreadPositions&) = delete;
    ThreadPositions& operator=(const ThreadPositions&) = delete;

    // The positions in that document, new when the thread kept none there.
    MemberPositions& In(const DocumentHolder& document);

private:
    // Drops the positions of documents that are gone.
    void DropGone();

    struct Kept {
        std::weak_ptr<const DocumentHolder> document;
        MemberPositions positions;
    };
    std::unordered_map<std::uint64_t, Kept> m_kept;  // by the document's serial
    std::size_t m_keptAfterDrop = 0;
    // The positions asked for last (most operations follow one another in
    // one document); serial 0 names no document.
    std::uint64_t m_lastSerial = 0;
    MemberPositions* m_last = nullptr;
};

}  // namespace altova::detail
