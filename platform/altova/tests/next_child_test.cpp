// The walk from an occurrence in hand (the frame's GetNext): only one of the
// member's occurrences under the node walked leads on, anything else is
// refused with the kit's error; and an object made from a node and another
// object keeps the node's own document alive, never the other object's.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "altova/doc.h"
#include "altova/frame.h"
#include "altova/node.h"

using namespace altova;

namespace {

std::string TextOf(const CNode& node) {
    return node.GetDOMNode() == nullptr ? "(no node)" : CNode::GetNodeTextValue(node.GetDOMNode());
}

// What GetNext of member under parent gives after current: the next
// occurrence's text, "none", or the refusal.
std::string NextOf(const CNode& parent, const char* member, const CNode& current) {
    try {
        const CNode next = frame::GetNextNode<CNode>(parent, member, current);
        return next.GetDOMNode() == nullptr ? "none" : TextOf(next);
    } catch (const CAltovaException& e) {
        return e.GetInfo();
    }
}

}  // namespace

TEST(KitNextChild, OnlyAnOccurrenceOfTheMemberUnderTheNodeWalkedLeadsOn) {
    CDoc doc;
    CNode root(doc.LoadFromString("<qmx><a>a0</a><b>b0</b><a>a1</a><other><a>o0</a></other><a>a2</a></qmx>"));
    CDoc otherDoc;
    CNode otherRoot(otherDoc.LoadFromString("<t><a>t0</a><a>t1</a></t>"));
    const std::string refused = messages::kNotAnOccurrence;
    struct Case {
        const char* name;
        const char* member;
        std::function<CNode()> current;
        std::string next;
    };
    const Case cases[] = {
        {"the first occurrence", "a", [&] { return frame::GetNode<CNode>(root, "a", 0); }, "a1"},
        {"the last occurrence", "a", [&] { return frame::GetNode<CNode>(root, "a", 2); }, "none"},
        {"an occurrence of another member", "a", [&] { return frame::GetNode<CNode>(root, "b", 0); }, refused},
        {"an occurrence asked for as another member", "b", [&] { return frame::GetNode<CNode>(root, "a", 0); },
         refused},
        {"an occurrence under another parent",
         "a",
         [&] { return frame::GetNode<CNode>(frame::GetNode<CNode>(root, "other", 0), "a", 0); },
         refused},
        {"an occurrence removed since",
         "a",
         [&] {
             frame::AddValue(root, CNode::Element, "a", CSchemaString("gone"));
             CNode gone = frame::GetNode<CNode>(root, "a", 3);
             frame::RemoveNode(root, gone);
             return gone;
         },
         refused},
        {"the node walked", "a", [&] { return root; }, refused},
        {"an occurrence in another document", "a", [&] { return frame::GetNode<CNode>(otherRoot, "a", 0); },
         refused},
        {"an object made apart", "a", [] { return CNode(); }, refused},
        {"an object of no node", "a", [] { return CNode(static_cast<xercesc::DOMNode*>(nullptr)); },
         messages::kNoNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextOf(root, c.member, c.current()), c.next);
    }
    // Refusals change nothing: the walk goes on as before.
    EXPECT_EQ(root.ChildCountInternal(CNode::Element, "", "a"), 3);
    EXPECT_EQ(NextOf(root, "a", frame::GetNode<CNode>(root, "a", 1)), "a2");
}

// An object made from a node and an object of another document (the frame's
// ChildOf, which Get, GetAt and GetNext use) keeps the node's document alive:
// it reads and writes the node after every other object of that document
// went.
TEST(KitNextChild, AnObjectKeepsItsNodesOwnDocument) {
    CDoc doc;
    CNode root(doc.LoadFromString("<qmx><a>a0</a></qmx>"));
    CNode held(static_cast<xercesc::DOMNode*>(nullptr));
    {
        CDoc otherDoc;
        CNode otherRoot(otherDoc.LoadFromString("<t><a>t0</a></t>"));
        held = frame::ChildOf<CNode>(root, otherRoot.InternalGetAt(CNode::Element, "", "a", 0));
    }
    EXPECT_EQ(TextOf(held), "t0");
    held.InternalAppend(CNode::Attribute, "", "w", "1");
    EXPECT_EQ(CNode::GetNodeTextValue(held.InternalGetAt(CNode::Attribute, "", "w", 0)), "1");
    EXPECT_EQ(TextOf(frame::GetNode<CNode>(root, "a", 0)), "a0");
}
