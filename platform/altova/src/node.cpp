#include "altova/node.h"

#include <vector>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLString.hpp>

#include "altova/text_codec.h"
#include "document_holder.h"

using xercesc::DOMAttr;
using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace altova {
namespace detail {

namespace {
const XMLCh kPlaceholderName[] = u"node";
}  // namespace

std::u16string Wide(const std::string& bytes) { return text::ToUtf16(bytes); }

const XMLCh* NamespaceOrNull(const std::u16string& ns) { return ns.empty() ? nullptr : ns.c_str(); }

const XMLCh* LocalName(const DOMNode* node) {
    const XMLCh* local = node->getLocalName();
    return local != nullptr ? local : node->getNodeName();
}

}  // namespace detail

namespace {

using detail::LocalName;
using detail::NamespaceOrNull;
using detail::Wide;

[[noreturn]] void NoNode() { throw CAltovaException(0, messages::kNoNode); }
[[noreturn]] void NoOccurrence() { throw CAltovaException(0, messages::kNoOccurrence); }

// DOM failures reach callers as kit exceptions.
template <class F>
auto Guarded(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const xercesc::DOMException& e) {
        throw CAltovaException(0, text::FromUtf16(e.getMessage()));
    }
}

// Whether the DOM's null-terminated units spell text exactly. Compares as it
// goes (most siblings differ at the first unit), never measuring the units first.
bool SameText(const XMLCh* units, const std::u16string& text) {
    if (units == nullptr) {
        return text.empty();
    }
    const char16_t* wanted = text.c_str();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (units[i] != wanted[i] || units[i] == 0) {
            return false;
        }
    }
    return units[size] == 0;
}

bool SameNamespace(const DOMNode* node, const std::u16string& ns) {
    const XMLCh* uri = node->getNamespaceURI();
    return ns.empty() ? (uri == nullptr || *uri == 0) : SameText(uri, ns);
}

bool Matches(const DOMNode* node, int kind, const std::u16string& ns, const std::u16string& name) {
    switch (node->getNodeType()) {
        case DOMNode::ELEMENT_NODE:
            return kind == CNode::Element && SameText(LocalName(node), name) &&
                   SameNamespace(node, ns);
        case DOMNode::TEXT_NODE:
            return kind == CNode::Text;
        case DOMNode::CDATA_SECTION_NODE:
            return kind == CNode::CData;
        case DOMNode::PROCESSING_INSTRUCTION_NODE:
            return kind == CNode::ProcessingInstruction &&
                   (name.empty() || SameText(node->getNodeName(), name));
        default:
            return false;
    }
}

DOMElement* AsElement(DOMNode* node) {
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE
               ? static_cast<DOMElement*>(node)
               : nullptr;
}

DOMAttr* FindAttribute(DOMNode* owner, const std::u16string& ns, const std::u16string& name) {
    DOMElement* element = AsElement(owner);
    if (element == nullptr) {
        return nullptr;
    }
    if (ns.empty()) {
        // An attribute in no namespace carries no prefix, so its name is the
        // one looked for: Xerces finds it by a binary search on the names
        // (the search by namespace is a linear one). Only an attribute that a
        // program gave a namespace without a prefix can share that name.
        DOMAttr* attr = element->getAttributeNode(name.c_str());
        if (attr == nullptr || SameNamespace(attr, ns)) {
            return attr;
        }
    }
    return element->getAttributeNodeNS(NamespaceOrNull(ns), name.c_str());
}

// The children of that kind and name, in document order.
std::vector<DOMNode*> Children(DOMNode* owner, int kind, const std::u16string& ns,
                               const std::u16string& name) {
    std::vector<DOMNode*> found;
    if (kind == CNode::Attribute) {
        if (DOMAttr* attr = FindAttribute(owner, ns, name)) {
            found.push_back(attr);
        }
        return found;
    }
    for (DOMNode* child = owner->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (Matches(child, kind, ns, name)) {
            found.push_back(child);
        }
    }
    return found;
}

DOMNode* ChildAt(DOMNode* owner, int kind, const std::u16string& ns, const std::u16string& name,
                 int index) {
    if (index < 0) {
        return nullptr;
    }
    if (kind == CNode::Attribute) {
        return index == 0 ? FindAttribute(owner, ns, name) : nullptr;
    }
    for (DOMNode* child = owner->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (Matches(child, kind, ns, name) && index-- == 0) {
            return child;
        }
    }
    return nullptr;
}

DOMDocument* OwnerDocument(DOMNode* node) {
    return node->getNodeType() == DOMNode::DOCUMENT_NODE ? static_cast<DOMDocument*>(node)
                                                         : node->getOwnerDocument();
}

DOMNode* NextMatch(DOMNode* node, int kind, const std::u16string& ns, const std::u16string& name) {
    for (DOMNode* next = node->getNextSibling(); next != nullptr; next = next->getNextSibling()) {
        if (Matches(next, kind, ns, name)) {
            return next;
        }
    }
    return nullptr;
}

// The child of that kind and name nearest to node on either side, looked for
// on both sides at once, so that only the shorter gap is walked; `after` says
// on which side it lies. Null when node is the only one.
DOMNode* NearestMatch(DOMNode* node, int kind, const std::u16string& ns, const std::u16string& name,
                      bool& after) {
    DOMNode* next = node->getNextSibling();
    DOMNode* previous = node->getPreviousSibling();
    while (next != nullptr || previous != nullptr) {
        if (next != nullptr) {
            if (Matches(next, kind, ns, name)) {
                after = true;
                return next;
            }
            next = next->getNextSibling();
        }
        if (previous != nullptr) {
            if (Matches(previous, kind, ns, name)) {
                after = false;
                return previous;
            }
            previous = previous->getPreviousSibling();
        }
    }
    return nullptr;
}

// The index-th child of that kind and name. Reads in order cost one step
// each: the search starts from the position remembered for that member of
// that parent (forwards, or backwards when that is shorter) while the
// document's structure is unchanged.
DOMNode* FindChild(detail::DocumentHolder* holder, DOMNode* owner, int kind,
                   const std::u16string& ns, const std::u16string& name, int index) {
    if (index < 0) {
        return nullptr;
    }
    if (kind == CNode::Attribute) {
        if (index != 0) {
            return nullptr;
        }
        if (holder == nullptr || !ns.empty()) {
            return FindAttribute(owner, ns, name);
        }
        detail::DocumentHolder::AttributeSeen& seen = holder->lastAttribute;
        if (seen.owner == owner && seen.name == name && seen.attr->getOwnerElement() == owner &&
            SameText(seen.attr->getNodeName(), name) && SameNamespace(seen.attr, ns)) {
            return seen.attr;
        }
        DOMAttr* attr = FindAttribute(owner, ns, name);
        if (attr != nullptr) {
            seen.owner = owner;
            seen.name.assign(name);
            seen.attr = attr;
        }
        return attr;
    }
    if (holder == nullptr || OwnerDocument(owner) != holder->document) {
        return ChildAt(owner, kind, ns, name, index);
    }
    DOMNode* node = nullptr;
    int at = 0;
    if (const detail::ChildPosition* known = holder->Remembered(owner, kind, ns, name, index)) {
        if (known->node == nullptr) {
            return nullptr;  // the member has no occurrence at all
        }
        if (known->index <= index) {
            node = known->node;
            at = known->index;
        } else if (index > known->index - index) {
            node = known->node;
            for (at = known->index; at > index;) {
                node = node->getPreviousSibling();
                if (Matches(node, kind, ns, name)) {
                    --at;
                }
            }
            holder->Remember(owner, kind, ns, name, index, node);
            return node;
        }
    }
    if (node == nullptr) {
        node = owner->getFirstChild();
        while (node != nullptr && !Matches(node, kind, ns, name)) {
            node = node->getNextSibling();
        }
        if (node == nullptr) {
            holder->Remember(owner, kind, ns, name, 0, nullptr);
            return nullptr;
        }
    }
    for (; at < index; ++at) {
        node = NextMatch(node, kind, ns, name);
        if (node == nullptr) {
            return nullptr;
        }
    }
    holder->Remember(owner, kind, ns, name, index, node);
    return node;
}

int CountChildren(DOMNode* owner, int kind, const std::u16string& ns, const std::u16string& name) {
    if (kind == CNode::Attribute) {
        return FindAttribute(owner, ns, name) != nullptr ? 1 : 0;
    }
    int count = 0;
    for (DOMNode* child = owner->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (Matches(child, kind, ns, name)) {
            ++count;
        }
    }
    return count;
}

// A new node of that kind, name and text in the document of owner.
DOMNode* MakeNode(DOMNode* owner, int kind, const std::u16string& ns, const std::u16string& name,
                  const std::u16string& value) {
    DOMDocument* doc = OwnerDocument(owner);
    switch (kind) {
        case CNode::Element: {
            DOMElement* element = doc->createElementNS(NamespaceOrNull(ns), name.c_str());
            if (!value.empty()) {
                element->appendChild(doc->createTextNode(value.c_str()));
            }
            return element;
        }
        case CNode::Attribute: {
            DOMAttr* attr = doc->createAttributeNS(NamespaceOrNull(ns), name.c_str());
            attr->setValue(value.c_str());
            return attr;
        }
        case CNode::Text:
            return doc->createTextNode(value.c_str());
        case CNode::CData:
            return doc->createCDATASection(value.c_str());
        case CNode::ProcessingInstruction:
            return doc->createProcessingInstruction(name.c_str(), value.c_str());
        default:
            throw CAltovaException(0, messages::kTypesIncompatible);
    }
}

void SetText(DOMNode* node, const std::u16string& value) {
    switch (node->getNodeType()) {
        case DOMNode::ELEMENT_NODE:
            node->setTextContent(value.c_str());
            break;
        default:
            node->setNodeValue(value.c_str());
            break;
    }
}

// Copies the children of source (another document) under target, walking
// with an explicit stack so that deep subtrees cannot exhaust the call stack;
// gives the number of nodes copied.
std::size_t ImportChildren(DOMDocument* doc, const DOMNode* source, DOMNode* target) {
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
        bool element = current->getNodeType() == DOMNode::ELEMENT_NODE;
        // an element is imported with its attributes only; its children follow
        DOMNode* copy = doc->importNode(current, !element);
        parent->appendChild(copy);
        ++copied;
        if (element && current->hasChildNodes()) {
            pending.emplace_back(current->getFirstChild(), copy);
        }
    }
    return copied;
}

bool IsAncestorOrSelf(const DOMNode* candidate, const DOMNode* node) {
    if (candidate == node) {
        return true;
    }
    if (!candidate->hasChildNodes()) {
        return false;  // a leaf has no descendants: no walk up a deep tree
    }
    for (const DOMNode* n = node; n != nullptr; n = n->getParentNode()) {
        if (n == candidate) {
            return true;
        }
    }
    return false;
}

}  // namespace

CNode::CNode() : m_cell(std::make_shared<detail::NodeCell>()) {
    m_cell->holder = detail::DocumentHolder::Scratch();
    m_cell->node = m_cell->holder->document->createElementNS(nullptr, detail::kPlaceholderName);
    m_cell->unplaced = true;
}

CNode::CNode(DOMNode* node) : m_cell(std::make_shared<detail::NodeCell>()) {
    m_cell->node = node;
    m_cell->holder = detail::HolderOf(node);
}

CNode::CNode(const CNode& other) = default;

CNode& CNode::operator=(const CNode& other) {
    m_cell = other.m_cell;
    return *this;
}

CNode::~CNode() = default;

CAnyTypeNode::~CAnyTypeNode() = default;

DOMNode* CNode::GetDOMNode() const { return m_cell->node; }

void CNode::InternalAttach(DOMNode* node, const CNode& sameDocument) {
    m_cell->node = node;
    m_cell->holder = node == nullptr ? nullptr : sameDocument.m_cell->holder;
    m_cell->unplaced = false;
}

DOMNode* CNode::RequireNode() const {
    if (m_cell->node == nullptr) {
        NoNode();
    }
    return m_cell->node;
}

DOMElement* CNode::RequireElement() const {
    DOMElement* element = AsElement(RequireNode());
    if (element == nullptr) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    return element;
}

int CNode::ChildCountInternal(int kind, const std::string& ns, const std::string& name) const {
    return CountChildren(RequireNode(), kind, Wide(ns), Wide(name));
}

bool CNode::InternalHasChild(int kind, const std::string& ns, const std::string& name) const {
    return InternalGetFirstChild(kind, ns, name) != nullptr;
}

DOMNode* CNode::InternalGetAt(int kind, const std::string& ns, const std::string& name,
                              int index) const {
    return InternalGetAt(kind, Wide(ns), Wide(name), index);
}

DOMNode* CNode::InternalGetFirstChild(int kind, const std::string& ns,
                                      const std::string& name) const {
    return InternalGetFirstChild(kind, Wide(ns), Wide(name));
}

DOMNode* CNode::InternalGetNextChild(int kind, const std::string& ns, const std::string& name,
                                     DOMNode* current) const {
    return InternalGetNextChild(kind, Wide(ns), Wide(name), current);
}

int CNode::ChildCountInternal(int kind, const std::u16string& ns,
                              const std::u16string& name) const {
    return CountChildren(RequireNode(), kind, ns, name);
}

bool CNode::InternalHasChild(int kind, const std::u16string& ns, const std::u16string& name) const {
    return InternalGetFirstChild(kind, ns, name) != nullptr;
}

DOMNode* CNode::InternalGetAt(int kind, const std::u16string& ns, const std::u16string& name,
                              int index) const {
    DOMNode* node = FindChild(m_cell->holder.get(), RequireNode(), kind, ns, name, index);
    if (node == nullptr) {
        NoOccurrence();
    }
    return node;
}

DOMNode* CNode::InternalGetFirstChild(int kind, const std::u16string& ns,
                                      const std::u16string& name) const {
    return FindChild(m_cell->holder.get(), RequireNode(), kind, ns, name, 0);
}

DOMNode* CNode::InternalGetNextChild(int kind, const std::u16string& ns,
                                     const std::u16string& name, DOMNode* current) const {
    RequireNode();
    if (current == nullptr) {
        NoNode();
    }
    return kind == Attribute ? nullptr : NextMatch(current, kind, ns, name);
}

std::string CNode::GetNodeTextValue(DOMNode* node) {
    if (node == nullptr) {
        NoNode();
    }
    short nodeType = node->getNodeType();
    if (nodeType == DOMNode::ATTRIBUTE_NODE) {
        // The usual attribute holds one text node: read it in place (the
        // attribute's own getValue finds it through a dynamic_cast).
        DOMNode* first = node->getFirstChild();
        if (first == nullptr) {
            return std::string();
        }
        if (first->getNextSibling() == nullptr && first->getNodeType() == DOMNode::TEXT_NODE) {
            return text::FromUtf16(first->getNodeValue());
        }
    }
    if (nodeType != DOMNode::ELEMENT_NODE) {
        return text::FromUtf16(node->getNodeValue());
    }
    // The text descendants in document order, read in place (getTextContent
    // would allocate a copy from the document's heap on every call).
    DOMNode* first = node->getFirstChild();
    if (first != nullptr && first->getNextSibling() == nullptr &&
        (first->getNodeType() == DOMNode::TEXT_NODE ||
         first->getNodeType() == DOMNode::CDATA_SECTION_NODE)) {
        return text::FromUtf16(first->getNodeValue());  // the usual simple element
    }
    std::string value;
    std::vector<DOMNode*> pending;
    for (DOMNode* c = node->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
        pending.push_back(c);
    }
    while (!pending.empty()) {
        DOMNode* current = pending.back();
        pending.pop_back();
        short type = current->getNodeType();
        if (type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE) {
            value += text::FromUtf16(current->getNodeValue());
        } else if (type == DOMNode::ELEMENT_NODE) {
            for (DOMNode* c = current->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
                pending.push_back(c);
            }
        }
    }
    return value;
}

void CNode::InternalAppend(int kind, const std::string& ns, const std::string& name,
                           const std::string& value) {
    DOMNode* owner = RequireNode();
    Guarded([&] {
        std::u16string wideNs = Wide(ns);
        std::u16string wideName = Wide(name);
        std::u16string wideValue = Wide(value);
        if (kind == Attribute) {
            RequireElement()->setAttributeNS(NamespaceOrNull(wideNs), wideName.c_str(),
                                             wideValue.c_str());
            return;
        }
        owner->appendChild(MakeNode(owner, kind, wideNs, wideName, wideValue));
    });
}

void CNode::InternalInsertAt(int kind, const std::string& ns, const std::string& name, int index,
                             const std::string& value) {
    DOMNode* owner = RequireNode();
    if (kind == Attribute) {
        InternalAppend(kind, ns, name, value);
        return;
    }
    Guarded([&] {
        std::u16string wideNs = Wide(ns);
        std::u16string wideName = Wide(name);
        std::vector<DOMNode*> siblings = Children(owner, kind, wideNs, wideName);
        if (index < 0 || index > static_cast<int>(siblings.size())) {
            NoOccurrence();
        }
        DOMNode* fresh = MakeNode(owner, kind, wideNs, wideName, Wide(value));
        if (index == static_cast<int>(siblings.size())) {
            owner->appendChild(fresh);
        } else {
            owner->insertBefore(fresh, siblings[static_cast<std::size_t>(index)]);
        }
    });
}

void CNode::InternalReplaceAt(int kind, const std::string& ns, const std::string& name, int index,
                              const std::string& value) {
    DOMNode* node = InternalGetAt(kind, ns, name, index);
    Guarded([&] { SetText(node, Wide(value)); });
}

void CNode::InternalRemoveAt(int kind, const std::string& ns, const std::string& name, int index) {
    DOMNode* owner = RequireNode();
    const std::u16string wideNs = Wide(ns);
    const std::u16string wideName = Wide(name);
    detail::DocumentHolder* holder = m_cell->holder.get();
    DOMNode* node = FindChild(holder, owner, kind, wideNs, wideName, index);
    if (node == nullptr) {
        return;
    }
    if (kind == Attribute) {
        Guarded([&] { RequireElement()->removeAttributeNode(static_cast<DOMAttr*>(node)); });
        return;
    }
    // The occurrence nearest to the removed one is remembered in its new
    // position: removing occurrences one after the other, from the first,
    // from the last or at one place, then walks each child a bounded number
    // of times, whatever lies between the occurrences (the blanks of an
    // indented document, which the removals leave behind).
    bool after = false;
    DOMNode* nearest = NearestMatch(node, kind, wideNs, wideName, after);
    Guarded([&] { owner->removeChild(node); });
    if (holder != nullptr && OwnerDocument(owner) == holder->document) {
        holder->Remembered(owner, kind, wideNs, wideName, index);
        if (nearest == nullptr) {
            holder->Remember(owner, kind, wideNs, wideName, 0, nullptr);  // none left
        } else {
            holder->Remember(owner, kind, wideNs, wideName, after ? index : index - 1, nearest);
        }
    }
}

DOMNode* CNode::InternalCreate(int kind, const std::string& ns, const std::string& name,
                               const std::string& value) {
    DOMNode* owner = RequireNode();
    return Guarded([&] { return MakeNode(owner, kind, Wide(ns), Wide(name), Wide(value)); });
}

// Makes the child's node an element of that name in this node's document,
// ready to be inserted, and re-points the child's wrappers at it. A node of
// this document with the right name is used as it stands (inserting it moves
// it); otherwise a new element takes over the attributes and children: moved
// within one document, copied from another.
DOMElement* CNode::Place(const std::string& ns, const std::string& name, CNode& child) {
    DOMNode* owner = RequireNode();
    DOMElement* source = child.RequireElement();
    if (IsAncestorOrSelf(source, owner)) {
        throw CAltovaException(0, "A node cannot be placed under itself");
    }
    std::u16string wideNs = Wide(ns);
    std::u16string wideName = Wide(name);
    DOMDocument* doc = OwnerDocument(owner);
    bool sameDocument = source->getOwnerDocument() == doc;
    if (sameDocument && wideName == LocalName(source) && SameNamespace(source, wideNs)) {
        child.m_cell->unplaced = false;
        return source;
    }
    return Guarded([&] {
        DOMElement* fresh = doc->createElementNS(NamespaceOrNull(wideNs), wideName.c_str());
        xercesc::DOMNamedNodeMap* attributes = source->getAttributes();
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            DOMNode* attr = attributes->item(i);
            auto* copy = static_cast<DOMAttr*>(sameDocument ? attr->cloneNode(true) : doc->importNode(attr, true));
            // An attribute of a document read without namespaces has no local
            // name: placed by namespace, each would replace the one before.
            if (copy->getLocalName() == nullptr) {
                fresh->setAttributeNode(copy);
            } else {
                fresh->setAttributeNodeNS(copy);
            }
        }
        if (sameDocument) {
            while (DOMNode* first = source->getFirstChild()) {
                fresh->appendChild(first);
            }
            if (DOMNode* parent = source->getParentNode()) {
                parent->removeChild(source);
            }
            if (m_cell->holder != nullptr) {
                m_cell->holder->Discarded(1 + attributes->getLength());  // the emptied original
            }
        } else {
            const std::size_t copied =
                1 + attributes->getLength() + ImportChildren(doc, source, fresh);
            // an original left out of any tree is garbage of its scratch document
            if (child.m_cell->holder != nullptr && source->getParentNode() == nullptr) {
                child.m_cell->holder->Discarded(copied);
            }
        }
        child.m_cell->node = fresh;
        child.m_cell->holder = m_cell->holder;
        child.m_cell->unplaced = false;
        return fresh;
    });
}

void CNode::InternalAppendNode(const std::string& ns, const std::string& name, CNode& child) {
    DOMElement* placed = Place(ns, name, child);
    Guarded([&] { m_cell->node->appendChild(placed); });
}

void CNode::InternalInsertNodeAt(const std::string& ns, const std::string& name, int index,
                                 CNode& child) {
    DOMNode* owner = RequireNode();
    std::vector<DOMNode*> siblings = Children(owner, Element, Wide(ns), Wide(name));
    if (index < 0 || index > static_cast<int>(siblings.size())) {
        NoOccurrence();
    }
    DOMElement* placed = Place(ns, name, child);
    Guarded([&] {
        if (index == static_cast<int>(siblings.size())) {
            owner->appendChild(placed);
        } else if (siblings[static_cast<std::size_t>(index)] != placed) {
            owner->insertBefore(placed, siblings[static_cast<std::size_t>(index)]);
        }
    });
}

void CNode::InternalReplaceNodeAt(const std::string& ns, const std::string& name, int index,
                                  CNode& child) {
    DOMNode* owner = RequireNode();
    DOMNode* old = InternalGetAt(Element, ns, name, index);
    DOMElement* placed = Place(ns, name, child);
    Guarded([&] {
        if (placed != old) {
            owner->replaceChild(placed, old);
        }
    });
}

void CNode::InternalRemove(CNode& child) {
    DOMNode* owner = RequireNode();
    DOMNode* node = child.RequireNode();
    if (node->getParentNode() != owner) {
        return;
    }
    Guarded([&] { owner->removeChild(node); });
    child.m_cell->unplaced = true;  // a left-over of its scratch document if it goes unplaced
}

void CNode::InternalAdjustPrefix(DOMNode* node, bool qualified) {
    if (node == nullptr) {
        return;
    }
    const XMLCh* uri = node->getNamespaceURI();
    if (uri == nullptr || *uri == 0 || node->getPrefix() != nullptr) {
        return;
    }
    if (node->getNodeType() == DOMNode::ATTRIBUTE_NODE && !qualified) {
        return;
    }
    const XMLCh* prefix = node->lookupPrefix(uri);
    if (prefix != nullptr) {
        Guarded([&] { node->setPrefix(prefix); });
    }
}

void CNode::InternalSetAttribute(const std::string& name, const std::string& ns,
                                 const std::string& value) {
    DOMElement* element = RequireElement();
    Guarded([&] {
        std::u16string wideNs = Wide(ns);
        std::u16string qualified = Wide(name);
        if (!wideNs.empty()) {
            const XMLCh* prefix = element->lookupPrefix(wideNs.c_str());
            std::u16string chosen = prefix != nullptr ? std::u16string(prefix)
                                    : ns == "http://www.w3.org/2001/XMLSchema-instance"
                                        ? u"xsi"
                                        : u"ns1";
            qualified = chosen + u":" + qualified;
        }
        element->setAttributeNS(NamespaceOrNull(wideNs), qualified.c_str(), Wide(value).c_str());
    });
}

void CNode::InternalSetElementValue(const std::string& value) {
    DOMElement* element = RequireElement();
    Guarded([&] {
        DOMNode* child = element->getFirstChild();
        while (child != nullptr) {
            DOMNode* next = child->getNextSibling();
            if (child->getNodeType() == DOMNode::TEXT_NODE ||
                child->getNodeType() == DOMNode::CDATA_SECTION_NODE) {
                element->removeChild(child);
            }
            child = next;
        }
        std::u16string wide = Wide(value);
        element->insertBefore(element->getOwnerDocument()->createTextNode(wide.c_str()),
                              element->getFirstChild());
    });
}

std::string CNode::InternalGetElementValue() const {
    DOMElement* element = RequireElement();
    std::string value;
    for (DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE ||
            child->getNodeType() == DOMNode::CDATA_SECTION_NODE) {
            value += text::FromUtf16(child->getNodeValue());
        }
    }
    return value;
}

}  // namespace altova
