/*
 * Walks two element trees in step and words the first difference as a path and a reason;
 * separately, searches one tree for markup above a character limit. Each element is reduced to its
 * attributes, its joined text and its child elements, so the way a parser splits text into nodes
 * has no effect. Compare checks an element's own data first, then pairs the children by position
 * and recurses into them. Nothing is kept between calls.
 */
#include "qmx_roundtrip/dom_compare.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <map>
#include <vector>

namespace fuzz::qmx {

namespace {

using xercesc::DOMNode;

// A null string counts as empty, so an element with no namespace equals one whose namespace URI is
// empty.
std::u16string Of(const XMLCh* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

std::string Shown(const std::u16string& text) {
  std::string shown;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) shown += static_cast<char>(c);
    else shown += "\\u" + std::to_string(static_cast<unsigned>(c));
  }
  return shown;
}

bool Blank(const std::u16string& text) {
  for (const char16_t c : text)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
  return true;
}

// Keyed by name, so the order in which the attributes were written does not count.
std::map<std::u16string, std::u16string> Attributes(const DOMNode* element) {
  std::map<std::u16string, std::u16string> all;
  const xercesc::DOMNamedNodeMap* map = element->getAttributes();
  for (XMLSize_t i = 0; map != nullptr && i < map->getLength(); ++i) {
    const DOMNode* a = map->item(i);
    all[Of(a->getNodeName())] = Of(a->getNodeValue());
  }
  return all;
}

struct Content {
  std::u16string text;
  std::vector<const DOMNode*> elements;
};

// Text and CDATA runs are joined in document order: the text a followed by a CDATA section holding
// b equals the plain text ab.
Content ContentOf(const DOMNode* element) {
  Content content;
  for (const DOMNode* c = element->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
    switch (c->getNodeType()) {
      case DOMNode::TEXT_NODE:
      case DOMNode::CDATA_SECTION_NODE: content.text += Of(c->getNodeValue()); break;
      case DOMNode::ELEMENT_NODE: content.elements.push_back(c); break;
      default: break;
    }
  }
  return content;
}

std::string Compare(const DOMNode* a, const DOMNode* b, const std::string& path) {
  if (Attributes(a) != Attributes(b)) return path + ": the attributes differ";
  const Content ca = ContentOf(a);
  const Content cb = ContentOf(b);
  if (ca.elements.size() != cb.elements.size()) return path + ": another number of child elements";
  // Blanks are overlooked only beside child elements and when both sides are blank. In a leaf they
  // are the value, so two spaces that became one are a difference.
  const bool indentation = !ca.elements.empty() && Blank(ca.text) && Blank(cb.text);
  if (!indentation && ca.text != cb.text) {
    return path + ": the text \"" + Shown(ca.text) + "\" became \"" + Shown(cb.text) + "\"";
  }
  for (size_t i = 0; i < ca.elements.size(); ++i) {
    const std::u16string name = Of(ca.elements[i]->getNodeName());
    if (name != Of(cb.elements[i]->getNodeName())) return path + ": child " + std::to_string(i) + " renamed";
    if (Of(ca.elements[i]->getNamespaceURI()) != Of(cb.elements[i]->getNamespaceURI())) {
      return path + ": child " + std::to_string(i) + " in another namespace";
    }
    const std::string difference = Compare(ca.elements[i], cb.elements[i], path + "/" + Shown(name));
    if (!difference.empty()) return difference;
  }
  return {};
}

bool Beyond(const XMLCh* text, char32_t limit) {
  for (const XMLCh* c = text; c != nullptr && *c != 0; ++c)
    if (static_cast<char32_t>(*c) > limit) return true;  // a surrogate is above any single-byte limit
  return false;
}

}  // namespace

std::string DifferenceBetween(const DOMNode* first, const DOMNode* second) { return Compare(first, second, ""); }

// Attribute values and element texts are not examined: a writer can give their characters as
// numeric references, which XML does not recognise in names or instructions.
bool MarkupBeyond(const DOMNode* node, char32_t limit) {
  switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
      if (Beyond(node->getNodeName(), limit)) return true;
      const xercesc::DOMNamedNodeMap* map = node->getAttributes();
      for (XMLSize_t i = 0; map != nullptr && i < map->getLength(); ++i)
        if (Beyond(map->item(i)->getNodeName(), limit)) return true;
      break;
    }
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
      if (Beyond(node->getNodeName(), limit) || Beyond(node->getNodeValue(), limit)) return true;
      break;
    default: break;
  }
  for (const DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
    if (MarkupBeyond(c, limit)) return true;
  return false;
}

}  // namespace fuzz::qmx
