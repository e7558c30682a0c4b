// Shared ownership of the kit's DOM documents (internal).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace altova::detail {

// Where the last lookup of one member of one parent stopped: the position
// among the children of that kind and name, and the node found there. Valid
// while the document's structure has not changed since (Xerces counts every
// insertion and removal).
struct ChildPosition {
    int changes = -1;
    int index = -1;
    xercesc::DOMNode* node = nullptr;
};

struct MemberKey {
    const xercesc::DOMNode* parent;
    int kind;
    std::u16string ns;
    std::u16string name;
    bool operator==(const MemberKey& other) const {
        return parent == other.parent && kind == other.kind && name == other.name && ns == other.ns;
    }
};

struct MemberKeyHash {
    std::size_t operator()(const MemberKey& key) const;
};

// Owns one DOM document; released when the last wrapper or CDoc lets go.
// The document carries no user data, so releasing it never walks the tree
// (Xerces notifies user data recursively, which a deep tree cannot survive).
struct DocumentHolder : std::enable_shared_from_this<DocumentHolder> {
    explicit DocumentHolder(xercesc::DOMDocument* document);
    ~DocumentHolder();
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;

    static std::shared_ptr<DocumentHolder> Adopt(xercesc::DOMDocument* document);
    // A new empty document (no document element).
    static std::shared_ptr<DocumentHolder> Create();
    // The scratch document of this thread, where default-constructed nodes
    // live; the thread holds it while it is in use. Nodes that end up in no
    // tree stay in it as left-overs: default-constructed objects dropped
    // without being placed, and originals left behind by a copy into another
    // document. Once kScratchDiscardLimit of them have been left, the thread
    // starts a new scratch document, and the old one is released with its
    // last wrapper (an object that stays alive keeps only its own).
    static std::shared_ptr<DocumentHolder> Scratch();
    static constexpr std::size_t kScratchDiscardLimit = 65536;

    // Counts left-overs of a scratch document. The caller holds the holder.
    void Discarded(std::size_t nodes);
    // Counts element, when it lies in no tree, and everything below it as
    // left-overs. The caller holds the holder.
    void Dropped(const xercesc::DOMNode* element);

    // Xerces's count of structural changes to the document.
    int Changes() const;

    // The position remembered for that member of that parent: the last one
    // looked up (a test of presence followed by a read, or the next read by
    // index), else one kept for a member read by index before another
    // member was looked up.
    ChildPosition* Remembered(const xercesc::DOMNode* parent, int kind, const std::u16string& ns,
                              const std::u16string& name, int index);
    // Called right after Remembered for the same member.
    void Remember(const xercesc::DOMNode* parent, int kind, const std::u16string& ns,
                  const std::u16string& name, int index, xercesc::DOMNode* node);

    xercesc::DOMDocument* document;

    // The attribute in no namespace that the last lookup found (a test of
    // presence is followed by a read of the same attribute). Trusted only
    // while the attribute still belongs to that element under that name.
    struct AttributeSeen {
        const xercesc::DOMNode* owner = nullptr;
        std::u16string name;
        xercesc::DOMAttr* attr = nullptr;
    } lastAttribute;

private:
    bool m_scratch = false;
    bool m_retired = false;  // no longer given to new default-constructed nodes
    std::size_t m_discarded = 0;
    MemberKey m_lastKey{nullptr, -1, {}, {}};
    bool m_lastMatched = false;  // Remembered's key was m_lastKey
    int m_changes = -1;          // the document's changes when Remembered ran
    ChildPosition m_last;
    std::unordered_map<MemberKey, ChildPosition, MemberKeyHash> m_indexed;
};

// What a wrapper and its copies designate.
struct NodeCell {
    NodeCell() = default;
    NodeCell(const NodeCell&) = delete;
    NodeCell& operator=(const NodeCell&) = delete;
    // A default-constructed object that goes without having been placed
    // leaves its node to the scratch document.
    ~NodeCell() {
        if (unplaced && node != nullptr && holder != nullptr) {
            holder->Dropped(node);
        }
    }

    xercesc::DOMNode* node = nullptr;
    std::shared_ptr<DocumentHolder> holder;
    bool unplaced = false;  // made by the default constructor and not placed since
};

std::u16string Wide(const std::string& bytes);
// Null for the empty namespace.
const XMLCh* NamespaceOrNull(const std::u16string& ns);
// The local name of a node, or its node name when it was made without namespaces.
const XMLCh* LocalName(const xercesc::DOMNode* node);

}  // namespace altova::detail
