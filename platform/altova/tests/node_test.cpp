// Node wrappers: the operations the schema classes rely on, ownership across
// documents, and failures instead of crashes.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "../src/document_holder.h"
#include "altova/doc.h"
#include "altova/node.h"

using namespace altova;

namespace {

std::string Save(CNode& root, const std::string& name = "qmx") {
    CDoc doc;
    doc.SetRootElementName("", name);
    return doc.SaveToString(root, false, false);
}

std::string Thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const CAltovaException& e) {
        return e.GetInfo();
    }
    return "no exception";
}

}  // namespace

TEST(KitNode, ValueChildrenByKindAndName) {
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "id", "A1");
    root.InternalAppend(CNode::Element, "", "item", "one");
    root.InternalAppend(CNode::Element, "", "other", "x");
    root.InternalAppend(CNode::Element, "", "item", "three");
    root.InternalInsertAt(CNode::Element, "", "item", 1, "two");
    root.InternalAppend(CNode::Attribute, "", "id", "A2");  // an attribute is replaced

    EXPECT_EQ(root.ChildCountInternal(CNode::Element, "", "item"), 3);
    EXPECT_EQ(root.ChildCountInternal(CNode::Attribute, "", "id"), 1);
    EXPECT_FALSE(root.InternalHasChild(CNode::Element, "", "none"));
    EXPECT_EQ(CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "item", 1)), "two");
    root.InternalReplaceAt(CNode::Element, "", "item", 2, "drei");
    root.InternalRemoveAt(CNode::Element, "", "item", 0);
    root.InternalRemoveAt(CNode::Element, "", "item", 7);  // nothing there: nothing happens
    root.InternalRemoveAt(CNode::Attribute, "", "missing", 0);
    EXPECT_EQ(Save(root), "<qmx id=\"A2\"><other>x</other><item>two</item><item>drei</item></qmx>");

    xercesc::DOMNode* first = root.InternalGetFirstChild(CNode::Element, "", "item");
    xercesc::DOMNode* second = root.InternalGetNextChild(CNode::Element, "", "item", first);
    EXPECT_EQ(CNode::GetNodeTextValue(second), "drei");
    EXPECT_EQ(root.InternalGetNextChild(CNode::Element, "", "item", second), nullptr);
}

TEST(KitNode, FailuresThrowInsteadOfCrashing) {
    CNode none(nullptr);
    CNode root;
    root.InternalAppend(CNode::Element, "", "item", "one");
    std::string noNode = messages::kNoNode;
    std::string noOccurrence = messages::kNoOccurrence;
    EXPECT_EQ(Thrown([&] { none.ChildCountInternal(0, "", "a"); }), noNode);
    EXPECT_EQ(Thrown([&] { none.InternalAppend(0, "", "a", "b"); }), noNode);
    EXPECT_EQ(Thrown([&] { none.InternalGetElementValue(); }), noNode);
    EXPECT_EQ(Thrown([&] { CNode::GetNodeTextValue(nullptr); }), noNode);
    EXPECT_EQ(Thrown([&] { root.InternalAppendNode("", "x", none); }), noNode);
    EXPECT_EQ(Thrown([&] { root.InternalGetAt(0, "", "item", 1); }), noOccurrence);
    EXPECT_EQ(Thrown([&] { root.InternalGetAt(0, "", "item", -1); }), noOccurrence);
    EXPECT_EQ(Thrown([&] { root.InternalReplaceAt(1, "", "id", 0, "x"); }), noOccurrence);
    EXPECT_EQ(Thrown([&] { root.InternalInsertAt(0, "", "item", 5, "x"); }), noOccurrence);
    EXPECT_EQ(Thrown([&] { root.InternalGetNextChild(0, "", "item", nullptr); }), noNode);
    // Placing a node under itself is refused, the tree left as it was.
    EXPECT_NE(Thrown([&] { root.InternalAppendNode("", "self", root); }), "no exception");
    EXPECT_EQ(root.ChildCountInternal(0, "", "item"), 1);
}

// Built bottom-up from default-constructed nodes; writing through a child
// after it was placed lands in the tree.
TEST(KitNode, ChildDesignatesThePlacedNode) {
    CNode root;
    CNode person;
    CNode alias = person;  // a copy made before placing follows too
    root.InternalAppendNode("", "personne", person);
    person.InternalAppend(CNode::Attribute, "", "id", "P1");
    alias.InternalAppend(CNode::Element, "", "nom", "Dupont");
    CNode civility;
    person.InternalAppendNode("", "civilite", civility);
    civility.InternalSetElementValue("M");
    EXPECT_EQ(Save(root),
              "<qmx><personne id=\"P1\"><nom>Dupont</nom><civilite>M</civilite></personne></qmx>");
    EXPECT_EQ(person.GetDOMNode()->getParentNode(), root.GetDOMNode());

    // Another object over a default-constructed node places it under a name
    // in a namespace (a new element takes over); the object made with the
    // node follows, and is taken out of the tree again.
    CNode made;
    made.InternalAppend(CNode::Attribute, "", "k", "v");
    CNode parent;
    CNode same(made.GetDOMNode());
    parent.InternalAppendNode("urn:n", "q", same);
    EXPECT_EQ(made.GetDOMNode(), same.GetDOMNode());
    parent.InternalRemove(made);
    EXPECT_EQ(parent.ChildCountInternal(CNode::Element, "urn:n", "q"), 0);
    EXPECT_EQ(CNode::GetNodeTextValue(made.InternalGetAt(CNode::Attribute, "", "k", 0)), "v");
}

TEST(KitNode, ChildFromAnotherDocumentIsImported) {
    CDoc source;
    CNode loaded(source.LoadFromString("<a><b x=\"1\">text<c/></b></a>"));
    CNode b(loaded.InternalGetAt(CNode::Element, "", "b", 0));
    CNode c(b.InternalGetAt(CNode::Element, "", "c", 0));

    CDoc target;
    CNode root(target.LoadFromString("<qmx/>"));
    root.InternalAppendNode("", "copie", b);
    b.InternalAppend(CNode::Attribute, "", "y", "2");  // lands in the target tree
    c.InternalAppend(CNode::Attribute, "", "z", "3");  // so does a descendant's
    EXPECT_EQ(Save(root), "<qmx><copie x=\"1\" y=\"2\">text<c z=\"3\"/></copie></qmx>");
    // The original stays where it was, and is what objects made since read.
    EXPECT_EQ(Save(loaded, "a"), "<a><b x=\"1\">text<c/></b></a>");
    CNode again(loaded.InternalGetAt(CNode::Element, "", "b", 0));
    again.InternalAppend(CNode::Attribute, "", "w", "4");
    EXPECT_EQ(Save(loaded, "a"), "<a><b w=\"4\" x=\"1\">text<c/></b></a>");

    // Insert and replace place nodes of other documents the same way.
    CNode first;
    first.InternalSetElementValue("1");
    CNode zero;
    zero.InternalSetElementValue("0");
    CNode two;
    two.InternalSetElementValue("2");
    root.InternalAppendNode("", "n", first);
    root.InternalInsertNodeAt("", "n", 0, zero);
    root.InternalReplaceNodeAt("", "n", 1, two);
    EXPECT_EQ(Save(root), "<qmx><copie x=\"1\" y=\"2\">text<c z=\"3\"/></copie><n>0</n><n>2</n></qmx>");
    root.InternalRemove(zero);
    root.InternalRemove(zero);  // no longer a child: nothing happens
    EXPECT_EQ(root.ChildCountInternal(CNode::Element, "", "n"), 1);
}

// A copy into another document carries every kind of node the way Xerces's
// importNode did: texts, CDATA sections, comments, processing instructions,
// names and attributes in namespaces, an attribute whose value the DOM holds
// as several texts (joined), an attribute made an identifier. The copy is
// read and saved against the text the source was made from.
TEST(KitNode, ACopyIntoAnotherDocumentCarriesEveryKindOfNode) {
    const std::string inner = "t&amp;1<![CDATA[<c>]]><!--k--><?pi d?><e id=\"e1\" two=\"first-second\">"
                              "<p:n p:a=\"v\" xmlns:p=\"urn:p\">x</p:n></e>u";
    CDoc source;
    CNode loaded(source.LoadFromString("<a><b k=\"1\">" + inner + "</b></a>"));
    auto* e = static_cast<xercesc::DOMElement*>(
        CNode(loaded.InternalGetAt(CNode::Element, "", "b", 0)).InternalGetAt(CNode::Element, "", "e", 0));
    // the DOM's own changes: a value of two texts, an identifier
    e->setAttribute(u"two", u"first");
    e->getAttributeNode(u"two")->appendChild(e->getOwnerDocument()->createTextNode(u"-second"));
    e->setIdAttribute(u"id", true);
    CNode b(loaded.InternalGetAt(CNode::Element, "", "b", 0));

    CDoc target;
    CNode root(target.LoadFromString("<qmx/>"));
    root.InternalAppendNode("", "copie", b);
    EXPECT_EQ(Save(root), "<qmx><copie k=\"1\">" + inner + "</copie></qmx>");
    EXPECT_EQ(Save(loaded, "a"), "<a><b k=\"1\">" + inner + "</b></a>");
    CNode copiedE(b.InternalGetAt(CNode::Element, "", "e", 0));
    EXPECT_EQ(CNode::GetNodeTextValue(copiedE.InternalGetAt(CNode::Attribute, "", "two", 0)), "first-second");
    EXPECT_EQ(CNode::GetNodeTextValue(b.GetDOMNode()), "t&1<c>xu");
    EXPECT_EQ(root.GetDOMNode()->getOwnerDocument()->getElementById(u"e1"), copiedE.GetDOMNode());
}

// A message built bottom-up from default-constructed objects lands in a tree
// of another document (a copy) when its root is a loaded one, or was made
// before the thread's scratch document was retired: the objects of its
// descendants, made before the copy, designate the copies, so what is written
// through them after lands in the tree, down to the grandchildren.
TEST(KitNode, DescendantsOfAChildCopiedInFollowTheirCopies) {
    enum class Root { Loaded, MadeBeforeTheScratchWasRetired };
    for (Root kind : {Root::Loaded, Root::MadeBeforeTheScratchWasRetired}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CDoc doc;
        CNode root = kind == Root::Loaded ? CNode(doc.LoadFromString("<qmx/>")) : CNode();
        if (kind == Root::MadeBeforeTheScratchWasRetired) {
            for (std::size_t i = 0; i < detail::DocumentHolder::kScratchDiscardLimit; ++i) {
                CNode dropped;  // a left-over of the root's scratch document
            }
        }
        std::string expected = "<qmx>";
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            CNode message;
            CNode variables;
            message.InternalAppendNode("", "variables", variables);
            CNode variable;
            variables.InternalAppendNode("", "variable", variable);
            ASSERT_NE(message.GetDOMNode()->getOwnerDocument(), root.GetDOMNode()->getOwnerDocument());
            root.InternalAppendNode("", "message", message);
            variables.InternalAppend(CNode::Attribute, "", "location", "L" + n);
            variable.InternalAppend(CNode::Attribute, "", "name", "N" + n);
            variable.InternalSetElementValue("v" + n);
            CNode value;  // made after: placed under a copy
            variable.InternalAppendNode("", "value", value);
            value.InternalSetElementValue("x" + n);
            expected += "<message><variables location=\"L" + n + "\"><variable name=\"N" + n +
                        "\">v" + n + "<value>x" + n + "</value></variable></variables></message>";
        }
        EXPECT_EQ(Save(root), expected + "</qmx>");
    }
}

// A wrapper keeps its document alive: no wrapper points into freed memory.
TEST(KitNode, WrappersOutliveTheirDocumentObject) {
    std::unique_ptr<CNode> item;
    {
        CDoc doc;
        CNode root(doc.LoadFromString("<qmx><item>kept</item></qmx>"));
        item = std::make_unique<CNode>(root.InternalGetAt(CNode::Element, "", "item", 0));
    }
    EXPECT_EQ(item->InternalGetElementValue(), "kept");
    item->InternalSetElementValue("still there");
    EXPECT_EQ(item->InternalGetElementValue(), "still there");

    CNode removed;
    {
        CNode root;
        root.InternalAppendNode("", "x", removed);
        root.InternalRemove(removed);
    }
    removed.InternalAppend(CNode::Attribute, "", "a", "b");
    EXPECT_EQ(removed.ChildCountInternal(CNode::Attribute, "", "a"), 1);
}

TEST(KitNode, MixedContentAndXsiType) {
    CNode node;
    node.InternalAppend(CNode::Element, "", "child", "c");
    node.InternalSetElementValue("first");
    node.InternalAppend(CNode::Text, "", "#text", " more");
    node.InternalAppend(CNode::CData, "", "#cdata", "<raw>");
    node.InternalAppend(CNode::ProcessingInstruction, "", "target", "data");
    node.InternalSetAttribute("type", "http://www.w3.org/2001/XMLSchema-instance", "audit_type");
    EXPECT_EQ(node.InternalGetElementValue(), "first more<raw>");
    EXPECT_EQ(node.ChildCountInternal(CNode::ProcessingInstruction, "", "target"), 1);
    EXPECT_EQ(Save(node, "n"),
              "<n xsi:type=\"audit_type\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "first<child>c</child> more<![CDATA[<raw>]]><?target data?></n>");
    // The text of an element is that of all its descendants, in document order.
    EXPECT_EQ(CNode::GetNodeTextValue(node.GetDOMNode()), "firstc more<raw>");
    CDoc doc;
    CNode loaded(doc.LoadFromString("<a>x<!--no--><b>y<c>z</c></b><![CDATA[w]]><?p q?></a>"));
    EXPECT_EQ(CNode::GetNodeTextValue(loaded.GetDOMNode()), "xyzw");
}

// Prefix adjustment gives a node of a namespace the prefix declared for that
// namespace where it stands (an attribute only when it is to be qualified),
// and leaves nodes of no namespace, and nodes that have a prefix, alone.
TEST(KitNode, PrefixAdjustmentInADocumentWithNamespaces) {
    CDoc doc;
    CNode root(doc.LoadFromString("<a xmlns:p=\"urn:p\" xmlns:o=\"urn:o\"><b/><o:d/></a>"));
    auto* element = static_cast<xercesc::DOMElement*>(root.GetDOMNode());
    xercesc::DOMDocument* document = element->getOwnerDocument();
    // made by a program: in a namespace, without a prefix
    xercesc::DOMElement* inner = document->createElementNS(u"urn:p", u"c");
    element->appendChild(inner);
    element->setAttributeNS(u"urn:p", u"q", u"1");
    element->setAttributeNS(u"urn:p", u"r", u"2");
    xercesc::DOMNode* plain = root.InternalGetFirstChild(CNode::Element, "", "b");
    xercesc::DOMNode* prefixed = root.InternalGetFirstChild(CNode::Element, "urn:o", "d");
    ASSERT_NE(prefixed, nullptr);
    EXPECT_NE(Save(root, "a").find("<c xmlns=\"urn:p\"/>"), std::string::npos);

    CNode::InternalAdjustPrefix(inner, true);
    CNode::InternalAdjustPrefix(element->getAttributeNodeNS(u"urn:p", u"q"), true);
    CNode::InternalAdjustPrefix(element->getAttributeNodeNS(u"urn:p", u"r"), false);
    CNode::InternalAdjustPrefix(plain, true);
    CNode::InternalAdjustPrefix(prefixed, true);
    auto prefix = [](const xercesc::DOMNode* node) {
        return node->getPrefix() == nullptr ? std::u16string(u"(none)")
                                            : std::u16string(node->getPrefix());
    };
    EXPECT_EQ(prefix(inner), u"p");
    EXPECT_EQ(prefix(element->getAttributeNodeNS(u"urn:p", u"q")), u"p");
    EXPECT_EQ(prefix(element->getAttributeNodeNS(u"urn:p", u"r")), u"(none)");
    EXPECT_EQ(prefix(plain), u"(none)");
    EXPECT_EQ(prefix(prefixed), u"o");
    const std::string saved = Save(root, "a");
    EXPECT_NE(saved.find("<b/><o:d/><p:c/></a>"), std::string::npos) << saved;
    CDoc again;
    CNode reloaded(again.LoadFromString(saved));
    EXPECT_NE(reloaded.InternalGetFirstChild(CNode::Element, "urn:p", "c"), nullptr);
}

TEST(KitNode, ReadsByIndexFollowChangesToTheTree) {
    CNode root;
    for (int i = 0; i < 10; ++i) {
        root.InternalAppend(CNode::Element, "", "item", std::to_string(i));
        root.InternalAppend(CNode::Element, "", "other", "x");
    }
    auto text = [&root](int i) {
        return CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "item", i));
    };
    // forwards, backwards, from the start
    for (int i : {3, 4, 9, 7, 8, 2, 0, 5}) {
        EXPECT_EQ(text(i), std::to_string(i));
    }
    root.InternalRemoveAt(CNode::Element, "", "item", 0);
    EXPECT_EQ(text(8), "9");
    EXPECT_EQ(text(0), "1");
    root.InternalInsertAt(CNode::Element, "", "item", 1, "new");
    EXPECT_EQ(text(1), "new");
    EXPECT_EQ(text(2), "2");
    EXPECT_THROW(text(10), CAltovaException);
    // changes made through the DOM itself are seen too
    xercesc::DOMNode* first = root.InternalGetAt(CNode::Element, "", "item", 0);
    first->getParentNode()->removeChild(first);
    EXPECT_EQ(text(0), "new");
    EXPECT_EQ(root.ChildCountInternal(CNode::Element, "", "item"), 9);
    // a test of presence, then an occurrence added
    EXPECT_FALSE(root.InternalHasChild(CNode::Element, "", "late"));
    root.InternalAppend(CNode::Element, "", "late", "l");
    EXPECT_TRUE(root.InternalHasChild(CNode::Element, "", "late"));
    EXPECT_EQ(CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "late", 0)), "l");
}

TEST(KitNode, AttributeReadsFollowChangesToTheElement) {
    CDoc doc;
    CNode root(doc.LoadFromString(R"(<a xmlns:p="urn:p" z="1" p:id="ns" id="plain" b="2"/>)"));
    auto read = [&root](const char* name) {
        return root.InternalHasChild(CNode::Attribute, "", name)
                   ? CNode::GetNodeTextValue(root.InternalGetAt(CNode::Attribute, "", name, 0))
                   : std::string("absent");
    };
    // found whatever their order in the text; a prefixed namesake is not ours
    EXPECT_EQ(read("id"), "plain");
    EXPECT_EQ(read("z"), "1");
    EXPECT_EQ(read("b"), "2");
    auto* element = static_cast<xercesc::DOMElement*>(root.GetDOMNode());
    // a value of several texts reads whole
    xercesc::DOMAttr* b = element->getAttributeNode(u"b");
    b->appendChild(element->getOwnerDocument()->createTextNode(u"3"));
    EXPECT_EQ(read("b"), "23");
    // removed, then put back as a new node, through the DOM itself
    element->removeAttribute(u"id");
    EXPECT_EQ(read("id"), "absent");
    element->setAttribute(u"id", u"again");
    EXPECT_EQ(read("id"), "again");
    // a namespace without a prefix, given by a program, shares the name only
    element->setAttributeNS(u"urn:x", u"z", u"other");
    EXPECT_EQ(read("z"), "1");
    element->removeAttributeNS(nullptr, u"z");
    EXPECT_EQ(read("z"), "absent");
    EXPECT_EQ(root.ChildCountInternal(CNode::Attribute, "", "z"), 0);
    EXPECT_EQ(root.ChildCountInternal(CNode::Attribute, "urn:x", "z"), 1);
}
