#include "document_holder.h"

#include <pthread.h>

#include <algorithm>
#include <array>

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "altova/node.h"
#include "member_positions.h"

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

// Whether the kit has started Xerces-C (and owes it a shutdown).
std::mutex g_xercesMutex;
bool g_xercesStarted = false;

std::atomic<std::uint64_t> g_serials{0};
std::atomic<std::uint64_t> g_copies{0};
std::atomic<std::uint64_t> g_threads{0};

// What a thread keeps for itself: the scratch document it gives to new
// default-constructed nodes, and its remembered positions in the documents it
// used last.
struct ThreadState {
    std::shared_ptr<DocumentHolder> scratch;
    std::array<MemberPositions, 4> positions;
    std::size_t next = 0;  // the slot to give to the next document
    std::uint64_t number = 0;
    std::uint64_t visited = 0;  // nodes its walks visited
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
        std::lock_guard<std::mutex> lock(g_xercesMutex);
        if (g_xercesStarted) {
            xercesc::XMLPlatformUtils::Terminate();
            g_xercesStarted = false;
        }
    }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;
} g_processWide;

// This thread's state; null once the key is gone.
ThreadState* CurrentState() {
    if (!g_stateKeyLive) {
        return nullptr;
    }
    auto* state = static_cast<ThreadState*>(pthread_getspecific(g_stateKey));
    if (state == nullptr) {
        state = new ThreadState;
        state->number = ++g_threads;
        if (pthread_setspecific(g_stateKey, state) != 0) {
            delete state;
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(g_statesMutex);
        g_states.push_back(state);
    }
    return state;
}

}  // namespace

std::uint64_t CopyCount() { return g_copies.load(std::memory_order_acquire); }
std::uint64_t NextCopy() { return ++g_copies; }

std::uint64_t ThreadNumber() {
    ThreadState* state = CurrentState();
    return state != nullptr ? state->number : ~std::uint64_t{0};
}

void CountVisited(std::uint64_t nodes) {
    if (ThreadState* state = CurrentState()) {
        state->visited += nodes;
    }
}

std::uint64_t* VisitCount() {
    ThreadState* state = CurrentState();
    return state != nullptr ? &state->visited : nullptr;
}

void EnsureXerces() {
    std::lock_guard<std::mutex> lock(g_xercesMutex);
    if (!g_xercesStarted) {
        xercesc::XMLPlatformUtils::Initialize();
        g_xercesStarted = true;
    }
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
    xercesc::DOMImplementation* impl =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
    return Adopt(impl->createDocument());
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
    xercesc::DOMImplementation* impl =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
    DOMDocument* doc = impl->createDocument();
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
    // An attribute counts with its text; walked without recursion.
    std::size_t nodes = 0;
    std::vector<const DOMNode*> pending{element};
    while (!pending.empty()) {
        const DOMNode* node = pending.back();
        pending.pop_back();
        ++nodes;
        if (const xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
            nodes += 2 * attributes->getLength();
        }
        for (const DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            pending.push_back(c);
        }
    }
    Discarded(nodes);
}

int DocumentHolder::Changes() const {
    return static_cast<const xercesc::DOMDocumentImpl*>(document)->changes();
}

void DocumentHolder::Forwarded(const std::vector<std::pair<const DOMNode*, DOMNode*>>& copies,
                               std::uint64_t copy, std::uint64_t thread,
                               const std::shared_ptr<DocumentHolder>& target) {
    for (const auto& [original, node] : copies) {
        std::vector<Forward>& forwards = m_forwards[original];
        // copies whose document is gone stand for nothing any more
        forwards.erase(std::remove_if(forwards.begin(), forwards.end(),
                                      [](const Forward& f) { return f.holder.expired(); }),
                       forwards.end());
        forwards.push_back(Forward{copy, thread, node, target});
    }
    m_forwardCount.store(m_forwards.size(), std::memory_order_release);
}

const DocumentHolder::Forward* DocumentHolder::ForwardAfter(const DOMNode* original,
                                                            std::uint64_t since, std::uint64_t thread,
                                                            std::shared_ptr<DocumentHolder>& holder) const {
    auto found = m_forwards.find(original);
    if (found == m_forwards.end()) {
        return nullptr;
    }
    for (const Forward& forward : found->second) {
        if (forward.copy > since && (forward.thread == 0 || forward.thread == thread) &&
            (holder = forward.holder.lock()) != nullptr) {
            return &forward;
        }
    }
    return nullptr;
}

MemberPositions* DocumentHolder::Positions() const {
    ThreadState* state = CurrentState();
    if (state == nullptr) {
        return nullptr;
    }
    for (MemberPositions& positions : state->positions) {
        if (positions.Serial() == serial) {
            return &positions;
        }
    }
    MemberPositions& positions = state->positions[state->next];
    state->next = (state->next + 1) % state->positions.size();
    positions.Reset(serial, &state->visited);
    return &positions;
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
