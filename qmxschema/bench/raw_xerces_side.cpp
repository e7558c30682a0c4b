#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

#include "sides.h"

using namespace xercesc;

namespace qmxbench {
namespace {

// Parses as the kit does: namespaces on, no DTD or schema, no external entities.
DOMDocument* Parse(const std::string& text) {
    XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    SecurityManager security;
    security.setEntityExpansionLimit(1000);
    parser.setSecurityManager(&security);
    HandlerBase errors;  // throws on fatal errors
    parser.setErrorHandler(&errors);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), u"string");
    parser.parse(source);
    if (parser.getErrorCount() != 0) {
        throw std::runtime_error("the document is not well formed");
    }
    return parser.adoptDocument();
}

class RawXercesSide : public Side {
public:
    RawXercesSide() { XMLPlatformUtils::Initialize(); }
    ~RawXercesSide() override { Release(); }

    void Load(const std::string& text) override {
        Release();
        m_doc = Parse(text);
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
                for (DOMNode* c = node->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
                    pending.push_back(c);
                }
            } else if (node->getNodeType() == DOMNode::TEXT_NODE) {
                characters += XMLString::stringLen(node->getNodeValue());
            }
        }
        return characters == 0 ? 0 : read;
    }

    std::string Save() override {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"LS");
        DOMLSSerializer* serializer = impl->createLSSerializer();
        DOMLSOutput* output = impl->createLSOutput();
        MemBufFormatTarget target(1 << 20);
        output->setEncoding(u"ISO-8859-1");
        output->setByteStream(&target);
        serializer->write(m_doc, output);
        std::string text(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
        output->release();
        serializer->release();
        return text;
    }

private:
    void Release() {
        if (m_doc != nullptr) {
            m_doc->release();
            m_doc = nullptr;
        }
    }

    DOMDocument* m_doc = nullptr;
};

}  // namespace

std::unique_ptr<Side> MakeRawXercesSide() { return std::make_unique<RawXercesSide>(); }

}  // namespace qmxbench
