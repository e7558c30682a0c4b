#include "altova/node.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLString.hpp>

#include "altova/text_codec.h"
#include "character_data.h"
#include "copy_across.h"
#include "document_holder.h"
#include "member_positions.h"
#include "read_memory.h"

using xercesc::DOMAttr;
using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace altova {
namespace {

using detail::DocumentHolder;
using detail::LocalName;
using detail::Member;
using detail::MemberPositions;
using detail::NamespaceOrNull;
using detail::SameNamespace;
using detail::SameText;
using detail::Wide;

// A text of the DOM as the system's bytes.
std::string Bytes(std::u16string_view units) { return text::FromUtf16(units.data(), units.size()); }

const XMLCh kPlaceholderName[] = u"node";
const std::u16string kNoName;

[[noreturn]] void NoNode() { throw CAltovaException(0, messages::kNoNode); }
[[noreturn]] void NoOccurrence() { throw CAltovaException(0, messages::kNoOccurrence); }
[[noreturn]] void NotAnOccurrence() { throw CAltovaException(0, messages::kNotAnOccurrence); }

// DOM failures reach callers as kit exceptions.
template <class F>
auto Guarded(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const xercesc::DOMException& e) {
        throw CAltovaException(0, text::FromUtf16(e.getMessage()));
    }
}

DOMDocument* OwnerDocument(DOMNode* node) {
    return node->getNodeType() == DOMNode::DOCUMENT_NODE ? static_cast<DOMDocument*>(node)
                                                         : node->getOwnerDocument();
}

DOMElement* AsElement(DOMNode* node) {
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE
               ? static_cast<DOMElement*>(node)
               : nullptr;
}

// Makes the object designate node of holder, with no copy to follow yet.
// What its reads kept is about the node it designated before, and is no
// longer trusted (read_memory.h).
void Designate(detail::Designation& at, DOMNode* node, std::shared_ptr<DocumentHolder> holder,
               std::uint64_t copiesBefore) {
    at.node = node;
    at.holder = std::move(holder);
    at.since = copiesBefore;
    at.looked = 0;
    at.lookedThread = 0;
}

// Makes the object designate the node it stands for now: after its node, or
// an ancestor of it, was copied into another document, the copy there (see
// DocumentHolder::Forward: the copies any object follows, and those that
// the objects used on the copying thread follow). An object made after the
// last copy out of its document (most objects) looks nothing up and takes
// no lock; one that looked already, on this thread, looks again only once
// another copy was made. Writes the object alone, which one thread uses at
// a time: its copies follow on their own.
void FollowCopies(detail::Designation& at) {
    std::uint64_t thread = 0;
    while (at.holder != nullptr) {
        const std::uint64_t last = at.holder->LastCopy();
        if (last <= at.since) {
            return;
        }
        if (thread == 0) {
            thread = detail::ThreadNumber();
        }
        const bool lookedHere = at.lookedThread == thread;
        if (lookedHere && last <= at.looked) {
            return;
        }
        std::shared_ptr<DocumentHolder> holder = at.holder;  // kept while its mutex is held
        std::shared_ptr<DocumentHolder> target;
        std::lock_guard<std::mutex> lock(holder->mutex);
        const std::uint64_t after = lookedHere && at.looked > at.since ? at.looked : at.since;
        const DocumentHolder::Forward* forward = holder->ForwardAfter(at.node, after, thread, target);
        if (forward == nullptr) {
            at.looked = holder->LastCopy();
            at.lookedThread = thread;
            return;
        }
        Designate(at, forward->node, std::move(target), forward->copy);
    }
}

inline void Resolve(detail::Designation& at) {
    if (at.holder != nullptr && at.holder->LastCopy() > at.since) {
        FollowCopies(at);
    }
}

// A read: the object resolved, and its document locked only when other
// threads may use it (a scratch document).
class Reading : public detail::ReadScope {
public:
    explicit Reading(detail::Designation& at) {
        Resolve(at);
        m_holder = at.holder.get();
        m_node = at.node;
        if (m_holder != nullptr && m_holder->Shared()) {
            m_lock = std::unique_lock<std::mutex>(m_holder->mutex);
        }
    }

private:
    std::unique_lock<std::mutex> m_lock;
};

// A change: the objects resolved, their documents kept alive and locked,
// and this thread's positions in the document of the first brought up to
// date before it changes. A change that does not reach Done leaves the
// positions forgotten.
class Session : public detail::ReadScope {
public:
    explicit Session(detail::Designation& at) {
        Resolve(at);
        m_holder = at.holder.get();
        m_node = at.node;
        if (m_holder != nullptr) {
            m_lock = std::unique_lock<std::mutex>(m_holder->mutex);
            Begin();
        }
    }

    // A change of the first object that reads the second (placing it).
    Session(detail::Designation& at, detail::Designation& other) {
        Resolve(at);
        Resolve(other);
        m_holder = at.holder.get();
        if (other.holder.get() != m_holder) {
            m_other = other.holder;  // held: placing gives the other object another node
        }
        if (m_holder != nullptr && m_other != nullptr) {
            m_lock = std::unique_lock<std::mutex>(m_holder->mutex, std::defer_lock);
            m_otherLock = std::unique_lock<std::mutex>(m_other->mutex, std::defer_lock);
            std::lock(m_lock, m_otherLock);
        } else if (m_holder != nullptr) {
            m_lock = std::unique_lock<std::mutex>(m_holder->mutex);
        } else if (m_other != nullptr) {
            m_otherLock = std::unique_lock<std::mutex>(m_other->mutex);
        }
        m_node = at.node;
        if (m_holder != nullptr) {
            Begin();
        }
    }

    ~Session() {
        if (m_positions != nullptr) {
            if (m_done) {
                m_positions->Stamp(m_holder->Changes());
            } else {
                m_positions->Forget();
            }
        }
    }

    void Done() { m_done = true; }

private:
    bool m_done = false;
    std::shared_ptr<DocumentHolder> m_other;
    std::unique_lock<std::mutex> m_lock;
    std::unique_lock<std::mutex> m_otherLock;
};

// The member a child belongs to; a processing instruction belongs to the
// member of its name and to the one of every processing instruction.
struct MemberOf {
    MemberOf(DOMNode* parentNode, const DOMNode* child) : parent(parentNode) {
        switch (child->getNodeType()) {
            case DOMNode::ELEMENT_NODE: {
                kind = CNode::Element;
                const XMLCh* uri = child->getNamespaceURI();
                ns = uri != nullptr ? uri : u"";
                name = LocalName(child);
                break;
            }
            case DOMNode::TEXT_NODE:
                kind = CNode::Text;
                break;
            case DOMNode::CDATA_SECTION_NODE:
                kind = CNode::CData;
                break;
            case DOMNode::PROCESSING_INSTRUCTION_NODE:
                kind = CNode::ProcessingInstruction;
                name = child->getNodeName();
                break;
            default:
                break;
        }
    }
    Member Get() const { return Member{parent, kind, ns, name}; }

    DOMNode* parent;
    int kind = -1;  // a node of no member (a comment)
    std::u16string ns;
    std::u16string name;
};

// The other member a processing instruction is counted in.
void ForgetOtherInstructions(MemberPositions& positions, const Member& member,
                             const DOMNode* node) {
    if (member.kind != CNode::ProcessingInstruction) {
        return;
    }
    if (member.name.empty()) {
        std::u16string name = node->getNodeName();
        positions.ForgetMember(Member{member.parent, member.kind, kNoName, name});
    } else {
        positions.ForgetMember(Member{member.parent, member.kind, kNoName, kNoName});
    }
}

void NoteInserted(MemberPositions* positions, const Member& member, DOMNode* node, int index) {
    if (positions != nullptr) {
        positions->Inserted(member, node, index);
        ForgetOtherInstructions(*positions, member, node);
    }
}

void NoteRemoving(MemberPositions* positions, const Member& member, DOMNode* node, int index) {
    if (positions != nullptr) {
        positions->Removing(member, node, index);
        ForgetOtherInstructions(*positions, member, node);
    }
}

// A child going in a way no member's positions follow.
void ForgetChild(MemberPositions* positions, DOMNode* parent, const DOMNode* child) {
    MemberOf of(parent, child);
    if (positions != nullptr && of.kind >= 0) {
        positions->ForgetMember(of.Get());
        ForgetOtherInstructions(*positions, of.Get(), child);
    }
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

// Gives node the text value. An element's content becomes that one text;
// when it is one text already, the text is changed in place, which moves no
// child (the positions of its parent's members stay as they are).
void SetText(MemberPositions* positions, DOMNode* node, const std::u16string& value) {
    if (node->getNodeType() != DOMNode::ELEMENT_NODE) {
        node->setNodeValue(value.c_str());
        return;
    }
    DOMNode* first = node->getFirstChild();
    if (first != nullptr && first->getNextSibling() == nullptr &&
        first->getNodeType() == DOMNode::TEXT_NODE) {
        first->setNodeValue(value.c_str());
        return;
    }
    while (DOMNode* child = node->getFirstChild()) {
        ForgetChild(positions, node, child);
        node->removeChild(child);
    }
    DOMNode* text = OwnerDocument(node)->createTextNode(value.c_str());
    node->appendChild(text);
    NoteInserted(positions, Member{node, CNode::Text, kNoName, kNoName}, text, -1);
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

// A name an element in no namespace can be given as it stands (no prefix).
bool PlainName(const std::u16string& name) {
    return !name.empty() && xercesc::XMLChar1_0::isValidNCName(name.c_str(), name.size());
}

// Where an insertion by index goes: before the index-th occurrence, or after
// every child when the index is one past the last; throws for any other
// index.
DOMNode* InsertionPoint(Session& session, detail::ObjectReads& reads, const Member& member, int index, bool& last) {
    if (index < 0) {
        NoOccurrence();
    }
    DOMNode* before = detail::ChildAt(session, reads, member, index);
    last = before == nullptr;
    if (last && index > 0 && detail::ChildAt(session, reads, member, index - 1) == nullptr) {
        NoOccurrence();
    }
    return before;
}

}  // namespace

CNode::CNode() {
    std::shared_ptr<DocumentHolder> scratch = DocumentHolder::Scratch();
    {
        std::lock_guard<std::mutex> lock(scratch->mutex);
        m_at.node = scratch->document->createElementNS(nullptr, kPlaceholderName);
    }
    m_at.since = detail::CopyCount();
    m_at.holder = scratch;
    m_apart = std::make_shared<detail::MadeApart>(m_at.node, std::move(scratch));
}

CNode::CNode(DOMNode* node) {
    m_at.node = node;
    m_at.holder = detail::HolderOf(node);
    m_at.since = detail::CopyCount();
}

// A copy designates the node the other designates on the copying thread
// (followed here, the other left as it is, so that copies of one object may
// be made on several threads at once), and follows the copies of that node
// made afterwards; it keeps nothing of the other's reads.
CNode::CNode(const CNode& other) : CBaseObject(other), m_at(other.m_at), m_apart(other.m_apart) {
    Resolve(m_at);
}

CNode& CNode::operator=(const CNode& other) {
    if (&other != this) {
        m_at = other.m_at;
        Resolve(m_at);
        m_reads.serial = 0;
        m_reads.attributeSerial = 0;
        m_apart = other.m_apart;
    }
    return *this;
}

CNode::~CNode() = default;

CAnyTypeNode::~CAnyTypeNode() = default;

DOMNode* CNode::GetDOMNode() const {
    Resolve(m_at);
    return m_at.node;
}

void CNode::InternalAttach(DOMNode* node, const CNode& sameDocument) {
    std::shared_ptr<DocumentHolder> holder = node == nullptr ? nullptr : sameDocument.m_at.holder;
    if (holder != nullptr && OwnerDocument(node) != holder->document) {
        // A node of another document than the other object's: the object
        // keeps the node's own document, which may outlive the other one.
        holder = detail::HolderOf(node);
    }
    Designate(m_at, node, std::move(holder), detail::CopyCount());
    m_apart.reset();
}

// The object's default-constructed node, when it is original, was counted
// as left behind by its copy into another document.
void CNode::CountedApart(const DOMNode* original) {
    if (m_apart != nullptr && m_apart->node == original) {
        m_apart->counted = true;
    }
}

// Within an operation, whose session has resolved the object already.
DOMNode* CNode::RequireNode() const {
    if (m_at.node == nullptr) {
        NoNode();
    }
    return m_at.node;
}

DOMElement* CNode::RequireElement() const {
    DOMElement* element = AsElement(RequireNode());
    if (element == nullptr) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    return element;
}

int CNode::ChildCountInternal(int kind, const std::string& ns, const std::string& name) const {
    return ChildCountInternal(kind, Wide(ns), Wide(name));
}

bool CNode::InternalHasChild(int kind, const std::string& ns, const std::string& name) const {
    return InternalGetFirstChild(kind, Wide(ns), Wide(name)) != nullptr;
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
    Reading session(m_at);
    return detail::ChildCount(session, m_reads, Member{RequireNode(), kind, ns, name});
}

bool CNode::InternalHasChild(int kind, const std::u16string& ns, const std::u16string& name) const {
    return InternalGetFirstChild(kind, ns, name) != nullptr;
}

DOMNode* CNode::InternalGetAt(int kind, const std::u16string& ns, const std::u16string& name,
                              int index) const {
    Reading session(m_at);
    DOMNode* node = detail::ChildAt(session, m_reads, Member{RequireNode(), kind, ns, name}, index);
    if (node == nullptr) {
        NoOccurrence();
    }
    return node;
}

DOMNode* CNode::InternalGetFirstChild(int kind, const std::u16string& ns,
                                      const std::u16string& name) const {
    Reading session(m_at);
    return detail::ChildAt(session, m_reads, Member{RequireNode(), kind, ns, name}, 0);
}

DOMNode* CNode::InternalGetNextChild(int kind, const std::u16string& ns,
                                     const std::u16string& name, DOMNode* current) const {
    Reading session(m_at);
    DOMNode* owner = RequireNode();
    if (current == nullptr) {
        NoNode();
    }
    // An object placed elsewhere since it was read (into another document,
    // where it designates the copy, or under another parent) is no longer an
    // occurrence here: walking on from it would walk another list.
    DOMNode* next = nullptr;
    if (!detail::NextChild(session, m_reads, Member{owner, kind, ns, name}, current, next)) {
        NotAnOccurrence();
    }
    return next;
}

std::string CNode::GetNodeTextValue(DOMNode* node) {
    if (node == nullptr) {
        NoNode();
    }
    short nodeType = node->getNodeType();
    if (nodeType == DOMNode::TEXT_NODE || nodeType == DOMNode::CDATA_SECTION_NODE ||
        nodeType == DOMNode::COMMENT_NODE || nodeType == DOMNode::PROCESSING_INSTRUCTION_NODE) {
        return Bytes(detail::CharacterData(node));
    }
    if (nodeType != DOMNode::ELEMENT_NODE && nodeType != DOMNode::ATTRIBUTE_NODE) {
        return text::FromUtf16(node->getNodeValue());  // a node without text of its own
    }
    // The text descendants in document order, read in place (getTextContent,
    // and an attribute's getValue, would allocate a copy from the document's
    // heap on every call: a change, which readers on other threads must not make).
    DOMNode* first = node->getFirstChild();
    if (first == nullptr) {
        return std::string();
    }
    if (first->getNextSibling() == nullptr &&
        (first->getNodeType() == DOMNode::TEXT_NODE ||
         first->getNodeType() == DOMNode::CDATA_SECTION_NODE)) {
        return Bytes(detail::CharacterData(first));  // the usual simple element or attribute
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
            value += Bytes(detail::CharacterData(current));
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
    Session session(m_at);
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
        DOMNode* fresh = MakeNode(owner, kind, wideNs, wideName, wideValue);
        owner->appendChild(fresh);
        NoteInserted(session.Positions(), Member{owner, kind, wideNs, wideName}, fresh, -1);
    });
    session.Done();
}

void CNode::InternalInsertAt(int kind, const std::string& ns, const std::string& name, int index,
                             const std::string& value) {
    if (kind == Attribute) {
        InternalAppend(kind, ns, name, value);
        return;
    }
    Session session(m_at);
    DOMNode* owner = RequireNode();
    Guarded([&] {
        std::u16string wideNs = Wide(ns);
        std::u16string wideName = Wide(name);
        const Member member{owner, kind, wideNs, wideName};
        bool last = false;
        DOMNode* before = InsertionPoint(session, m_reads, member, index, last);
        DOMNode* fresh = MakeNode(owner, kind, wideNs, wideName, Wide(value));
        if (last) {
            owner->appendChild(fresh);
        } else {
            owner->insertBefore(fresh, before);
        }
        NoteInserted(session.Positions(), member, fresh, index);
    });
    session.Done();
}

void CNode::InternalReplaceAt(int kind, const std::string& ns, const std::string& name, int index,
                              const std::string& value) {
    Session session(m_at);
    const std::u16string wideNs = Wide(ns);
    const std::u16string wideName = Wide(name);
    DOMNode* node = detail::ChildAt(session, m_reads, Member{RequireNode(), kind, wideNs, wideName}, index);
    if (node == nullptr) {
        NoOccurrence();
    }
    Guarded([&] { SetText(session.Positions(), node, Wide(value)); });
    session.Done();
}

void CNode::InternalRemoveAt(int kind, const std::string& ns, const std::string& name, int index) {
    Session session(m_at);
    DOMNode* owner = RequireNode();
    const std::u16string wideNs = Wide(ns);
    const std::u16string wideName = Wide(name);
    MemberPositions* positions = session.Positions();
    DOMNode* node = detail::ChildAt(session, m_reads, Member{owner, kind, wideNs, wideName}, index);
    if (node == nullptr) {
        session.Done();
        return;
    }
    Guarded([&] {
        if (kind == Attribute) {
            RequireElement()->removeAttributeNode(static_cast<DOMAttr*>(node));
            return;
        }
        NoteRemoving(positions, Member{owner, kind, wideNs, wideName}, node, index);
        owner->removeChild(node);
    });
    session.Done();
}

DOMNode* CNode::InternalCreate(int kind, const std::string& ns, const std::string& name,
                               const std::string& value) {
    Session session(m_at);
    DOMNode* owner = RequireNode();
    DOMNode* made = Guarded([&] { return MakeNode(owner, kind, Wide(ns), Wide(name), Wide(value)); });
    session.Done();
    return made;
}

// Makes the child's node an element of that name in this node's document,
// ready to be inserted, and re-points the child's wrappers at it. A node of
// this document is used as it stands (inserting it moves it), renamed first
// when it has another name; a node of another document is copied in, and
// the objects of its descendants made before follow their copies too (the
// original stays where it was, read by objects made afterwards and by other
// threads' objects). Runs within the caller's session on both.
DOMElement* CNode::Place(const std::u16string& ns, const std::u16string& name, CNode& child,
                         detail::MemberPositions* positions) {
    DOMNode* owner = RequireNode();
    DOMElement* source = child.RequireElement();
    if (IsAncestorOrSelf(source, owner)) {
        throw CAltovaException(0, "A node cannot be placed under itself");
    }
    DOMDocument* doc = OwnerDocument(owner);
    const bool sameDocument = source->getOwnerDocument() == doc;
    const bool sameName = SameText(LocalName(source), name) && SameNamespace(source, ns);
    if (sameDocument && (sameName || (ns.empty() && PlainName(name)))) {
        // Moved out of its parent by the insertion that follows.
        if (DOMNode* parent = source->getParentNode()) {
            MemberOf from(parent, source);
            if (positions != nullptr) {
                if (parent == owner) {
                    positions->ForgetMember(from.Get());
                    positions->ForgetMember(Member{owner, Element, ns, name});
                } else {
                    positions->Removing(from.Get(), source, -1);
                }
            }
        }
        if (!sameName) {
            Guarded([&] { doc->renameNode(source, nullptr, name.c_str()); });
        }
        return source;
    }
    return Guarded([&] {
        DOMElement* fresh = doc->createElementNS(NamespaceOrNull(ns), name.c_str());
        xercesc::DOMNamedNodeMap* attributes = source->getAttributes();
        if (sameDocument) {
            for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
                auto* copy = static_cast<DOMAttr*>(attributes->item(i)->cloneNode(true));
                // An attribute of a document read without namespaces has no local
                // name: placed by namespace, each would replace the one before.
                if (copy->getLocalName() == nullptr) {
                    fresh->setAttributeNode(copy);
                } else {
                    fresh->setAttributeNodeNS(copy);
                }
            }
        } else {
            detail::CopyAttributes(doc, source, fresh);
        }
        const std::shared_ptr<DocumentHolder> childHolder = child.m_at.holder;
        const std::uint64_t copy = detail::NextCopy();
        std::uint64_t thread = 0;  // whose objects follow: every thread's
        std::vector<std::pair<const DOMNode*, DOMNode*>> copies{{source, fresh}};
        if (sameDocument) {
            // a name in a namespace: a new element takes over the content
            if (positions != nullptr) {
                positions->Forget();
            }
            while (DOMNode* first = source->getFirstChild()) {
                fresh->appendChild(first);
            }
            if (DOMNode* parent = source->getParentNode()) {
                parent->removeChild(source);
            }
            if (childHolder != nullptr) {
                childHolder->Discarded(1 + attributes->getLength());  // the emptied original
                child.CountedApart(source);
            }
        } else {
            // The objects of the subtree follow their copies. An original left
            // out of any tree is garbage of its document, which every object
            // leaves; one that stays in its tree is left by this thread's only.
            const bool follow = childHolder != nullptr && m_at.holder != nullptr;
            const bool orphan = source->getParentNode() == nullptr;
            const std::size_t copied = 1 + attributes->getLength() +
                                       detail::CopyChildren(doc, source, fresh, follow ? &copies : nullptr);
            if (childHolder != nullptr && orphan) {
                childHolder->Discarded(copied);
                child.CountedApart(source);
            }
            thread = orphan ? 0 : detail::ThreadNumber();
        }
        if (childHolder != nullptr && m_at.holder != nullptr) {
            childHolder->Forwarded(copies, copy, thread, m_at.holder);
        }
        Designate(child.m_at, fresh, m_at.holder, copy);
        return fresh;
    });
}

void CNode::InternalAppendNode(const std::string& ns, const std::string& name, CNode& child) {
    Session session(m_at, child.m_at);
    DOMNode* owner = RequireNode();
    const std::u16string wideNs = Wide(ns);
    const std::u16string wideName = Wide(name);
    DOMElement* placed = Place(wideNs, wideName, child, session.Positions());
    Guarded([&] { owner->appendChild(placed); });
    NoteInserted(session.Positions(), Member{owner, Element, wideNs, wideName}, placed, -1);
    session.Done();
}

void CNode::InternalInsertNodeAt(const std::string& ns, const std::string& name, int index,
                                 CNode& child) {
    Session session(m_at, child.m_at);
    DOMNode* owner = RequireNode();
    const std::u16string wideNs = Wide(ns);
    const std::u16string wideName = Wide(name);
    const Member member{owner, Element, wideNs, wideName};
    bool last = false;
    DOMNode* before = InsertionPoint(session, m_reads, member, index, last);
    DOMElement* placed = Place(wideNs, wideName, child, session.Positions());
    if (placed != before) {
        Guarded([&] {
            if (last) {
                owner->appendChild(placed);
            } else {
                owner->insertBefore(placed, before);
            }
        });
        NoteInserted(session.Positions(), member, placed, index);
    }
    session.Done();
}

void CNode::InternalReplaceNodeAt(const std::string& ns, const std::string& name, int index,
                                  CNode& child) {
    Session session(m_at, child.m_at);
    DOMNode* owner = RequireNode();
    const std::u16string wideNs = Wide(ns);
    const std::u16string wideName = Wide(name);
    DOMNode* old = detail::ChildAt(session, m_reads, Member{owner, Element, wideNs, wideName}, index);
    if (old == nullptr) {
        NoOccurrence();
    }
    DOMElement* placed = Place(wideNs, wideName, child, session.Positions());
    if (placed != old) {
        Guarded([&] { owner->replaceChild(placed, old); });
        if (MemberPositions* positions = session.Positions()) {
            positions->Replaced(Member{owner, Element, wideNs, wideName}, old, placed);
        }
    }
    session.Done();
}

void CNode::InternalRemove(CNode& child) {
    // The record the child held before, let go once the documents are
    // unlocked (its last holder counts left-overs under the scratch
    // document's lock).
    std::shared_ptr<detail::MadeApart> before;
    Session session(m_at, child.m_at);
    DOMNode* owner = RequireNode();
    DOMNode* node = child.RequireNode();
    if (node->getParentNode() != owner) {
        session.Done();
        return;
    }
    MemberOf of(owner, node);
    Guarded([&] {
        if (of.kind >= 0) {
            NoteRemoving(session.Positions(), of.Get(), node, -1);
        }
        owner->removeChild(node);
    });
    // A node of a scratch document taken out of its tree is a left-over of
    // it once the object and its copies go, unless placed again.
    DocumentHolder* holder = child.m_at.holder.get();
    if (holder != nullptr && holder->scratch && (child.m_apart == nullptr || child.m_apart->node != node)) {
        before = std::move(child.m_apart);
        child.m_apart = std::make_shared<detail::MadeApart>(node, child.m_at.holder);
    }
    session.Done();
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
        // a change to the document: made with its holder's mutex held
        std::shared_ptr<DocumentHolder> holder = detail::HolderOf(node);
        std::unique_lock<std::mutex> lock;
        if (holder != nullptr) {
            lock = std::unique_lock<std::mutex>(holder->mutex);
        }
        Guarded([&] { node->setPrefix(prefix); });
    }
}

void CNode::InternalSetAttribute(const std::string& name, const std::string& ns,
                                 const std::string& value) {
    Session session(m_at);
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
    session.Done();
}

void CNode::InternalSetElementValue(const std::string& value) {
    Session session(m_at);
    DOMElement* element = RequireElement();
    Guarded([&] {
        if (MemberPositions* positions = session.Positions()) {
            positions->ForgetMember(Member{element, Text, kNoName, kNoName});
            positions->ForgetMember(Member{element, CData, kNoName, kNoName});
        }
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
    session.Done();
}

std::string CNode::InternalGetElementValue() const {
    Reading session(m_at);
    DOMElement* element = RequireElement();
    std::string value;
    for (DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE ||
            child->getNodeType() == DOMNode::CDATA_SECTION_NODE) {
            value += Bytes(detail::CharacterData(child));
        }
    }
    return value;
}

}  // namespace altova
