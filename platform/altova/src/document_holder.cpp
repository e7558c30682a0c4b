#include "document_holder.h"

#include <pthread.h>

#include <algorithm>

#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>

#include "altova/node.h"
#include "altova/work_count.h"
#include "kit_document.h"
#include "member_positions.h"
#include "read_memory.h"
#include "xerces_start.h"

using xercesc::DOMDocument;
using xercesc::DOMNode;

namespace altova::detail {
namespace {

// Which holder owns which document. Made on first use; dropped, when it is
// empty, with the library (a holder released later, by a static or
// thread-local object going after the library's own, makes a new one).
struct Registry {
    std::mutex mutex;
    std::unordered_map<const DOMDocument*, DocumentHolder*> holders;
};
std::atomic<Registry*> g_registry{nullptr};
std::mutex g_registryMade;

Registry& TheRegistry() {
    Registry* registry = g_registry.load(std::memory_order_acquire);
    if (registry == nullptr) {
        std::lock_guard<std::mutex> lock(g_registryMade);
        registry = g_registry.load(std::memory_order_relaxed);
        if (registry == nullptr) {
            registry = new Registry;
            g_registry.store(registry, std::memory_order_release);
        }
    }
    return *registry;
}

std::atomic<std::uint64_t> g_serials{0};
std::atomic<std::uint64_t> g_copies{0};
std::atomic<std::uint64_t> g_threads{0};

// What a thread keeps for itself: the scratch document it gives to new
// default-constructed nodes, and its positions in each document it reads or
// edits.
struct ThreadState {
    std::shared_ptr<DocumentHolder> scratch;
    std::uint64_t number = 0;
    ThreadPositions positions;
};

// Every thread's state, so that unloading the library gives back those of
// threads still running. Each is held through a thread key whose destructor
// lets go of it when its thread ends. (A thread_local object with a
// destructor would keep the library loaded until every thread that used it
// had ended.)
std::mutex g_statesMutex;
std::vector<ThreadState*> g_states;
pthread_key_t g_stateKey;
bool g_stateKeyLive = false;

void ReleaseState(void* slot) {
    auto* state = static_cast<ThreadState*>(slot);
    {
        std::lock_guard<std::mutex> lock(g_statesMutex);
        g_states.erase(std::remove(g_states.begin(), g_states.end(), state), g_states.end());
    }
    delete state;
}

// What the kit sets up for the whole process, given back when the library is
// unloaded or the process ends: the thread key with every thread's state
// (their scratch documents among them), and, when no document of the kit is
// left, its registry and Xerces-C. A document still held then (by an object
// released later) keeps both; a default-constructed node made later gets a
// scratch document of its own. No thread may be inside the kit then.
struct ProcessWide {
    ProcessWide() { g_stateKeyLive = pthread_key_create(&g_stateKey, &ReleaseState) == 0; }
    ~ProcessWide() {
        if (g_stateKeyLive) {
            g_stateKeyLive = false;
            pthread_key_delete(g_stateKey);  // no thread's destructor runs after this
            std::vector<ThreadState*> states;
            {
                std::lock_guard<std::mutex> lock(g_statesMutex);
                states.swap(g_states);
            }
            for (ThreadState* state : states) {
                delete state;
            }
        }
        Registry* registry = g_registry.load(std::memory_order_acquire);
        if (registry != nullptr) {
            {
                std::lock_guard<std::mutex> lock(registry->mutex);
                if (!registry->holders.empty()) {
                    return;
                }
            }
            g_registry.store(nullptr, std::memory_order_release);
            delete registry;
        }
        StopXerces();
    }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;
} g_processWide;

// This thread's state; null once the key is gone.
// The thread's first use: its state made and registered.
[[gnu::noinline]] ThreadState* NewState() {
    auto* state = new ThreadState;
    state->number = ++g_threads;
    if (pthread_setspecific(g_stateKey, state) != 0) {
        delete state;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_statesMutex);
    g_states.push_back(state);
    return state;
}

// Inline: every operation on a document asks for it.
inline ThreadState* CurrentState() {
    if (!g_stateKeyLive) {
        return nullptr;
    }
    auto* state = static_cast<ThreadState*>(pthread_getspecific(g_stateKey));
    return state != nullptr ? state : NewState();
}

}  // namespace

std::uint64_t CopyCount() { return g_copies.load(std::memory_order_acquire); }
std::uint64_t NextCopy() { return ++g_copies; }

std::uint64_t ThreadNumber() {
    ThreadState* state = CurrentState();
    return state != nullptr ? state->number : ~std::uint64_t{0};
}

DocumentHolder::DocumentHolder(DOMDocument* doc, bool scratchDocument)
    : document(doc), scratch(scratchDocument), serial(++g_serials) {}

DocumentHolder::~DocumentHolder() {
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.holders.erase(document);
    }
    document->release();
}

std::shared_ptr<DocumentHolder> DocumentHolder::Adopt(DOMDocument* doc) {
    auto holder = std::make_shared<DocumentHolder>(doc, false);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.holders[doc] = holder.get();
    return holder;
}

std::shared_ptr<DocumentHolder> DocumentHolder::Create() {
    EnsureXerces();
    return Adopt(NewDocument());
}

std::shared_ptr<DocumentHolder> DocumentHolder::Scratch() {
    // Held by the thread, not only by the wrappers of its nodes: a document
    // made and released for every object made and dropped would cost more
    // than the object.
    ThreadState* state = CurrentState();
    if (state != nullptr && state->scratch && !state->scratch->m_retired.load()) {
        return state->scratch;
    }
    EnsureXerces();
    DOMDocument* doc = NewDocument();
    auto scratch = std::make_shared<DocumentHolder>(doc, true);
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.holders[doc] = scratch.get();
    }
    if (state != nullptr) {
        state->scratch = scratch;
    }
    return scratch;
}

void DocumentHolder::Discarded(std::size_t nodes) {
    if (!scratch || m_retired.load()) {
        return;
    }
    m_discarded += nodes;
    if (m_discarded >= kScratchDiscardLimit) {
        // The thread whose scratch document it is lets go at once when it is
        // the calling one, else when it next makes a node; the wrappers
        // still using the document keep it (the caller among them).
        m_retired.store(true);
        ThreadState* state = CurrentState();
        if (state != nullptr && state->scratch.get() == this) {
            state->scratch.reset();
        }
    }
}

void DocumentHolder::Dropped(const DOMNode* element) {
    if (!scratch || m_retired.load()) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (element->getNodeType() != DOMNode::ELEMENT_NODE || element->getParentNode() != nullptr) {
        return;
    }
    // An attribute counts with its text. Walked by the tree's own links,
    // without recursion and without allocating: a destructor calls this.
    std::size_t nodes = 0;
    const DOMNode* node = element;
    while (node != nullptr) {
        ++nodes;
        if (const xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
            nodes += 2 * attributes->getLength();
        }
        if (const DOMNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        while (node != element && node->getNextSibling() == nullptr) {
            node = node->getParentNode();
        }
        node = node == element ? nullptr : node->getNextSibling();
    }
    Discarded(nodes);
}

int DocumentHolder::Changes() const {
    return static_cast<const xercesc::DOMDocumentImpl*>(document)->changes();
}

std::size_t DocumentHolder::ForwardKeyHash::operator()(const ForwardKey& key) const {
    return std::hash<const void*>()(key.original) ^ static_cast<std::size_t>(key.thread * 0x9e3779b97f4a7c15ULL);
}

void DocumentHolder::Forwarded(const std::vector<std::pair<const DOMNode*, DOMNode*>>& copies,
                               std::uint64_t copy, std::uint64_t thread,
                               const std::shared_ptr<DocumentHolder>& target) {
    for (const auto& [original, node] : copies) {
        m_forwards[ForwardKey{original, thread}].push_back(Forward{copy, node, target});
    }
    m_forwardEntries += copies.size();
    CountWork(copies.size());
    // Copies into documents that are gone are dropped once the entries have
    // doubled since the last sweep: a constant cost per copy, and at most
    // twice the entries of live copies, whatever the number of copies made
    // of one original.
    if (m_forwardEntries >= 2 * m_forwardEntriesSwept + 1024) {
        Sweep();
    }
    m_lastCopy.store(copy, std::memory_order_release);
}

void DocumentHolder::Sweep() {
    std::uint64_t looked = 0;
    for (auto it = m_forwards.begin(); it != m_forwards.end();) {
        Forwards& forwards = it->second;
        looked += forwards.size();
        forwards.erase(std::remove_if(forwards.begin(), forwards.end(),
                                      [](const Forward& f) { return f.holder.expired(); }),
                       forwards.end());
        it = forwards.empty() ? m_forwards.erase(it) : std::next(it);
    }
    m_forwardEntries = 0;
    for (const auto& entry : m_forwards) {
        m_forwardEntries += entry.second.size();
    }
    m_forwardEntriesSwept = m_forwardEntries;
    CountWork(looked);
}

const DocumentHolder::Forward* DocumentHolder::FirstLive(Forwards& forwards, std::uint64_t after,
                                                         std::shared_ptr<DocumentHolder>& holder) {
    // by number (a binary search), then past the copies whose document is gone
    auto first = std::upper_bound(forwards.begin(), forwards.end(), after,
                                  [](std::uint64_t n, const Forward& f) { return n < f.copy; });
    std::uint64_t looked = 1;
    for (std::size_t size = forwards.size(); size > 1; size /= 2) {
        ++looked;
    }
    auto live = first;
    while (live != forwards.end() && (holder = live->holder.lock()) == nullptr) {
        ++live;
        ++looked;
    }
    const std::size_t gone = static_cast<std::size_t>(live - first);
    CountWork(looked);
    if (gone >= 32 && 2 * gone >= forwards.size()) {
        // paid for by the walk past them: the next look-up does not walk again
        const std::ptrdiff_t at = first - forwards.begin();
        forwards.erase(first, live);
        m_forwardEntries -= gone;
        live = forwards.begin() + at;
        CountWork(forwards.size());
    }
    return live == forwards.end() ? nullptr : &*live;
}

const DocumentHolder::Forward* DocumentHolder::ForwardAfter(const DOMNode* original, std::uint64_t after,
                                                            std::uint64_t thread,
                                                            std::shared_ptr<DocumentHolder>& holder) {
    const Forward* found = nullptr;
    for (std::uint64_t whose : {std::uint64_t{0}, thread}) {
        auto entry = m_forwards.find(ForwardKey{original, whose});
        if (entry == m_forwards.end()) {
            continue;
        }
        std::shared_ptr<DocumentHolder> live;
        const Forward* forward = FirstLive(entry->second, after, live);
        if (forward != nullptr && (found == nullptr || forward->copy < found->copy)) {
            found = forward;
            holder = std::move(live);
        }
        if (thread == 0) {
            break;
        }
    }
    return found;
}

MemberPositions* DocumentHolder::Positions() const {
    ThreadState* state = CurrentState();
    return state != nullptr ? &state->positions.In(*this) : nullptr;
}

std::shared_ptr<DocumentHolder> HolderOf(const DOMNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    const DOMDocument* doc = node->getNodeType() == DOMNode::DOCUMENT_NODE
                                 ? static_cast<const DOMDocument*>(node)
                                 : node->getOwnerDocument();
    if (doc == nullptr) {
        return nullptr;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.holders.find(doc);
    // a holder being released answers no owner: its document is going
    return found == registry.holders.end() ? nullptr : found->second->weak_from_this().lock();
}

}  // namespace altova::detail
