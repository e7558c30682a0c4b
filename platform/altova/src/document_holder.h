// Shared ownership of the kit's DOM documents, the scratch documents of
// default-constructed nodes, and what a thread keeps for itself (internal).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <xercesc/dom/DOMAttr.hpp>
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
// read without it: nothing a read touches is shared between threads.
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

    // This thread's remembered positions in the document (null once the kit
    // is being unloaded).
    MemberPositions* Positions() const;

    xercesc::DOMDocument* const document;
    const bool scratch;
    // Identifies the holder for the whole process: a thread's remembered
    // positions name the document by it, never by an address that a later
    // document may take.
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
// The calling thread's count of the work its look-ups did (DOM nodes and
// copies looked at; read by altova::WorkDone): a walk adds its steps there
// once it ends. Only tests read it: builds for tests and fuzzing keep it
// (ALTOVA_COUNT_WORK); a Release build counts nothing, WorkCount answers
// null and CountWork compiles to nothing.
#ifdef ALTOVA_COUNT_WORK
inline constexpr bool kCountsWork = true;
#else
inline constexpr bool kCountsWork = false;
#endif
std::uint64_t* WorkCount();
void AddWork(std::uint64_t steps);
inline void CountWork(std::uint64_t steps) {
    if constexpr (kCountsWork) {
        AddWork(steps);
    }
}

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
    std::uint64_t since = CopyCount();  // copies made before it designated node do not concern it
    // Copies up to this number were looked at for the objects of this thread
    // and none is theirs to follow (0: none looked at).
    std::uint64_t looked = 0;
    std::uint64_t lookedThread = 0;

    // What the look-ups through this object last found among its node's
    // children, for one member (a test of presence is followed by a read of
    // the same member, a count by reads at 0, 1, 2...): the occurrence at one
    // index (null: there is none at that index) and the number of
    // occurrences, each when known, trusted while the document's count of
    // changes is the one they were found at. The member is named here when
    // its names are short (no allocation for an object made at every step of
    // a walk); a longer one is not kept. Kept by the object, which one thread
    // uses at a time, so reads need nothing of the thread.
    struct Seen {
        static constexpr std::size_t kNamed = 32;
        int changes = -1;  // -1: nothing kept
        int kind = -1;
        std::uint8_t nsSize = 0;
        std::uint8_t nameSize = 0;
        char16_t names[kNamed];  // its namespace, then its name
        int index = -1;          // -1: no occurrence kept
        xercesc::DOMNode* node = nullptr;
        int count = -1;  // -1: not known
    } seen;
    struct AttributeSeen {
        const xercesc::DOMNode* owner = nullptr;
        xercesc::DOMAttr* attr = nullptr;
    } attribute;

    // Designates node of holder, with no copy to follow yet.
    void Designate(xercesc::DOMNode* designated, std::shared_ptr<DocumentHolder> owner,
                   std::uint64_t copiesBefore) {
        node = designated;
        holder = std::move(owner);
        since = copiesBefore;
        looked = 0;
        lookedThread = 0;
        seen.changes = -1;
        attribute = AttributeSeen();  // of the node designated before, maybe of a document gone
    }
};

}  // namespace altova::detail
