#include "document_holder.h"

#include <pthread.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "altova/node.h"

using xercesc::DOMDocument;
using xercesc::DOMNode;

namespace altova::detail {
namespace {

// Indexed positions kept per document at most; beyond, they start afresh.
constexpr std::size_t kRememberedLimit = 4096;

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

// The scratch document each thread gives to new default-constructed nodes,
// held through a thread key whose destructor lets go of it when the thread
// ends. (A thread_local object with a destructor would keep the library
// loaded until every thread that used it had ended.)
pthread_key_t g_scratchKey;
bool g_scratchKeyLive = false;

void ReleaseScratch(void* slot) {
    delete static_cast<std::shared_ptr<DocumentHolder>*>(slot);
}

// What the kit sets up for the whole process, given back when the library is
// unloaded or the process ends: the thread key, with the scratch document of
// the thread that unloads (those of threads still running are given up), and,
// when no document of the kit is left, its registry and Xerces-C. A document
// still held then (by an object released later) keeps both; a
// default-constructed node made later gets a scratch document of its own.
struct ProcessWide {
    ProcessWide() { g_scratchKeyLive = pthread_key_create(&g_scratchKey, &ReleaseScratch) == 0; }
    ~ProcessWide() {
        if (g_scratchKeyLive) {
            g_scratchKeyLive = false;
            void* slot = pthread_getspecific(g_scratchKey);
            pthread_setspecific(g_scratchKey, nullptr);
            pthread_key_delete(g_scratchKey);
            ReleaseScratch(slot);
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

// This thread's slot for its scratch document; null once the key is gone.
std::shared_ptr<DocumentHolder>* CurrentScratch() {
    if (!g_scratchKeyLive) {
        return nullptr;
    }
    auto* slot = static_cast<std::shared_ptr<DocumentHolder>*>(pthread_getspecific(g_scratchKey));
    if (slot == nullptr) {
        slot = new std::shared_ptr<DocumentHolder>();
        if (pthread_setspecific(g_scratchKey, slot) != 0) {
            delete slot;
            return nullptr;
        }
    }
    return slot;
}

}  // namespace

void EnsureXerces() {
    std::lock_guard<std::mutex> lock(g_xercesMutex);
    if (!g_xercesStarted) {
        xercesc::XMLPlatformUtils::Initialize();
        g_xercesStarted = true;
    }
}

std::size_t MemberKeyHash::operator()(const MemberKey& key) const {
    std::size_t h = std::hash<const void*>()(key.parent);
    h ^= std::hash<std::u16string>()(key.name) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(key.kind);
}

DocumentHolder::DocumentHolder(DOMDocument* doc) : document(doc) {}

DocumentHolder::~DocumentHolder() {
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.holders.erase(document);
    }
    document->release();
}

std::shared_ptr<DocumentHolder> DocumentHolder::Adopt(DOMDocument* doc) {
    auto holder = std::make_shared<DocumentHolder>(doc);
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
    std::shared_ptr<DocumentHolder>* current = CurrentScratch();
    if (current != nullptr && *current && !(*current)->m_retired) {
        return *current;
    }
    std::shared_ptr<DocumentHolder> scratch = Create();
    scratch->m_scratch = true;
    if (current != nullptr) {
        *current = scratch;
    }
    return scratch;
}

void DocumentHolder::Discarded(std::size_t nodes) {
    if (!m_scratch || m_retired) {
        return;
    }
    m_discarded += nodes;
    if (m_discarded >= kScratchDiscardLimit) {
        m_retired = true;
        // The thread lets go at once; the wrappers still using the document
        // keep it (the caller among them).
        std::shared_ptr<DocumentHolder>* current = CurrentScratch();
        if (current != nullptr && current->get() == this) {
            current->reset();
        }
    }
}

void DocumentHolder::Dropped(const DOMNode* element) {
    if (!m_scratch || m_retired || element->getNodeType() != DOMNode::ELEMENT_NODE ||
        element->getParentNode() != nullptr) {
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

ChildPosition* DocumentHolder::Remembered(const DOMNode* parent, int kind,
                                          const std::u16string& ns, const std::u16string& name,
                                          int index) {
    int changes = Changes();
    m_changes = changes;
    m_lastMatched = m_lastKey.parent == parent && m_lastKey.kind == kind &&
                    m_lastKey.name == name && m_lastKey.ns == ns;
    if (m_lastMatched && m_last.changes == changes) {
        return &m_last;
    }
    if (index == 0 || m_indexed.empty()) {
        return nullptr;  // the first occurrence is found fastest from the start
    }
    auto found = m_indexed.find(MemberKey{parent, kind, ns, name});
    return found != m_indexed.end() && found->second.changes == changes ? &found->second : nullptr;
}

void DocumentHolder::Remember(const DOMNode* parent, int kind, const std::u16string& ns,
                              const std::u16string& name, int index, DOMNode* node) {
    ChildPosition position{m_changes, index, node};
    if (!m_lastMatched) {
        // another member: the one read by index so far keeps its position
        if (m_last.index > 0 && m_last.node != nullptr) {
            if (m_indexed.size() >= kRememberedLimit) {
                m_indexed.clear();
            }
            m_indexed[m_lastKey] = m_last;
        }
        m_lastKey.parent = parent;
        m_lastKey.kind = kind;
        m_lastKey.ns.assign(ns);
        m_lastKey.name.assign(name);  // reuses the key's storage
    }
    m_lastMatched = false;
    m_last = position;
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
