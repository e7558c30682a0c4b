/*
 * Turns XML text held in memory into a DOM tree that the caller owns, using a parser that is
 * configured, run once and discarded within each call. Whether that parser handles namespaces is
 * settled beforehand by a text search, whose answer comes in as a flag.
 */
#include "xerces_parse.h"

#include <stdexcept>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace qmxbench {

// A plain substring search: xmlns inside a comment or text content also gives true.
bool UsesNamespaces(const std::string& text) { return text.find("xmlns") != std::string::npos; }

xercesc::DOMDocument* ParseAsTheKit(const std::string& text, bool namespaces) {
    xercesc::XercesDOMParser parser;
    parser.setDoNamespaces(namespaces);
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    parser.setCreateCommentNodes(true);
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(1000);
    parser.setSecurityManager(&security);
    xercesc::HandlerBase errors;  // throws on fatal errors
    parser.setErrorHandler(&errors);
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), u"string");
    parser.parse(source);
    if (parser.getErrorCount() != 0) {
        throw std::runtime_error("the document is not well formed");
    }
    // The parser's destructor would free the document; adopting it lets the tree outlive this
    // call.
    return parser.adoptDocument();
}

}  // namespace qmxbench
