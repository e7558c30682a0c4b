// Children that count the steps a walk over them takes: elements and texts of
// an ordinary Xerces-C document whose moves to a sibling are counted, so that a
// test can tell how many nodes an operation visited, with no clock. A reader
// that walks the children once per operation visits a number of nodes that
// grows with their count; one that starts again from the first child at each
// operation visits the square of it.
#pragma once

#include <cstddef>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/dom/impl/DOMElementNSImpl.hpp>
#include <xercesc/dom/impl/DOMTextImpl.hpp>

namespace suite::test {

// Moves to a sibling made from a counted node, since the last Reset.
class SiblingSteps {
 public:
  static std::size_t Count() { return Steps(); }
  static void Reset() { Steps() = 0; }
  static void Step() { ++Steps(); }

 private:
  static std::size_t& Steps() {
    static std::size_t steps = 0;
    return steps;
  }
};

// The Xerces-C node implementation N, its moves to a sibling counted. It adds
// no data, so a document allocates it as it does N.
template <class N>
class Counted : public N {
 public:
  using N::N;
  xercesc::DOMNode* getNextSibling() const override {
    SiblingSteps::Step();
    return N::getNextSibling();
  }
  xercesc::DOMNode* getPreviousSibling() const override {
    SiblingSteps::Step();
    return N::getPreviousSibling();
  }
};

// Appends count elements of that name (in no namespace) under parent, each
// after a text of blanks as an indented document has them, then the blanks
// before the parent's end tag.
inline void AppendIndentedChildren(xercesc::DOMNode* parent, const char16_t* name, int count) {
  xercesc::DOMDocument* document = parent->getOwnerDocument();
  auto blanks = [document] { return new (document) Counted<xercesc::DOMTextImpl>(document, u"\n    "); };
  for (int i = 0; i < count; ++i) {
    parent->appendChild(blanks());
    parent->appendChild(new (document) Counted<xercesc::DOMElementNSImpl>(document, nullptr, name));
  }
  parent->appendChild(blanks());
}

}  // namespace suite::test
