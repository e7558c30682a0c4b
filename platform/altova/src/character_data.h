// The texts of a document read in place, by several threads at once (internal).
//
// Xerces-C stores the terminating zero of a text's buffer each time it gives
// the text (getNodeValue, getData: DOMBuffer::getRawBuffer), so two threads
// reading one text both write it. The kit makes that store with a lock of the
// node's (one of a few, chosen by its address) and reads the characters before
// it afterwards without the lock: no reader writes them.
#pragma once

#include <string>
#include <string_view>

#include <xercesc/dom/DOMNode.hpp>

namespace altova::detail {

// The characters of a text, CDATA section, comment or processing instruction
// (its data), valid while nothing changes the node.
std::u16string_view CharacterData(const xercesc::DOMNode* node);

// The value of an attribute as Xerces-C gives it (its texts, and those of the
// entity references among its children), without the copy Xerces-C makes into
// the document's string pool when it has several: a view of the only text in
// place, or of several gathered in gathered.
std::u16string_view AttributeValue(const xercesc::DOMNode* attribute, std::u16string& gathered);

}  // namespace altova::detail
