// Two loaded documents compared through the DOM itself: what a reader finds
// in the saved document against what it found in the document that was
// saved. Comments and instructions are not data; blanks between the elements
// of element-only content are indentation.
#pragma once

#include <string>

#include <xercesc/dom/DOMNode.hpp>

namespace fuzz::qmx {

// The first difference between the two trees under these elements (their own
// names aside: the saved root takes the document's root name), "" when none.
std::string DifferenceBetween(const xercesc::DOMNode* first, const xercesc::DOMNode* second);

// Whether a name (of an element, an attribute, an instruction's target) or an
// instruction's text in the tree holds a character above `limit`: what a
// writer in an encoding that stops at `limit` cannot carry.
bool MarkupBeyond(const xercesc::DOMNode* node, char32_t limit);

}  // namespace fuzz::qmx
