// Xerces-C's DOM parser used directly, under the settings the kit loads with
// (altova::CDoc), so that the peers of the benchmarks parse exactly as the kit
// does: no validation, no DTD or schema loaded, no entity resolved outside the
// document, entity expansions bounded, comments kept, and namespace
// processing only for a document that uses namespaces (the kit parses a
// document without any with namespace processing off).
#pragma once

#include <string>

#include <xercesc/dom/DOMDocument.hpp>

namespace qmxbench {

// Whether the kit parses text with namespace processing: a document that
// loads uses namespaces only through a declaration. Decided once per document,
// outside the timed runs.
bool UsesNamespaces(const std::string& text);

// The document parsed from text (the caller releases it), with namespace
// processing as UsesNamespaces gave; throws on text that is not well formed.
xercesc::DOMDocument* ParseAsTheKit(const std::string& text, bool namespaces);

}  // namespace qmxbench
