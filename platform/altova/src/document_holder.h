// Shared ownership of the kit's DOM documents (internal).
#pragma once

#include <memory>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace altova::detail {

// Owns one DOM document; released when the last wrapper or CDoc lets go.
struct DocumentHolder : std::enable_shared_from_this<DocumentHolder> {
    explicit DocumentHolder(xercesc::DOMDocument* document);
    ~DocumentHolder();
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;

    static std::shared_ptr<DocumentHolder> Adopt(xercesc::DOMDocument* document);
    // A new empty document (no document element).
    static std::shared_ptr<DocumentHolder> Create();
    // The scratch document of this thread, where default-constructed nodes live.
    static std::shared_ptr<DocumentHolder> Scratch();

    xercesc::DOMDocument* document;
};

// What a wrapper and its copies designate.
struct NodeCell {
    xercesc::DOMNode* node = nullptr;
    std::shared_ptr<DocumentHolder> holder;
};

std::u16string Wide(const std::string& bytes);
// Null for the empty namespace.
const XMLCh* NamespaceOrNull(const std::u16string& ns);
// The local name of a node, or its node name when it was made without namespaces.
const XMLCh* LocalName(const xercesc::DOMNode* node);

}  // namespace altova::detail
