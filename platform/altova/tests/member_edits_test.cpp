// Edits of a parent's members, each checked against a plain list of what the
// parent must hold: reads, counts and edits by index, through the kit and
// through the DOM itself, in a random order of a fixed seed.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/dom/DOMUserDataHandler.hpp>

#include "altova/doc.h"
#include "altova/node.h"
#include "altova/text_codec.h"

using namespace altova;

namespace {

struct ModelChild {
    std::string member;
    std::string value;
};

// The element children of parent as the DOM holds them, blanks left out.
std::vector<ModelChild> HeldChildren(xercesc::DOMNode* parent) {
    std::vector<ModelChild> held;
    for (xercesc::DOMNode* c = parent->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            held.push_back(ModelChild{text::FromUtf16(c->getNodeName()), CNode::GetNodeTextValue(c)});
        }
    }
    return held;
}

std::string ChildrenText(const std::vector<ModelChild>& children) {
    std::string out;
    for (const ModelChild& c : children) {
        out += c.member + "=" + c.value + " ";
    }
    return out;
}

// The model and the node it describes, edited side by side.
class Edits {
public:
    explicit Edits(CNode& parent) : m_parent(parent) { m_model = HeldChildren(parent.GetDOMNode()); }

    // Positions in the model of the occurrences of a member.
    std::vector<std::size_t> Occurrences(const std::string& member) const {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < m_model.size(); ++i) {
            if (m_model[i].member == member) {
                at.push_back(i);
            }
        }
        return at;
    }

    std::vector<ModelChild>& Model() { return m_model; }

    // The children as the model has them; every occurrence of each member,
    // and its count, as the model has them, read through the parent or
    // through another object of the same node: in order, the last once
    // more, one past the last, and the count again.
    void Check() { Check(m_parent); }
    void Check(const CNode& reader) {
        ASSERT_EQ(ChildrenText(HeldChildren(m_parent.GetDOMNode())), ChildrenText(m_model));
        for (const char* member : {"a", "b", "c"}) {
            const std::vector<std::size_t> at = Occurrences(member);
            const int count = static_cast<int>(at.size());
            ASSERT_EQ(reader.ChildCountInternal(0, "", member), count) << member;
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(CNode::GetNodeTextValue(reader.InternalGetAt(0, "", member, i)),
                          m_model[at[static_cast<std::size_t>(i)]].value)
                    << member << "[" << i << "]";
            }
            if (count > 0) {
                ASSERT_EQ(CNode::GetNodeTextValue(reader.InternalGetAt(0, "", member, count - 1)),
                          m_model[at.back()].value)
                    << member << " last";
            }
            ASSERT_THROW(reader.InternalGetAt(0, "", member, count), CAltovaException) << member;
            ASSERT_EQ(reader.InternalHasChild(0, "", member), count > 0) << member;
            ASSERT_EQ(reader.ChildCountInternal(0, "", member), count) << member;
        }
    }

    // Edits by index of the model's occurrences (which must be there).
    void RemoveAt(const std::string& member, int index) {
        const std::size_t at = Occurrences(member).at(static_cast<std::size_t>(index));
        m_parent.InternalRemoveAt(0, "", member, index);
        m_model.erase(m_model.begin() + static_cast<long>(at));
    }
    void ReplaceAt(const std::string& member, int index, const std::string& value) {
        const std::size_t at = Occurrences(member).at(static_cast<std::size_t>(index));
        m_parent.InternalReplaceAt(0, "", member, index, value);
        m_model[at].value = value;
    }
    void ReplaceNodeAt(const std::string& member, int index, CNode& child) {
        const std::size_t at = Occurrences(member).at(static_cast<std::size_t>(index));
        const std::string value = child.InternalGetElementValue();
        m_parent.InternalReplaceNodeAt("", member, index, child);
        m_model[at].value = value;
    }
    void InsertAt(const std::string& member, int index, const std::string& value) {
        const std::vector<std::size_t> at = Occurrences(member);
        const std::size_t where = static_cast<std::size_t>(index) < at.size() ? at[static_cast<std::size_t>(index)]
                                                                             : m_model.size();
        m_parent.InternalInsertAt(0, "", member, index, value);
        m_model.insert(m_model.begin() + static_cast<long>(where), ModelChild{member, value});
    }

    void Step(std::mt19937& random) {
        const std::string member = random() % 3 == 0 ? "b" : "a";
        const std::vector<std::size_t> at = Occurrences(member);
        const int count = static_cast<int>(at.size());
        // an index among the occurrences, sometimes one or two past them
        const int index = static_cast<int>(random() % static_cast<unsigned>(count + 2));
        const std::string value = "v" + std::to_string(m_next++);
        auto modelIndex = [&](int i) {  // where an insertion at occurrence i goes
            return i < count ? at[static_cast<std::size_t>(i)] : m_model.size();
        };
        const unsigned op = random() % 14;
        SCOPED_TRACE("op " + std::to_string(op) + " " + member + " " + std::to_string(index) +
                     " of " + std::to_string(count));
        switch (op) {
            case 0:
            case 1:  // read by index
                if (index < count) {
                    ASSERT_EQ(CNode::GetNodeTextValue(m_parent.InternalGetAt(0, "", member, index)),
                              m_model[at[static_cast<std::size_t>(index)]].value);
                } else {
                    ASSERT_THROW(m_parent.InternalGetAt(0, "", member, index), CAltovaException);
                }
                break;
            case 2:
                ASSERT_EQ(m_parent.ChildCountInternal(0, "", member), count);
                ASSERT_EQ(m_parent.InternalHasChild(0, "", member), count > 0);
                break;
            case 3:
                if (index <= count) {
                    m_parent.InternalInsertAt(0, "", member, index, value);
                    m_model.insert(m_model.begin() + static_cast<long>(modelIndex(index)), ModelChild{member, value});
                } else {
                    ASSERT_THROW(m_parent.InternalInsertAt(0, "", member, index, value), CAltovaException);
                }
                break;
            case 4:
                m_parent.InternalAppend(0, "", member, value);
                m_model.push_back(ModelChild{member, value});
                break;
            case 5:
                if (index < count) {
                    m_parent.InternalReplaceAt(0, "", member, index, value);
                    m_model[at[static_cast<std::size_t>(index)]].value = value;
                }
                break;
            case 6:
            case 7:  // removals by index, from the middle and from both ends
                if (count > 0) {
                    const int which = op == 6 ? index % count : (index % 2 == 0 ? 0 : count - 1);
                    m_parent.InternalRemoveAt(0, "", member, which);
                    m_model.erase(m_model.begin() + static_cast<long>(at[static_cast<std::size_t>(which)]));
                } else {
                    m_parent.InternalRemoveAt(0, "", member, index);  // nothing there
                }
                break;
            case 8:  // a child object removed, found by a presence test and a read
                if (index < count) {
                    CNode child(m_parent.InternalGetAt(0, "", member, index));
                    m_parent.InternalRemove(child);
                    m_model.erase(m_model.begin() + static_cast<long>(at[static_cast<std::size_t>(index)]));
                }
                break;
            case 9: {  // a default-constructed object placed by index, or appended
                CNode made;
                made.InternalSetElementValue(value);
                if (index < count || random() % 2 == 0) {
                    const int where = index < count ? index : count;
                    m_parent.InternalInsertNodeAt("", member, where, made);
                    m_model.insert(m_model.begin() + static_cast<long>(modelIndex(where)), ModelChild{member, value});
                } else {
                    m_parent.InternalAppendNode("", member, made);
                    m_model.push_back(ModelChild{member, value});
                }
                break;
            }
            case 10:
                if (index < count) {
                    CNode made;
                    made.InternalSetElementValue(value);
                    m_parent.InternalReplaceNodeAt("", member, index, made);
                    m_model[at[static_cast<std::size_t>(index)]].value = value;
                }
                break;
            case 11:
                if (index < count) {  // one of the parent's own children, moved under the other name
                    const std::string other = member == "a" ? "b" : "a";
                    CNode child(m_parent.InternalGetAt(0, "", member, index));
                    const std::size_t from = at[static_cast<std::size_t>(index)];
                    ModelChild moved{other, m_model[from].value};
                    m_model.erase(m_model.begin() + static_cast<long>(from));
                    if (random() % 2 == 0) {
                        m_parent.InternalAppendNode("", other, child);
                        m_model.push_back(moved);
                    } else {
                        const std::vector<std::size_t> others = Occurrences(other);
                        m_parent.InternalInsertNodeAt("", other, 0, child);
                        m_model.insert(m_model.begin() + static_cast<long>(others.empty() ? m_model.size() : others[0]), moved);
                    }
                }
                break;
            case 12: {  // changes made through the DOM itself
                xercesc::DOMNode* parent = m_parent.GetDOMNode();
                xercesc::DOMDocument* document = parent->getOwnerDocument();
                const unsigned how = random() % 3;
                if (index < count && how == 0) {
                    xercesc::DOMNode* node = m_parent.InternalGetAt(0, "", member, index);
                    parent->removeChild(node);
                    m_model.erase(m_model.begin() + static_cast<long>(at[static_cast<std::size_t>(index)]));
                } else if (index < count && how == 1) {
                    // renamed in place: out of its member, into another
                    const char* other = random() % 2 == 0 ? "c" : member == "a" ? "b" : "a";
                    xercesc::DOMNode* node = m_parent.InternalGetAt(0, "", member, index);
                    document->renameNode(node, nullptr, text::ToUtf16(other).c_str());
                    m_model[at[static_cast<std::size_t>(index)]].member = other;
                } else {
                    // blanks somewhere, as an indented document has them
                    xercesc::DOMNode* before = parent->getFirstChild();
                    for (unsigned skip = random() % 8; before != nullptr && skip > 0; --skip) {
                        before = before->getNextSibling();
                    }
                    parent->insertBefore(document->createTextNode(u"\n  "), before);
                }
                break;
            }
            default: {  // the occurrences walked one after the other
                std::vector<std::string> walked;
                for (xercesc::DOMNode* node = m_parent.InternalGetFirstChild(0, "", member); node != nullptr;
                     node = m_parent.InternalGetNextChild(0, "", member, node)) {
                    walked.push_back(CNode::GetNodeTextValue(node));
                }
                ASSERT_EQ(static_cast<int>(walked.size()), count);
                break;
            }
        }
        ASSERT_EQ(ChildrenText(HeldChildren(m_parent.GetDOMNode())), ChildrenText(m_model));
    }

private:
    CNode& m_parent;
    std::vector<ModelChild> m_model;
    int m_next = 0;
};

// After `leading` <c/>: a list of another member before them, so that the
// first occurrences lie past the children a walk from the start looks at.
std::string IndentedAandB(int count, int leading = 0) {
    std::string text = "<qmx>";
    for (int i = 0; i < leading; ++i) {
        text += "\n  <c>c" + std::to_string(i) + "</c>";
    }
    for (int i = 0; i < count; ++i) {
        text += std::string("\n  <") + (i % 3 == 0 ? "b" : "a") + ">" + std::to_string(i) + "</" +
                (i % 3 == 0 ? "b" : "a") + ">";
    }
    return text + "\n</qmx>";
}

// Thirty <b/> then five <a>, loaded (elements read without namespaces) or
// built through the kit (elements made with namespaces).
CNode ThirtyBThenFiveA(CDoc& doc, bool loaded) {
    if (loaded) {
        std::string text = "<qmx>";
        for (int i = 0; i < 30; ++i) {
            text += "<b/>";
        }
        for (int i = 0; i < 5; ++i) {
            text += "<a>a" + std::to_string(i) + "</a>";
        }
        return CNode(doc.LoadFromString(text + "</qmx>"));
    }
    CNode root;
    for (int i = 0; i < 30; ++i) {
        root.InternalAppend(0, "", "b", "");
    }
    for (int i = 0; i < 5; ++i) {
        root.InternalAppend(0, "", "a", "a" + std::to_string(i));
    }
    return root;
}

xercesc::DOMElement* ElementChild(xercesc::DOMNode* parent, int index) {
    for (xercesc::DOMNode* c = parent->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && index-- == 0) {
            return static_cast<xercesc::DOMElement*>(c);
        }
    }
    return nullptr;
}

}  // namespace

// Whatever is changed through the DOM itself between two of the kit's
// operations, the kit's reads and edits by index find the occurrences the
// tree holds then: a rename takes an element out of one member and into
// another without moving it, and the positions the kit kept must not
// outlive it. Each change comes after reads that leave positions kept
// around the fourth <a>; then reads and edits by index, each checked
// against a plain list of the children.
TEST(KitMemberEdits, ChangesMadeThroughTheDomAreFollowed) {
    using Change = std::function<void(xercesc::DOMElement* parent, std::vector<ModelChild>& model)>;
    auto rename = [](int child, const char16_t* ns, const char16_t* name) -> Change {
        return [=](xercesc::DOMElement* parent, std::vector<ModelChild>& model) {
            parent->getOwnerDocument()->renameNode(ElementChild(parent, child), ns, name);
            model[static_cast<std::size_t>(child)].member = text::FromUtf16(name);
        };
    };
    const std::pair<const char*, Change> changes[] = {
        {"a[3] renamed c", rename(33, nullptr, u"c")},
        {"a[1] renamed b", rename(31, nullptr, u"b")},
        {"the last b renamed a", rename(29, nullptr, u"a")},
        {"the first b renamed a", rename(0, nullptr, u"a")},
        {"a[3] renamed into a namespace", rename(33, u"urn:x", u"x:a")},
        {"a[2]'s text changed",
         [](xercesc::DOMElement* parent, std::vector<ModelChild>& model) {
             ElementChild(parent, 32)->getFirstChild()->setNodeValue(u"changed");
             model[32].value = "changed";
         }},
        {"attributes and user data of a[3]",
         [](xercesc::DOMElement* parent, std::vector<ModelChild>&) {
             xercesc::DOMElement* a3 = ElementChild(parent, 33);
             a3->setAttribute(u"k", u"v");
             a3->removeAttribute(u"k");
             a3->setUserData(u"key", a3, nullptr);
         }},
        {"a[3] taken out, an <a> put before the first b",
         [](xercesc::DOMElement* parent, std::vector<ModelChild>& model) {
             parent->removeChild(ElementChild(parent, 33));
             xercesc::DOMDocument* document = parent->getOwnerDocument();
             xercesc::DOMElement* added = document->createElementNS(nullptr, u"a");
             added->appendChild(document->createTextNode(u"new"));
             parent->insertBefore(added, parent->getFirstChild());
             model.erase(model.begin() + 33);
             model.insert(model.begin(), ModelChild{"a", "new"});
         }},
    };
    using Edit = std::function<void(Edits& edits)>;
    const std::pair<const char*, Edit> editsAt3[] = {
        {"RemoveAt 3", [](Edits& edits) { edits.RemoveAt("a", 3); }},
        {"ReplaceAt 3", [](Edits& edits) { edits.ReplaceAt("a", 3, "X"); }},
        {"ReplaceNodeAt 3",
         [](Edits& edits) {
             CNode made;
             made.InternalSetElementValue("Y");
             edits.ReplaceNodeAt("a", 3, made);
         }},
        {"InsertAt 3", [](Edits& edits) { edits.InsertAt("a", 3, "Z"); }},
    };
    for (bool loaded : {true, false}) {
        for (const auto& [what, change] : changes) {
            for (const auto& [how, edit] : editsAt3) {
                SCOPED_TRACE(std::string(what) + ", then " + how + (loaded ? ", loaded" : ", built"));
                CDoc doc;
                CNode root = ThirtyBThenFiveA(doc, loaded);
                Edits edits(root);
                // positions kept: a count, the occurrences read in order, then the fourth
                ASSERT_EQ(root.ChildCountInternal(0, "", "a"), 5);
                for (int i = 0; i < 5; ++i) {
                    root.InternalGetAt(0, "", "a", i);
                }
                root.InternalGetAt(0, "", "a", 3);
                change(static_cast<xercesc::DOMElement*>(root.GetDOMNode()), edits.Model());
                edit(edits);
                edits.Check();
            }
        }
    }
}

// An object that only reads remembers what it found last (a count, the
// occurrence read last): whatever another object of the same parent, or the
// DOM itself, changed since, its reads and counts agree with the plain list.
TEST(KitMemberEdits, AnotherObjectsReadsFollowEveryEdit) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "built");
        CDoc doc;
        CNode root = loaded ? CNode(doc.LoadFromString(IndentedAandB(60))) : CNode();
        const CNode reader(root.GetDOMNode());
        Edits edits(root);
        std::mt19937 random(20261216);
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            edits.Step(random);
            edits.Check(reader);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// A loaded, indented document, the same after a list of another member, and
// a tree built from default-constructed objects; each with thousands of
// edits in a random order of a fixed seed.
TEST(KitMemberEdits, EveryEditAgreesWithAPlainList) {
    for (int leading : {0, 40, -1}) {
        const bool loaded = leading >= 0;
        SCOPED_TRACE(loaded ? "loaded after " + std::to_string(leading) : "built");
        CDoc doc;
        CNode root = loaded ? CNode(doc.LoadFromString(IndentedAandB(60, leading))) : CNode();
        Edits edits(root);
        std::mt19937 random(20240611);
        for (int step = 0; step < 6000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            edits.Step(random);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}
