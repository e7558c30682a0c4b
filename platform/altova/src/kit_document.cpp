/*
 * Builds Xerces documents whose change count also moves on a rename, so that positions checked
 * against the count are not reused after an element changes name. NewDocument makes an empty one;
 * DocumentParser swaps one in as parsing starts.
 */
#include "kit_document.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>

using xercesc::DOMDocument;
using xercesc::DOMNode;

namespace altova::detail {
namespace {

class CountedRenames : public xercesc::DOMDocumentImpl {
public:
    CountedRenames(xercesc::DOMImplementation* implementation, xercesc::MemoryManager* manager)
        : DOMDocumentImpl(implementation, manager) {}

    DOMNode* renameNode(DOMNode* node, const XMLCh* namespaceUri, const XMLCh* name) override {
        // Counted before the base call, so a rename that throws moves the count too, which at
        // worst makes kept positions be looked up again.
        changed();
        return DOMDocumentImpl::renameNode(node, namespaceUri, name);
    }
};

xercesc::DOMDocumentImpl* MakeDocument(xercesc::MemoryManager* manager) {
    return new (manager) CountedRenames(xercesc::DOMImplementation::getImplementation(), manager);
}

}  // namespace

DOMDocument* NewDocument() { return MakeDocument(xercesc::XMLPlatformUtils::fgMemoryManager); }

// Xerces's own start of a document, then the document it made exchanged for
// one that counts renames, with the same settings; nothing was read yet.
void DocumentParser::startDocument() {
    XercesDOMParser::startDocument();
    xercesc::DOMDocumentImpl* plain = fDocument;
    xercesc::DOMDocumentImpl* counted = MakeDocument(fMemoryManager);
    counted->setErrorChecking(plain->getErrorChecking());
    counted->setDocumentURI(plain->getDocumentURI());
    counted->setInputEncoding(plain->getInputEncoding());
    // All three pointers must leave the plain document before it is released below, or the parser
    // would go on building in freed memory.
    fDocument = counted;
    fCurrentParent = counted;
    fCurrentNode = counted;
    plain->release();
}

}  // namespace altova::detail
