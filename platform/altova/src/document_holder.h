// Shared ownership of the kit's DOM documents, the scratch documents of
// default-constructed nodes, the copies made out of a document that objects
// follow, and what a thread keeps for itself (internal).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace altova::detail {

class MemberPositions;

// Owns one DOM document; released when the last wrapper or CDoc lets go.
// The document carries no user data, so releasing it never walks the tree
// (Xerces notifies user data recursively, which a deep tree cannot survive).
//
// Threads: every change to the document, and every use of a scratch document
// (whose nodes belong to objects the caller sees as unrelated), is made with
// the holder's mutex held. A document read by several threads at once is
// read without it: nothing a read writes is shared between threads (each
// object keeps its own reads, each thread its own positions: read_memory.h).
struct DocumentHolder : std::enable_shared_from_this<DocumentHolder> {
    DocumentHolder(xercesc::DOMDocument* document, bool scratch);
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

    // Counts left-overs of a scratch document. The caller holds the holder
    // and its mutex.
    void Discarded(std::size_t nodes);
    // Counts element, when it lies in no tree, and everything below it as
    // left-overs. The caller holds the holder, not its mutex.
    void Dropped(const xercesc::DOMNode* element);

    // Xerces's count of structural changes to the document.
    int Changes() const;

    // Whether a read must hold the mutex.
    bool Shared() const { return scratch; }

    // Nodes copied into another document: for each original, the copies made
    // of it, in the order they were made, each numbered by NextCopy(). An
    // object that designated the original before a copy was made designates
    // that copy from then on: any object when the original was left in no
    // tree, else the objects used on the thread that made the copy (the
    // original still stands in its tree, which other threads may be reading
    // through objects of their own). Written and read with the mutex held,
    // except LastCopy, which lets an object made after every copy of this
    // document (most objects) go without the mutex.
    struct Forward {
        std::uint64_t copy;  // the copy's number
        xercesc::DOMNode* node;
        std::weak_ptr<DocumentHolder> holder;
    };
    // thread: whose objects follow (0: every thread's).
    void Forwarded(const std::vector<std::pair<const xercesc::DOMNode*, xercesc::DOMNode*>>& copies,
                   std::uint64_t copy, std::uint64_t thread,
                   const std::shared_ptr<DocumentHolder>& target);
    // The number of the last copy made out of this document (0: none).
    std::uint64_t LastCopy() const { return m_lastCopy.load(std::memory_order_acquire); }
    // The first copy of original made after the copy numbered after, whose
    // document is still there (its holder set in holder), that an object
    // used on thread follows. Copies of gone documents met on the way are
    // dropped once they are many.
    const Forward* ForwardAfter(const xercesc::DOMNode* original, std::uint64_t after,
                                std::uint64_t thread, std::shared_ptr<DocumentHolder>& holder);

    // This thread's positions in the document (read_memory.h; null once the
    // kit is being unloaded).
    MemberPositions* Positions() const;

    xercesc::DOMDocument* const document;
    const bool scratch;
    // Identifies the holder for the whole process: the reads an object keeps
    // and a thread's positions name the document by it, never by an address
    // that a later document may take.
    const std::uint64_t serial;
    std::mutex mutex;

private:
    std::atomic<bool> m_retired{false};  // no longer given to new default-constructed nodes
    std::size_t m_discarded = 0;
    // The copies of one original that the objects of one thread (or of
    // every thread) follow, by increasing number.
    struct ForwardKey {
        const xercesc::DOMNode* original;
        std::uint64_t thread;
        bool operator==(const ForwardKey& other) const {
            return original == other.original && thread == other.thread;
        }
    };
    struct ForwardKeyHash {
        std::size_t operator()(const ForwardKey& key) const;
    };
    using Forwards = std::vector<Forward>;
    const Forward* FirstLive(Forwards& forwards, std::uint64_t after,
                             std::shared_ptr<DocumentHolder>& holder);
    // Drops the copies whose document is gone, everywhere.
    void Sweep();

    std::unordered_map<ForwardKey, Forwards, ForwardKeyHash> m_forwards;
    std::size_t m_forwardEntries = 0;
    std::size_t m_forwardEntriesSwept = 0;  // entries left by the last sweep
    std::atomic<std::uint64_t> m_lastCopy{0};
};

// The number of copies into another document made so far in the process, and
// the next one's number.
std::uint64_t CopyCount();
std::uint64_t NextCopy();
// A number of the calling thread's own, never 0.
std::uint64_t ThreadNumber();

// A default-constructed object's node, shared by the object and its copies
// (and given to an object taken out of its tree in a scratch document): when
// the last of them goes while the node lies in no tree, the node and what is
// below it are left-overs of its scratch document.
struct MadeApart {
    MadeApart(xercesc::DOMNode* apart, std::shared_ptr<DocumentHolder> owner)
        : node(apart), holder(std::move(owner)) {}
    ~MadeApart() {
        if (!counted) {
            holder->Dropped(node);
        }
    }
    MadeApart(const MadeApart&) = delete;
    MadeApart& operator=(const MadeApart&) = delete;

    xercesc::DOMNode* const node;
    const std::shared_ptr<DocumentHolder> holder;
    // Counted already: the original of a copy into another document, which
    // the copy counted as left behind.
    bool counted = false;
};

}  // namespace altova::detail
