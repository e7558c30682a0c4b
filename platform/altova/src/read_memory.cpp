#include "read_memory.h"

#include <algorithm>

#include <xercesc/dom/DOMElement.hpp>

#include "altova/node.h"
#include "altova/work_count.h"

using xercesc::DOMAttr;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace altova::detail {
namespace {

// Documents whose positions a thread keeps before it first looks for those
// that are gone.
constexpr std::size_t kKeptBeforeDrop = 8;

const std::u16string kNoName;

// ---- what the object keeps ----

// Whether the object's reads are about the member, in the document as it
// stands. Texts and CDATA sections are one member each whatever name they
// are asked for; a processing instruction has no namespace (its empty name
// stands for every processing instruction).
bool Recalls(const ObjectReads& mine, const DocumentHolder& document, int changes, const Member& member) {
    if (mine.serial != document.serial || mine.changes != changes || mine.parent != member.parent ||
        mine.kind != member.kind) {
        return false;
    }
    switch (member.kind) {
        case CNode::Element:
            return mine.nsSize == member.ns.size() && mine.nameSize == member.name.size() &&
                   std::equal(member.ns.begin(), member.ns.end(), mine.names) &&
                   std::equal(member.name.begin(), member.name.end(), mine.names + mine.nsSize);
        case CNode::ProcessingInstruction:
            return mine.nameSize == member.name.size() &&
                   std::equal(member.name.begin(), member.name.end(), mine.names);
        default:
            return true;
    }
}

// Makes the object's reads about the member, nothing found yet; false (and
// nothing kept) when its names are too long to be kept: no allocation for an
// object made at every step of a walk.
bool Keep(ObjectReads& mine, const DocumentHolder& document, int changes, const Member& member) {
    const std::u16string& ns = member.kind == CNode::Element ? member.ns : kNoName;
    const std::u16string& name =
        member.kind == CNode::Element || member.kind == CNode::ProcessingInstruction ? member.name : kNoName;
    if (ns.size() + name.size() > ObjectReads::kNamed) {
        mine.serial = 0;
        return false;
    }
    mine.serial = document.serial;
    mine.changes = changes;
    mine.parent = member.parent;
    mine.kind = member.kind;
    mine.nsSize = static_cast<std::uint8_t>(ns.size());
    mine.nameSize = static_cast<std::uint8_t>(name.size());
    std::copy(ns.begin(), ns.end(), mine.names);
    std::copy(name.begin(), name.end(), mine.names + ns.size());
    mine.index = -1;
    mine.node = nullptr;
    mine.count = -1;
    return true;
}

// The attribute the object read last, while it still belongs to owner under
// that name (a test of presence followed by a read looks once); else looked
// up and kept. Kept only in a document the kit made, which the object holds
// alive, so that a kept attribute is never one of a released document.
DOMAttr* AttributeOf(const DocumentHolder* document, ObjectReads& mine, DOMNode* owner, const std::u16string& ns,
                     const std::u16string& name) {
    if (!ns.empty() || document == nullptr) {
        return FindAttribute(owner, ns, name);
    }
    if (mine.attributeSerial == document->serial && mine.attributeOwner == owner &&
        mine.attribute->getOwnerElement() == owner && SameText(mine.attribute->getNodeName(), name) &&
        SameNamespace(mine.attribute, ns)) {
        return mine.attribute;
    }
    DOMAttr* attr = FindAttribute(owner, ns, name);
    if (attr != nullptr) {
        mine.attributeSerial = document->serial;
        mine.attributeOwner = owner;
        mine.attribute = attr;
    }
    return attr;
}

// Whether node is one of the member's occurrences under its parent: a child
// of the parent that the member takes, or for an attribute, the parent's own
// attribute of that namespace and name. The documents are compared first: a
// node of another document (another thread's scratch document among them)
// is told apart by what it was made with, never by its place in a tree that
// another thread may be changing.
bool IsOccurrence(const Member& member, const DOMNode* node) {
    auto documentOf = [](const DOMNode* n) {
        return n->getNodeType() == DOMNode::DOCUMENT_NODE ? static_cast<const xercesc::DOMDocument*>(n)
                                                          : n->getOwnerDocument();
    };
    if (documentOf(node) != documentOf(member.parent)) {
        return false;
    }
    if (member.kind == CNode::Attribute) {
        return node->getNodeType() == DOMNode::ATTRIBUTE_NODE &&
               static_cast<const DOMAttr*>(node)->getOwnerElement() == member.parent &&
               SameText(LocalName(node), member.name) && SameNamespace(node, member.ns);
    }
    return node->getParentNode() == member.parent && member.Matches(node);
}

// ---- plain walks, then the thread's positions ----

// The first occurrence of the member, or null: near the start, else where
// the thread's positions find it.
DOMNode* FirstOccurrence(ReadScope& scope, const Member& member) {
    DOMNode* node = member.parent->getFirstChild();
    for (int looked = 0; node != nullptr && !member.Matches(node); ++looked) {
        if (looked == kNearScan) {
            MemberPositions* positions = scope.Positions();
            return positions != nullptr ? positions->At(member, 0) : OccurrenceAt(member, 0);
        }
        node = node->getNextSibling();
    }
    return node;
}

// The number of occurrences of the member among a few children, or -1 when
// there are more children than a walk near the start looks at.
int NearCount(const Member& member) {
    int count = 0;
    int looked = 0;
    for (DOMNode* node = member.parent->getFirstChild(); node != nullptr; node = node->getNextSibling()) {
        if (++looked > kNearScan) {
            return -1;
        }
        count += member.Matches(node) ? 1 : 0;
    }
    return count;
}

}  // namespace

DOMAttr* FindAttribute(DOMNode* owner, const std::u16string& ns, const std::u16string& name) {
    if (owner == nullptr || owner->getNodeType() != DOMNode::ELEMENT_NODE) {
        return nullptr;
    }
    auto* element = static_cast<DOMElement*>(owner);
    if (ns.empty()) {
        // An attribute in no namespace carries no prefix, so its name is the
        // one looked for: Xerces finds it by a binary search on the names
        // (the search by namespace is a linear one). Only an attribute that a
        // program gave a namespace without a prefix can share that name.
        DOMAttr* attr = element->getAttributeNode(name.c_str());
        if (attr == nullptr || SameNamespace(attr, ns)) {
            return attr;
        }
    }
    return element->getAttributeNodeNS(NamespaceOrNull(ns), name.c_str());
}

void ReadScope::Begin() {
    m_begun = true;
    if (Holder() == nullptr) {
        return;
    }
    m_positions = m_holder->Positions();
    if (m_positions != nullptr) {
        m_positions->Sync(m_holder->Changes());
    }
}

DOMNode* ChildAt(ReadScope& scope, ObjectReads& mine, const Member& member, int index) {
    if (index < 0) {
        return nullptr;
    }
    const DocumentHolder* document = scope.Holder();
    if (member.kind == CNode::Attribute) {
        return index == 0 ? AttributeOf(document, mine, member.parent, member.ns, member.name) : nullptr;
    }
    if (document == nullptr) {
        return OccurrenceAt(member, index);
    }
    const int changes = document->Changes();
    const bool known = Recalls(mine, *document, changes, member);
    if (known) {
        if (mine.count >= 0 && index >= mine.count) {
            return nullptr;
        }
        if (index == mine.index) {
            return mine.node;
        }
        if (index == mine.index + 1 && mine.node != nullptr) {
            // the walk of the gap after an occurrence in hand
            DOMNode* next = NextOccurrence(member, mine.node);
            mine.index = index;
            mine.node = next;
            if (next == nullptr) {
                mine.count = index;
            }
            return next;
        }
    }
    DOMNode* node = nullptr;
    if (index == 0) {
        node = FirstOccurrence(scope, member);
    } else {
        MemberPositions* positions = scope.Positions();
        node = positions != nullptr ? positions->At(member, index) : OccurrenceAt(member, index);
    }
    if (known || Keep(mine, *document, changes, member)) {
        mine.index = index;
        mine.node = node;
        if (node == nullptr && index == 0) {
            mine.count = 0;
        }
    }
    return node;
}

int ChildCount(ReadScope& scope, ObjectReads& mine, const Member& member) {
    if (member.kind == CNode::Attribute) {
        return FindAttribute(member.parent, member.ns, member.name) != nullptr ? 1 : 0;
    }
    const DocumentHolder* document = scope.Holder();
    if (document == nullptr) {
        return CountOccurrences(member);
    }
    const int changes = document->Changes();
    const bool known = Recalls(mine, *document, changes, member);
    if (known && mine.count >= 0) {
        return mine.count;
    }
    int count = NearCount(member);
    if (count < 0) {
        MemberPositions* positions = scope.Positions();
        count = positions != nullptr ? positions->Count(member) : CountOccurrences(member);
    }
    if (known || Keep(mine, *document, changes, member)) {
        mine.count = count;
    }
    return count;
}

bool NextChild(ReadScope& scope, ObjectReads& mine, const Member& member, DOMNode* current, DOMNode*& next) {
    next = nullptr;
    const DocumentHolder* document =
        current == mine.node && mine.index >= 0 && member.kind != CNode::Attribute ? scope.KeptHolder() : nullptr;
    const bool walked = document != nullptr && Recalls(mine, *document, document->Changes(), member);
    if (!walked && !IsOccurrence(member, current)) {
        return false;
    }
    if (member.kind == CNode::Attribute) {
        return true;
    }
    next = NextOccurrence(member, current);
    if (walked) {
        mine.index += 1;
        mine.node = next;
        if (next == nullptr) {
            mine.count = mine.index;
        }
    }
    return true;
}

// ---- the thread's positions per document ----

MemberPositions& ThreadPositions::In(const DocumentHolder& document) {
    if (document.serial == m_lastSerial) {
        return *m_last;
    }
    auto found = m_kept.find(document.serial);
    if (found == m_kept.end()) {
        if (m_kept.size() >= 2 * m_keptAfterDrop + kKeptBeforeDrop) {
            DropGone();
        }
        found = m_kept.try_emplace(document.serial).first;
        found->second.document = document.weak_from_this();
        found->second.positions.Reset(document.serial);
    }
    m_lastSerial = document.serial;
    m_last = &found->second.positions;
    return *m_last;
}

void ThreadPositions::DropGone() {
    CountWork(m_kept.size());
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        it = it->second.document.expired() ? m_kept.erase(it) : std::next(it);
    }
    m_keptAfterDrop = m_kept.size();
    m_lastSerial = 0;
    m_last = nullptr;
}

}  // namespace altova::detail
