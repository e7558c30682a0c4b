#include "document_holder.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>

#include "altova/node.h"

using xercesc::DOMDocument;
using xercesc::DOMNode;

namespace altova::detail {
namespace {

// Indexed positions kept per document at most; beyond, they start afresh.
constexpr std::size_t kRememberedLimit = 4096;

std::atomic<std::size_t> g_liveDocuments{0};
std::atomic<std::size_t> g_scratchDocuments{0};
std::atomic<std::size_t> g_scratchNodes{0};

// The scratch document this thread gives to new default-constructed nodes.
// A wrapper released by a static object after the thread's own objects are
// gone finds none (the flag, having no destructor, outlives them).
thread_local bool t_scratchGone = false;

struct ThreadScratch {
    ~ThreadScratch() { t_scratchGone = true; }
    std::shared_ptr<DocumentHolder> holder;
};

std::shared_ptr<DocumentHolder>* CurrentScratch() {
    if (t_scratchGone) {
        return nullptr;
    }
    thread_local ThreadScratch scratch;
    return &scratch.holder;
}

// Which holder owns which document. Never destroyed: a holder may be released
// by a static or thread-local object after the end of main, and must still
// find the registry then.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const DOMDocument*, DocumentHolder*> holders;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

std::size_t MemberKeyHash::operator()(const MemberKey& key) const {
    std::size_t h = std::hash<const void*>()(key.parent);
    h ^= std::hash<std::u16string>()(key.name) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(key.kind);
}

DocumentHolder::DocumentHolder(DOMDocument* doc) : document(doc) { ++g_liveDocuments; }

DocumentHolder::~DocumentHolder() {
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.holders.erase(document);
    }
    document->release();
    --g_liveDocuments;
    if (m_scratch) {
        --g_scratchDocuments;
    }
    g_scratchNodes -= m_made;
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
    ++g_scratchDocuments;
    if (current != nullptr) {
        *current = scratch;
    }
    return scratch;
}

void DocumentHolder::Made(std::size_t nodes) {
    if (m_scratch) {
        m_made += nodes;
        g_scratchNodes += nodes;
    }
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

std::size_t LiveDocumentCount() { return g_liveDocuments.load(); }

std::size_t ScratchDocumentCount() { return g_scratchDocuments.load(); }

std::size_t ScratchNodeCount() { return g_scratchNodes.load(); }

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
