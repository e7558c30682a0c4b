/*
 * Loads, walks and serializes a document with the Xerces-C DOM alone. The object owns at most one
 * tree, held in m_doc: loading replaces it, and walking, saving and the namespace query all read
 * it, so a load has to come before them.
 */
#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "sides.h"
#include "xerces_parse.h"

using namespace xercesc;

namespace qmxbench {
namespace {

class RawXercesSide : public Side {
public:
    // Xerces has to be initialized before any parse; repeated calls are counted, so several sides
    // can be made in one process.
    explicit RawXercesSide(bool namespaces) : m_namespaces(namespaces) { XMLPlatformUtils::Initialize(); }
    ~RawXercesSide() override { Release(); }

    void Load(const std::string& text) override {
        // Freeing the old tree first keeps two trees from being alive at once, and m_doc stays
        // null if the parse throws.
        Release();
        m_doc = ParseAsTheKit(text, m_namespaces);
    }

    // Every element, attribute and text, without recursion.
    std::size_t Walk() override {
        std::size_t read = 0;
        std::size_t characters = 0;
        std::vector<DOMNode*> pending{m_doc->getDocumentElement()};
        while (!pending.empty()) {
            DOMNode* node = pending.back();
            pending.pop_back();
            if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
                ++read;
                DOMNamedNodeMap* attributes = node->getAttributes();
                for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
                    characters += XMLString::stringLen(attributes->item(i)->getNodeValue());
                    ++read;
                }
                // Children go on the stack last to first so that they are popped in document
                // order.
                for (DOMNode* c = node->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
                    pending.push_back(c);
                }
            } else if (node->getNodeType() == DOMNode::TEXT_NODE) {
                characters += XMLString::stringLen(node->getNodeValue());
            }
        }
        // Making the result depend on the character sum keeps the value reads from being optimised
        // away. An element with one attribute "v" and one empty child gives 3; a document with no
        // characters in any value or text gives 0.
        return characters == 0 ? 0 : read;
    }

    // The bytes the kit writes: its declaration (the serializer's own names
    // the standalone flag too), then the serializer's text of the tree.
    std::string Save() override {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"LS");
        DOMLSSerializer* serializer = impl->createLSSerializer();
        serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
        DOMLSOutput* output = impl->createLSOutput();
        MemBufFormatTarget target(1 << 20);
        output->setEncoding(u"ISO-8859-1");
        output->setByteStream(&target);
        serializer->write(m_doc, output);
        std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
        text.append(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
        output->release();
        serializer->release();
        return text;
    }

    bool ParsedWithNamespaces() const override {
        // Without namespace processing the parser creates elements through the DOM Level 1 calls,
        // which leave the local name null.
        return m_doc->getDocumentElement()->getLocalName() != nullptr;
    }

private:
    void Release() {
        if (m_doc != nullptr) {
            m_doc->release();
            m_doc = nullptr;
        }
    }

    bool m_namespaces;
    DOMDocument* m_doc = nullptr;
};

}  // namespace

std::unique_ptr<Side> MakeRawXercesSide(bool namespaces) { return std::make_unique<RawXercesSide>(namespaces); }

}  // namespace qmxbench
