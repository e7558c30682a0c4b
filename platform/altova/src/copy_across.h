// Copies of nodes into another document, made as Xerces-C's importNode makes
// them but reading the originals' texts as readers do (character_data.h):
// other threads may be reading the document copied from meanwhile, and
// importNode would store into its texts (internal).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace altova::detail {

// Gives to the attributes of source (in another document than doc) copies
// made in doc, as importNode does: the attributes specified (not defaulted),
// their texts, the identifier attributes kept as such.
void CopyAttributes(xercesc::DOMDocument* doc, const xercesc::DOMElement* source, xercesc::DOMElement* target);

// Copies the children of source (another document) under target, walking
// with an explicit stack so that deep subtrees cannot exhaust the call stack;
// gives the number of nodes copied, and each original with its copy when
// asked.
std::size_t CopyChildren(xercesc::DOMDocument* doc, const xercesc::DOMNode* source, xercesc::DOMNode* target,
                         std::vector<std::pair<const xercesc::DOMNode*, xercesc::DOMNode*>>* copies);

}  // namespace altova::detail
