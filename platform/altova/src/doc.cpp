#include "altova/doc.h"

#include <cstdio>
#include <sstream>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include "altova/text_codec.h"
#include "document_holder.h"
#include "kit_document.h"
#include "member_positions.h"
#include "prescan.h"
#include "xml_writer.h"
#include "wyqfile/atomic_file.h"

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace altova {
namespace {

// Each thread has its own: the owner a thread sets is the one it reads back,
// whatever other threads set meanwhile.
thread_local intptr_t g_context = 0;

// Documents declaring entities are refused before parsing; this bound on
// expansions stays as a second guard.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

class ThrowingErrorHandler : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException& e) override { Fail(e); }
    void fatalError(const xercesc::SAXParseException& e) override { Fail(e); }
    void resetErrors() override {}

private:
    [[noreturn]] static void Fail(const xercesc::SAXParseException& e) {
        std::ostringstream message;
        message << "XML error at line " << e.getLineNumber() << ", column " << e.getColumnNumber()
                << ": " << text::FromUtf16(e.getMessage());
        throw CXmlException(0, message.str());
    }
};

std::shared_ptr<detail::DocumentHolder> Parse(const std::string& text) {
    const detail::PrescanResult scanned = detail::Prescan(text);
    detail::EnsureXerces();
    detail::DocumentParser parser;
    // Without namespaces in the text, names are plain (the kit reads a node
    // without a local name by its name), and parsing stays linear in depth.
    parser.setDoNamespaces(scanned.namespaces);
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    parser.setCreateCommentNodes(true);
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    parser.setSecurityManager(&security);
    ThrowingErrorHandler errors;
    parser.setErrorHandler(&errors);
    // The parser reads the encoding the look over the bytes decided, from
    // after the byte order mark: it neither guesses another from the first
    // bytes nor follows the declaration.
    const std::size_t mark = scanned.encoding.byteOrderMark;
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data() + mark),
                                      text.size() - mark, u"string");
    source.setEncoding(text::ToUtf16(wyq::xmlin::ParserName(scanned.encoding.encoding)).c_str());
    try {
        parser.parse(source);
    } catch (const xercesc::XMLException& e) {
        throw CXmlException(0, "XML error: " + text::FromUtf16(e.getMessage()));
    } catch (const xercesc::DOMException& e) {
        throw CXmlException(0, "XML error: " + text::FromUtf16(e.getMessage()));
    }
    DOMDocument* document = parser.adoptDocument();
    if (document == nullptr || document->getDocumentElement() == nullptr) {
        if (document != nullptr) {
            document->release();
        }
        throw CXmlException(0, "XML error: no root element");
    }
    return detail::DocumentHolder::Adopt(document);
}

}  // namespace

CDoc::CDoc() = default;
CDoc::~CDoc() = default;

void CDoc::DeclareNamespaces(DOMElement*) {}

void CDoc::EnableValidation(bool enable) { m_validation = enable; }

void CDoc::SetEncoding(const std::string& encoding) { m_encoding = encoding; }

void CDoc::SetRootElementName(const std::string& ns, const std::string& name) {
    m_rootNamespace = ns;
    m_rootName = name;
}

DOMNode* CDoc::LoadFromString(const std::string& text) {
    std::shared_ptr<detail::DocumentHolder> holder = Parse(text);
    DOMElement* root = holder->document->getDocumentElement();
    if (m_validation && !m_rootName.empty()) {
        std::u16string name = text::ToUtf16(m_rootName);
        std::u16string ns = text::ToUtf16(m_rootNamespace);
        const XMLCh* uri = root->getNamespaceURI();
        bool sameNs = ns.empty() ? (uri == nullptr || *uri == 0) : (uri != nullptr && ns == uri);
        if (name != detail::LocalName(root) || !sameNs) {
            throw CXmlException(0, messages::kValidationError);
        }
    }
    m_loaded = holder;
    return root;
}

std::string CDoc::SaveToString(CNode& root, bool prettyPrint, bool writeDeclaration) {
    DOMNode* node = root.GetDOMNode();
    if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE) {
        throw CAltovaException(0, messages::kNoNode);
    }
    // The tree is written as it stands, its root under the chosen name (its
    // own, with its own namespace, when none was chosen); the caller's tree
    // is not changed.
    std::u16string ns = m_rootName.empty() ? std::u16string() : text::ToUtf16(m_rootNamespace);
    std::u16string name = text::ToUtf16(m_rootName);
    auto* element = static_cast<DOMElement*>(node);
    DeclareNamespaces(element);
    return detail::WriteXml(element, name, ns, m_encoding, prettyPrint, writeDeclaration);
}

void CDoc::Save(const std::string& path, CNode& root, bool prettyPrint, bool writeDeclaration) {
    std::string text = SaveToString(root, prettyPrint, writeDeclaration);
    std::string why;
    if (!wyq::file::TryWriteReplacing(path, text, {}, &why)) throw CXmlException(0, "Cannot write " + path + ": " + why);
}

void CDoc::SetContext(intptr_t context) { g_context = context; }
intptr_t CDoc::GetContext() { return g_context; }

}  // namespace altova
