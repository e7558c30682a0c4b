// Writes a DOM tree as XML text in one encoding (internal).
#pragma once

#include <string>

#include <xercesc/dom/DOMElement.hpp>

namespace altova::detail {

// The root is written under rootName (a local name) in rootNamespace, whatever
// its own name; with an empty rootName, under its own name and namespace.
// encoding: "ISO-8859-1" (characters beyond Latin-1 as character references;
// beyond ASCII without the declaration) or "UTF-8". What the loader would
// refuse or read back otherwise throws CXmlException "Cannot save the
// document: ...": a root name that is no XML name without a prefix, a root
// namespace that cannot be the default one, a document beyond the
// loader's limits, a processing
// instruction named xml or with data it cannot hold as it stands, a name or
// processing instruction with a character the encoding lacks, a text with
// a surrogate outside a pair, U+FFFE or U+FFFF. Control characters are
// written as spaces, and in a comment whatever cannot be written as "?",
// each text with one warning. Attributes in a namespace are written with a
// prefix that names it on their element (ns1, ns2... when theirs cannot).
std::string WriteXml(const xercesc::DOMElement* root, const std::u16string& rootName,
                     const std::u16string& rootNamespace, const std::string& encoding,
                     bool prettyPrint, bool writeDeclaration);

}  // namespace altova::detail
