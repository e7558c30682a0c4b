// A linear look over a document's bytes before Xerces parses it (internal).
#pragma once

#include <string>

#include "document_limits.h"
#include "wyqxmlin/encoding.h"

namespace altova::detail {

struct PrescanResult {
    // The encoding the parser is told, and the byte order mark it skips.
    wyq::xmlin::EncodingDecision encoding;
    // Whether the document uses namespaces (a prefixed name or an xmlns
    // attribute in some tag).
    bool namespaces = false;
};

// Decides the encoding once (XML 1.0 Appendix F: byte order mark, first four
// bytes, declaration), then reads the markup as bytes, which that decision
// makes exact. Throws CXmlException, with the line and column, for a
// document in an encoding outside the accepted ones (UTF-8, US-ASCII,
// ISO-8859-1, Windows-1252), whose DOCTYPE declares anything (entities,
// attribute defaults, elements, notations), or that goes beyond a limit of
// document_limits.h. A bare DOCTYPE, or one whose internal subset holds only
// comments and processing instructions, passes. Other faults are left to the
// parser.
PrescanResult Prescan(const std::string& text);

}  // namespace altova::detail
