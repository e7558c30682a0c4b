// The DOM documents the kit makes and loads (internal): Xerces-C's own, with
// every rename counted among the changes to the document.
//
// Xerces counts the changes that add, remove or move a node (the count the
// kit's remembered positions are checked against), but renames an element in
// place without counting it, though a rename takes it out of one member and
// puts it into another. Every other change made through the DOM either is
// counted (insertions, removals, texts split, joined or replaced, attributes
// added) or moves nothing between members (a text's or an attribute's value,
// an attribute removed or renamed, a prefix, user data).
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

namespace altova::detail {

// A new empty document (no document element), counting its renames.
xercesc::DOMDocument* NewDocument();

// Xerces's parser, building such a document; its settings are the caller's.
class DocumentParser : public xercesc::XercesDOMParser {
public:
    DocumentParser() = default;

protected:
    void startDocument() override;
};

}  // namespace altova::detail
