// Finding the children of one member of a parent, and where the last look-up
// of each member stopped (internal).
//
// The occurrences of a member are the children of one kind (and, for elements
// and processing instructions, one name) of one parent, in document order.
// Reading them by index, counting them and editing them one after the other
// must each cost a bounded number of steps, whatever lies between the
// occurrences (the blanks of an indented document, other members, and what
// earlier removals left behind). A thread remembers, per document and per
// member, a gap between two consecutive occurrences: the occurrence before it
// and the one after it, each found already or to be looked for from the other
// one, with the first occurrence and the number of occurrences when known.
// The kit's own changes move the gaps of the members they touch; any other
// change to the document (made through the DOM itself, or by another thread)
// makes the thread forget all of its positions in that document.
// read_memory.h tells what else is kept of reads, for whom, and what makes it
// forget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "altova/node.h"

namespace altova::detail {

// Children looked at from the first for a first occurrence, or for a count,
// before the thread's positions are consulted (most members lie near the
// start of their parent, among few children); and what a cursor worth
// keeping costs to know again at least.
inline constexpr int kNearScan = 16;

std::u16string Wide(const std::string& bytes);
// Null for the empty namespace.
inline const XMLCh* NamespaceOrNull(const std::u16string& ns) { return ns.empty() ? nullptr : ns.c_str(); }

// The local name of a node, or its node name when it was made without namespaces.
inline const XMLCh* LocalName(const xercesc::DOMNode* node) {
    const XMLCh* local = node->getLocalName();
    return local != nullptr ? local : node->getNodeName();
}

// Whether the DOM's null-terminated units spell text exactly. Compares as it
// goes (most siblings differ at the first unit), never measuring the units
// first. Inline, as the comparisons below: they run once per sibling walked.
inline bool SameText(const XMLCh* units, const std::u16string& text) {
    if (units == nullptr) {
        return text.empty();
    }
    const char16_t* wanted = text.c_str();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (units[i] != wanted[i] || units[i] == 0) {
            return false;
        }
    }
    return units[size] == 0;
}

inline bool SameNamespace(const xercesc::DOMNode* node, const std::u16string& ns) {
    const XMLCh* uri = node->getNamespaceURI();
    return ns.empty() ? (uri == nullptr || *uri == 0) : SameText(uri, ns);
}

// One member of one parent. A processing instruction's empty name stands for
// every processing instruction; texts and CDATA sections have no name.
struct Member {
    xercesc::DOMNode* parent;
    int kind;
    const std::u16string& ns;
    const std::u16string& name;

    bool Matches(const xercesc::DOMNode* node) const {
        switch (node->getNodeType()) {
            case xercesc::DOMNode::ELEMENT_NODE:
                return kind == CNode::Element && SameText(LocalName(node), name) && SameNamespace(node, ns);
            case xercesc::DOMNode::TEXT_NODE:
                return kind == CNode::Text;
            case xercesc::DOMNode::CDATA_SECTION_NODE:
                return kind == CNode::CData;
            case xercesc::DOMNode::PROCESSING_INSTRUCTION_NODE:
                return kind == CNode::ProcessingInstruction && (name.empty() || SameText(node->getNodeName(), name));
            default:
                return false;
        }
    }
};

// Plain walks from the first child, for documents the kit did not make.
xercesc::DOMNode* OccurrenceAt(const Member& member, int index);
int CountOccurrences(const Member& member);
// The occurrence after node, or null (a walk of the gap after an occurrence
// in hand: not counted).
xercesc::DOMNode* NextOccurrence(const Member& member, const xercesc::DOMNode* node);

// Where one thread's look-ups in one document stopped.
class MemberPositions {
public:
    // Starts afresh for the document of that serial.
    void Reset(std::uint64_t serial);
    std::uint64_t Serial() const { return m_serial; }

    // Forgets everything unless the document's count of changes is the one
    // these positions were left at.
    void Sync(int changes);
    // After the kit's own change, whose effect the positions followed.
    void Stamp(int changes) { m_stamp = changes; }
    // After a change the positions did not follow.
    void Forget();

    // The index-th occurrence, or null when there is none.
    xercesc::DOMNode* At(const Member& member, int index);
    int Count(const Member& member);

    // The kit's own changes to the occurrences of a member. Inserted comes
    // after node was put in place at index (-1: appended after every child);
    // Removing comes before node, the index-th occurrence (-1: not known),
    // is taken out; Replaced after placed took the place of old.
    void Inserted(const Member& member, xercesc::DOMNode* node, int index);
    void Removing(const Member& member, xercesc::DOMNode* node, int index);
    void Replaced(const Member& member, xercesc::DOMNode* old, xercesc::DOMNode* placed);
    // The member's occurrences changed in a way not followed.
    void ForgetMember(const Member& member);

private:
    // One side of a gap: the occurrence next to it (known; null when there
    // is none), or not looked for yet.
    struct Side {
        xercesc::DOMNode* node = nullptr;
        bool known = false;
    };
    // The gap before the index-th occurrence (index -1: no position kept,
    // only the count). An unknown side is the first occurrence met from the
    // known one (or, before the first occurrence, from the first child).
    // The first occurrence is kept apart from the gap once known: a look-up
    // at index 0 (a presence test, a read of the first) between the reads of
    // a walk by index is answered from it, and the gap stays where the walk
    // left it.
    struct Cursor {
        int index = -1;
        Side before;
        Side after;
        Side first;
        int count = -1;
        // About how many children a walk from the first child takes to know
        // again what the cursor knows: a cursor that costs a few is not worth
        // keeping once another member is looked up.
        int cost = 0;
    };
    struct Key {
        const xercesc::DOMNode* parent = nullptr;
        int kind = -1;
        std::u16string ns;
        std::u16string name;
        bool operator==(const Key& other) const {
            return parent == other.parent && kind == other.kind && name == other.name &&
                   ns == other.ns;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    static void Assign(Key& key, const Member& member);
    // Whether key names the member. Inline: asked at every look-up.
    static bool Is(const Key& key, const Member& member) {
        if (key.parent != member.parent || key.kind != member.kind) {
            return false;
        }
        switch (member.kind) {
            case CNode::Element:
                return SameString(key.name, member.name) && SameString(key.ns, member.ns);
            case CNode::ProcessingInstruction:
                return SameString(key.name, member.name);
            default:
                return true;
        }
    }
    static bool SameString(const std::u16string& a, const std::u16string& b) {
        const std::size_t size = a.size();
        if (size != b.size()) {
            return false;
        }
        const char16_t* x = a.data();
        const char16_t* y = b.data();
        for (std::size_t i = 0; i < size; ++i) {
            if (x[i] != y[i]) {
                return false;
            }
        }
        return true;
    }

    // The member's cursor, made the current one; null when there is none.
    Cursor* Current(const Member& member, bool lookFiled);
    // A new cursor for the member, made the current one; the caller has
    // found none filed for it.
    Cursor& Fresh(const Member& member);
    void FileCurrent();

    xercesc::DOMNode* First(Cursor& cursor, const Member& member);
    xercesc::DOMNode* Seek(Cursor& cursor, const Member& member, int index);
    xercesc::DOMNode* FromStart(Cursor& cursor, const Member& member, int index);
    bool ResolveAfter(Cursor& cursor, const Member& member);
    bool ResolveBefore(Cursor& cursor, const Member& member);
    void GapBeforeRemoval(Cursor& cursor, const Member& member, xercesc::DOMNode* node, int index);

    std::uint64_t m_serial = 0;
    int m_stamp = -1;
    bool m_hasCurrent = false;
    Key m_currentKey;
    Cursor m_current;
    std::unordered_map<Key, Cursor, KeyHash> m_filed;
    Key m_probe;  // reused for look-ups in m_filed
};

}  // namespace altova::detail
