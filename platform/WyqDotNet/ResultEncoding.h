// What a transformation's result tree must be before it is written in the
// encoding its stylesheet asks for, so that what is written is the result.
#pragma once

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

#include <string>

namespace wyqdotnet {

// Readies the result for writing. Characters the output encoding lacks are
// written as character references where XML has them (texts and attribute
// values); in a CDATA section they are written the same way between two
// sections; in a comment they become "?" (one WARN per comment on
// "tessaly.qmx.transform"). Anywhere else (a name, a processing instruction,
// the DOCTYPE, a text written without escaping, the text output method) the
// result cannot be written: the reason is returned, in Windows-1252.
// An output encoding other than UTF-8, US-ASCII, ISO-8859-1 and Windows-1252
// is refused too. "" when the result can be written.
std::string ReadyForOutput(xmlDocPtr result, xsltStylesheetPtr style);

}  // namespace wyqdotnet
