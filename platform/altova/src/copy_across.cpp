#include "copy_across.h"

#include <string>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMComment.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "character_data.h"

using xercesc::DOMAttr;
using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace altova::detail {
namespace {

// The text of a character data, ended by a zero for the DOM's calls.
std::u16string Terminated(const DOMNode* node) { return std::u16string(CharacterData(node)); }

// A copy of a node that is neither an element nor an attribute.
DOMNode* CopyLeaf(DOMDocument* doc, const DOMNode* leaf) {
    switch (leaf->getNodeType()) {
        case DOMNode::TEXT_NODE:
            return doc->createTextNode(Terminated(leaf).c_str());
        case DOMNode::CDATA_SECTION_NODE:
            return doc->createCDATASection(Terminated(leaf).c_str());
        case DOMNode::COMMENT_NODE:
            return doc->createComment(Terminated(leaf).c_str());
        case DOMNode::PROCESSING_INSTRUCTION_NODE:
            return doc->createProcessingInstruction(leaf->getNodeName(), Terminated(leaf).c_str());
        default:
            // an entity reference: its content comes from doc's own declarations
            return doc->importNode(leaf, true);
    }
}

DOMAttr* CopyAttribute(DOMDocument* doc, const DOMAttr* source) {
    DOMAttr* copy = source->getLocalName() == nullptr
                        ? doc->createAttribute(source->getNodeName())
                        : doc->createAttributeNS(source->getNamespaceURI(), source->getNodeName());
    for (const DOMNode* child = source->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        copy->appendChild(CopyLeaf(doc, child));
    }
    return copy;
}

// A copy of element without its children, as importNode makes it.
DOMElement* CopyElement(DOMDocument* doc, const DOMElement* element) {
    DOMElement* copy = element->getLocalName() == nullptr
                           ? doc->createElement(element->getNodeName())
                           : doc->createElementNS(element->getNamespaceURI(), element->getNodeName());
    CopyAttributes(doc, element, copy);
    return copy;
}

}  // namespace

void CopyAttributes(DOMDocument* doc, const DOMElement* source, DOMElement* target) {
    xercesc::DOMNamedNodeMap* attributes = source->getAttributes();
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
        const auto* attr = static_cast<const DOMAttr*>(attributes->item(i));
        if (!attr->getSpecified()) {
            continue;  // a default of the document's type, which doc's own gives or not
        }
        DOMAttr* copy = CopyAttribute(doc, attr);
        // An attribute of a document read without namespaces has no local
        // name: placed by namespace, each would replace the one before.
        if (copy->getLocalName() == nullptr) {
            target->setAttributeNode(copy);
        } else {
            target->setAttributeNodeNS(copy);
        }
        if (attr->isId()) {
            target->setIdAttributeNode(copy, true);
        }
    }
}

std::size_t CopyChildren(DOMDocument* doc, const DOMNode* source, DOMNode* target,
                         std::vector<std::pair<const DOMNode*, DOMNode*>>* copies) {
    std::size_t copied = 0;
    std::vector<std::pair<const DOMNode*, DOMNode*>> pending;  // next child to copy, its new parent
    pending.emplace_back(source->getFirstChild(), target);
    while (!pending.empty()) {
        const DOMNode* current = pending.back().first;
        DOMNode* parent = pending.back().second;
        if (current == nullptr) {
            pending.pop_back();
            continue;
        }
        pending.back().first = current->getNextSibling();
        const bool element = current->getNodeType() == DOMNode::ELEMENT_NODE;
        // an element is copied with its attributes only; its children follow
        DOMNode* copy = element ? CopyElement(doc, static_cast<const DOMElement*>(current)) : CopyLeaf(doc, current);
        parent->appendChild(copy);
        ++copied;
        if (copies != nullptr) {
            copies->emplace_back(current, copy);
        }
        if (element && current->hasChildNodes()) {
            pending.emplace_back(current->getFirstChild(), copy);
        }
    }
    return copied;
}

}  // namespace altova::detail
