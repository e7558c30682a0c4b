// An object and its copies (same thread) read and edit one document in turn,
// with edits made through the DOM itself between their reads; what each
// reads is checked against a plain list per member, and the DOM against it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "altova/doc.h"
#include "altova/node.h"
#include "altova/text_codec.h"
#include "altova/work_count.h"

using namespace altova;
using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

// The pair of ns and local is what the kit's calls are given, while qname with its prefix is what
// goes into the XML text and the DOM's create and rename calls.
struct MemberDef {
    std::string ns;
    std::string qname;  // for DOM creation
    std::string local;
};

// Three members share the local name "item" and differ only in namespace, so a lookup that ignored
// the namespace would return or count the wrong elements. The order matters: the rename case swaps
// entries 0 and 3, the two without a namespace, and the "far" cases add to entry 0.
const MemberDef kMembers[] = {
    {"", "item", "item"},
    {"urn:a", "a:item", "item"},
    {"urn:b", "b:item", "item"},
    {"", "other", "other"},
};
// Must equal the number of entries in kMembers: it bounds the random member and sizes both the
// model and the table of last indexes.
constexpr int kMemberCount = 4;

std::u16string U(const std::string& s) { return text::ToUtf16(s); }

// Builds the text and the matching model together, so both start equal. The members are
// interleaved: round 0 writes m0-0, m1-0, m2-0, m3-0, then round 1 follows, so neighbours in one
// member's list are never adjacent elements. The root's attribute "item" has the name of member 0
// but must not be counted among its elements.
std::string Initial(int per, std::vector<std::vector<std::string>>& model) {
    std::string text = "<qmx xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" item=\"attr\">";
    for (int i = 0; i < 20; ++i) {
        text += "\n <lead/>";
    }
    // Drops what the caller's model held and leaves one empty list per member, which the push_back
    // calls below rely on.
    model.assign(kMemberCount, {});
    for (int i = 0; i < per; ++i) {
        for (int m = 0; m < kMemberCount; ++m) {
            std::string v = "m" + std::to_string(m) + "-" + std::to_string(i);
            text += "\n <" + kMembers[m].qname + ">" + v + "</" + kMembers[m].qname + ">";
            model[m].push_back(v);
        }
    }
    return text + "\n</qmx>";
}

// The element is created in doc but not attached; the caller inserts it. Its text child is what
// the text value case later changes through getFirstChild.
DOMElement* NewElement(DOMDocument* doc, int m, const std::string& value) {
    DOMElement* e = kMembers[m].ns.empty() ? doc->createElement(U(kMembers[m].qname).c_str())
                                           : doc->createElementNS(U(kMembers[m].ns).c_str(),
                                                                  U(kMembers[m].qname).c_str());
    e->appendChild(doc->createTextNode(U(value).c_str()));
    return e;
}

// The index-th DOM child of member m under parent, by a plain walk.
DOMNode* Plain(DOMNode* parent, int m, int index) {
    for (DOMNode* c = parent->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        // The line breaks between elements are text nodes of their own and must not count towards
        // the index.
        if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        // An element made by createElement has no local name in the DOM, so its node name stands
        // in. Without this, elements that NewElement adds for members 0 and 3 would not be found.
        const XMLCh* local = c->getLocalName() ? c->getLocalName() : c->getNodeName();
        const XMLCh* uri = c->getNamespaceURI();
        // The DOM gives null for no namespace where kMembers has an empty string; the two are made
        // equal here.
        std::u16string ns = uri ? uri : u"";
        if (U(kMembers[m].local) == local && U(kMembers[m].ns) == ns) {
            // Compared before it is decremented: index 2 passes two matches, going to 1 and 0, and
            // returns the third.
            if (index-- == 0) return c;
        }
    }
    // An index at or past the member's count gives null. The insertBefore case uses that to
    // append, and the full comparison uses it to end its walk.
    return nullptr;
}

}  // namespace

TEST(KitCopyEdits, CopiesEditAndReadInTurnWithDomEdits) {
    // Fixed seeds make each run repeat the same steps, so the seed and step in a failure message
    // lead back to it.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed);
        std::vector<std::vector<std::string>> model;
        CDoc doc;
        CDoc other;
        // This document lives as long as the seed's loop, because its one item is the source of
        // the "far" elements in cases 13 and 14.
        DOMNode* otherRoot = other.LoadFromString("<o><item>far</item></o>");
        CNode root(doc.LoadFromString(Initial(30, model)));
        DOMDocument* dom = root.GetDOMNode()->getOwnerDocument();
        std::vector<CNode> actors{root, root, root};
        // Makes the third actor a copy of a copy. All three stand for the same element as root.
        actors[2] = actors[1];
        // One remembered index per actor and member, so each actor moves forwards and backwards on
        // its own. With 3 actors and 4 members there are 12 slots; actor 2 with member 3 uses slot
        // 2 * 4 + 3 = 11.
        std::vector<int> lastIndex(actors.size() * kMemberCount, 0);
        // Numbers the values written by later edits, so that apart from "far" no two are alike and
        // a read of the wrong element shows up.
        int fresh = 0;
        for (int step = 0; step < 3000; ++step) {
            const std::size_t a = rng() % actors.size();
            CNode& actor = actors[a];
            const int m = static_cast<int>(rng() % kMemberCount);
            std::vector<std::string>& items = model[static_cast<std::size_t>(m)];
            const int size = static_cast<int>(items.size());
            const std::string& ns = kMembers[m].ns;
            const std::string& name = kMembers[m].local;
            const int op = static_cast<int>(rng() % 16);
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                                      " op " + std::to_string(op) + " actor " + std::to_string(a) +
                                      " member " + std::to_string(m);
            int& last = lastIndex[a * kMemberCount + static_cast<std::size_t>(m)];
            switch (op) {
                case 0:
                case 1:
                case 2: {  // next index, backwards, random
                    int index = op == 0 ? last + 1 : op == 1 ? last - 1 : static_cast<int>(rng() % (size + 2));
                    // Index size itself is kept, as the read just past the end. With 30 items the
                    // random draw gives 0 to 31, and 31 becomes 0. Stepping below 0, or a
                    // remembered index left too high by removals, also starts again at 0.
                    if (index < 0 || index > size) index = 0;
                    last = index;
                    DOMNode* n = nullptr;
                    // Past the end, either null or a CAltovaException is accepted as "no such
                    // element". Within range an exception also ends as null and then fails the
                    // check below.
                    try {
                        n = actor.InternalGetAt(CNode::Element, ns, name, index);
                    } catch (const CAltovaException&) {
                        n = nullptr;
                    }
                    if (index < size) {
                        ASSERT_NE(n, nullptr) << where << " index " << index;
                        // The DOM is compared with the model before the kit's answer is, so a
                        // failure tells an edit that went astray from a wrong read.
                        ASSERT_EQ(CNode::GetNodeTextValue(Plain(root.GetDOMNode(), m, index)), items[static_cast<std::size_t>(index)]) << where << " (model vs DOM)";
                        ASSERT_EQ(CNode::GetNodeTextValue(n), items[static_cast<std::size_t>(index)]) << where;
                    } else {
                        ASSERT_EQ(n, nullptr) << where;
                    }
                    break;
                }
                case 3:
                    ASSERT_EQ(actor.ChildCountInternal(CNode::Element, ns, name), size) << where;
                    break;
                case 4:
                    ASSERT_EQ(actor.InternalHasChild(CNode::Element, ns, name), size > 0) << where;
                    break;
                case 5: {  // kit insert
                    // The range includes size, so an insert can also go at the end or into an
                    // empty list.
                    int index = static_cast<int>(rng() % (size + 1));
                    std::string v = "k" + std::to_string(fresh++);
                    actor.InternalInsertAt(CNode::Element, ns, name, index, v);
                    items.insert(items.begin() + index, v);
                    break;
                }
                case 6: {  // kit remove
                    // An empty member has nothing to remove, and a remainder by zero would be
                    // undefined.
                    if (size == 0) break;
                    int index = static_cast<int>(rng() % size);
                    actor.InternalRemoveAt(CNode::Element, ns, name, index);
                    items.erase(items.begin() + index);
                    break;
                }
                case 7: {  // kit replace value
                    if (size == 0) break;
                    int index = static_cast<int>(rng() % size);
                    std::string v = "r" + std::to_string(fresh++);
                    actor.InternalReplaceAt(CNode::Element, ns, name, index, v);
                    items[static_cast<std::size_t>(index)] = v;
                    break;
                }
                case 8: {  // DOM insertBefore
                    int index = static_cast<int>(rng() % (size + 1));
                    std::string v = "d" + std::to_string(fresh++);
                    // With index equal to size this is null, and insertBefore then appends.
                    // Otherwise the new element lands right before the member's index-th one, so
                    // its place in the list is index whatever other members stand between.
                    DOMNode* before = Plain(root.GetDOMNode(), m, index);
                    root.GetDOMNode()->insertBefore(NewElement(dom, m, v), before);
                    items.insert(items.begin() + index, v);
                    break;
                }
                case 9: {  // DOM removeChild
                    if (size == 0) break;
                    int index = static_cast<int>(rng() % size);
                    root.GetDOMNode()->removeChild(Plain(root.GetDOMNode(), m, index));
                    items.erase(items.begin() + index);
                    break;
                }
                case 10: {  // DOM rename to another member (no-namespace members only)
                    if (size == 0 || !ns.empty()) break;
                    int index = static_cast<int>(rng() % size);
                    // Swaps between the two members without a namespace: item becomes other and
                    // other becomes item.
                    int to = m == 0 ? 3 : 0;
                    DOMNode* n = Plain(root.GetDOMNode(), m, index);
                    // renameNode may return a new node in place of the old one, so the search
                    // below compares with the returned pointer.
                    DOMNode* renamed = dom->renameNode(n, nullptr, U(kMembers[to].qname).c_str());
                    int pos = 0;
                    // The element keeps its place in the document, so its index in the target
                    // member has to be found. In the starting text, renaming item 2 puts it after
                    // other 0 and other 1, which gives pos 2.
                    while (Plain(root.GetDOMNode(), to, pos) != renamed) {
                        // Ends the search if the node is not under the root; past the last match
                        // Plain keeps returning null and the loop would not stop.
                        ASSERT_NE(Plain(root.GetDOMNode(), to, pos), nullptr) << where;
                        ++pos;
                    }
                    // Copied out first, because the erase below destroys or overwrites the entry.
                    std::string v = items[static_cast<std::size_t>(index)];
                    items.erase(items.begin() + index);
                    model[static_cast<std::size_t>(to)].insert(model[static_cast<std::size_t>(to)].begin() + pos, v);
                    break;
                }
                case 11: {  // DOM replaceChild
                    if (size == 0) break;
                    int index = static_cast<int>(rng() % size);
                    std::string v = "p" + std::to_string(fresh++);
                    root.GetDOMNode()->replaceChild(NewElement(dom, m, v), Plain(root.GetDOMNode(), m, index));
                    items[static_cast<std::size_t>(index)] = v;
                    break;
                }
                case 12: {  // DOM text value
                    if (size == 0) break;
                    int index = static_cast<int>(rng() % size);
                    std::string v = "t" + std::to_string(fresh++);
                    // Changes a value without adding or removing any element, so counts and
                    // indexes stay as they were and only the text read must differ.
                    Plain(root.GetDOMNode(), m, index)->getFirstChild()->setNodeValue(U(v).c_str());
                    items[static_cast<std::size_t>(index)] = v;
                    break;
                }
                case 13: {  // DOM import from another document, appended
                    if (m != 0) break;
                    // The deep import copies the text as well and leaves the source where it is,
                    // so this case can run again.
                    DOMNode* copy = dom->importNode(otherRoot->getFirstChild(), true);
                    root.GetDOMNode()->appendChild(copy);
                    items.push_back("far");
                    break;
                }
                case 14: {  // kit append node copied from another document
                    if (m != 0) break;
                    CNode far(otherRoot->getFirstChild());
                    // The source must stay in its own document here too, as later steps fetch it
                    // again through otherRoot.
                    actor.InternalAppendNode("", "item", far);
                    items.push_back("far");
                    break;
                }
                case 15: {  // object assigned from another
                    // Actor 0 takes from 1, 1 from 2 and 2 from 0. The remembered indexes stay
                    // with the slot, so its next read starts from a position the assigned object
                    // may not have read.
                    actors[a] = actors[(a + 1) % actors.size()];
                    break;
                }
            }
            // Compares every member's whole list, on step 0 and each 25th after it. This finds an
            // edit that hit another member or place which the single reads have not touched.
            if (step % 25 == 0) {
                std::vector<std::vector<std::string>> seen(kMemberCount);
                for (int mm = 0; mm < kMemberCount; ++mm) {
                    for (int i = 0;; ++i) {
                        DOMNode* p = Plain(root.GetDOMNode(), mm, i);
                        if (p == nullptr) break;
                        seen[static_cast<std::size_t>(mm)].push_back(CNode::GetNodeTextValue(p));
                    }
                }
                ASSERT_EQ(seen, model) << where << " DOM vs model";
            }
        }
    }
}


namespace {
std::string Numbered(int count, const std::string& tag) {
    std::string text = "<qmx>";
    for (int i = 0; i < 20; ++i) text += "<lead/>";
    for (int i = 0; i < count; ++i) text += "<item>" + tag + std::to_string(i) + "</item>";
    return text + "</qmx>";
}
}  // namespace

// The attribute an object read last, taken away, replaced and put on another
// element through the DOM; then index reads from the last to the first, whose
// work grows as the document does.
TEST(KitCopyEdits, AttributeOfAnElementsNameAndBackwardReads) {
    CDoc doc;
    CNode root(doc.LoadFromString("<qmx item=\"A\"><item>E0</item><item>E1</item></qmx>"));
    CNode copy = root;
    // Reads the first attribute named "item", a name the child elements have too, so attribute and
    // element lookups must be kept apart.
    auto attr = [](CNode& n) { return CNode::GetNodeTextValue(n.InternalGetAt(CNode::Attribute, "", "item", 0)); };
    EXPECT_EQ(attr(root), "A");
    EXPECT_EQ(CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "item", 1)), "E1");
    auto* element = static_cast<DOMElement*>(root.GetDOMNode());
    xercesc::DOMAttr* a = element->getAttributeNode(u"item");
    // The removed attribute stays alive through a, so it still exists, with value "A", while the
    // lookups that follow must no longer find it.
    element->removeAttributeNode(a);
    EXPECT_FALSE(root.InternalHasChild(CNode::Attribute, "", "item"));
    element->setAttribute(u"item", u"B");
    EXPECT_EQ(attr(root), "B");
    EXPECT_EQ(attr(copy), "B");
    // Allowed only because a was detached above; the DOM refuses an attribute that another element
    // still owns.
    static_cast<DOMElement*>(element->getFirstChild())->setAttributeNode(a);  // the old one elsewhere
    EXPECT_EQ(attr(root), "B");
    // Removed through root and checked through copy, while the two elements of the same name must
    // remain.
    root.InternalRemoveAt(CNode::Attribute, "", "item", 0);
    EXPECT_FALSE(copy.InternalHasChild(CNode::Attribute, "", "item"));
    EXPECT_EQ(copy.ChildCountInternal(CNode::Element, "", "item"), 2);

    std::uint64_t per[2];
    const int sizes[2] = {2000, 8000};
    for (int s = 0; s < 2; ++s) {
        CDoc big;
        CNode r(big.LoadFromString(Numbered(sizes[s], "x")));
        // Taken after the load, so only the reads are measured.
        const std::uint64_t w0 = detail::WorkDone();
        int wrong = 0;
        for (int i = sizes[s] - 1; i >= 0; --i)
            wrong += CNode::GetNodeTextValue(r.InternalGetAt(CNode::Element, "", "item", i)) != "x" + std::to_string(i);
        per[s] = detail::WorkDone() - w0;
        EXPECT_EQ(wrong, 0);
    }
    // Four times the items should cost about four times the work. Walking from the first item on
    // every read would cost about sixteen times as much, well over the limit of six.
    EXPECT_LT(per[1], 6 * per[0]);
}
