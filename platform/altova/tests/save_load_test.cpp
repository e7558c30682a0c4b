// What the kit saves it loads back equal; what its loader would refuse, or
// read back otherwise, is refused when saving, with CXmlException.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMComment.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "altova/doc.h"
#include "altova/frame.h"
#include "altova/node.h"
#include "altova/text_codec.h"
#include "suite/hostile_xml.h"
#include "suite/log_capture.h"
#include "../src/document_limits.h"

using namespace altova;

namespace {

// A chain of depth elements under the root (the innermost holds a text, so
// that every one of them is an open element when read back).
void Chain(CNode& root, int depth) {
    CNode current(root.GetDOMNode());
    for (int level = 1; level < depth; ++level) {
        current.InternalAppend(CNode::Element, "", "a", "");
        current.InternalAttach(current.InternalGetAt(CNode::Element, "", "a", 0), current);
    }
    current.InternalSetElementValue("x");
}

void Attributes(CNode& root, int count) {
    for (int i = 0; i < count; ++i) {
        root.InternalAppend(CNode::Attribute, "", "a" + std::to_string(i), "v");
    }
}

void Pi(CNode& root, const std::string& target, const std::string& data) {
    root.InternalAppend(CNode::ProcessingInstruction, "", target, data);
}

// Nodes made through the DOM, with UTF-16 units no byte string of the system
// makes (a surrogate outside a pair, U+FFFE): a child <memo> of the kind given.
enum class Holder { Text, CData, Comment, Pi, Attribute };

void Units(CNode& root, Holder holder, const std::u16string& units) {
    xercesc::DOMDocument* doc = root.GetDOMNode()->getOwnerDocument();
    xercesc::DOMElement* memo = doc->createElement(u"memo");
    root.GetDOMNode()->appendChild(memo);
    switch (holder) {
        case Holder::Text: memo->appendChild(doc->createTextNode(units.c_str())); break;
        case Holder::CData: memo->appendChild(doc->createCDATASection(units.c_str())); break;
        case Holder::Comment: memo->appendChild(doc->createComment(units.c_str())); break;
        case Holder::Pi: memo->appendChild(doc->createProcessingInstruction(u"t", units.c_str())); break;
        case Holder::Attribute: memo->setAttribute(u"a", units.c_str()); break;
    }
}

struct Case {
    const char* name;
    std::function<void(CNode&)> build;
    const char* encoding;
    bool pretty;
    // empty: saves and loads back equal; else the reason the save is refused
    std::string refused;
};

const std::string kTooDeepForSize = "elements are nested too deeply for the size of the document";

const Case kCases[] = {
    // ---- limits ----
    {"chain_30000", [](CNode& r) { Chain(r, 30000); }, "UTF-8", false, ""},
    {"chain_at_depth_limit", [](CNode& r) { Chain(r, detail::kMaxDepth); }, "UTF-8", false, ""},
    {"chain_beyond_depth_limit", [](CNode& r) { Chain(r, detail::kMaxDepth + 1); }, "UTF-8", false,
     "elements are nested deeper than 50000 levels"},
    // With namespaces (SetXsiType declares xsi), the loader's budget for the
    // work of looking names up holds the depth lower.
    {"chain_20000_with_xsi_type", [](CNode& r) { Chain(r, 20000); frame::SetXsiType(r, "t"); }, "UTF-8",
     false, ""},
    {"chain_30000_with_xsi_type", [](CNode& r) { Chain(r, 30000); frame::SetXsiType(r, "t"); }, "UTF-8",
     false, kTooDeepForSize},
    // the budget grows with the text: indented, the same tree is within it
    {"chain_24000_with_xsi_type", [](CNode& r) { Chain(r, 24000); frame::SetXsiType(r, "t"); }, "UTF-8",
     false, kTooDeepForSize},
    {"chain_24000_with_xsi_type_indented", [](CNode& r) { Chain(r, 24000); frame::SetXsiType(r, "t"); },
     "ISO-8859-1", true, ""},
    {"attributes_at_limit", [](CNode& r) { Attributes(r, detail::kMaxAttributesPerElement); }, "UTF-8", false,
     ""},
    {"attributes_beyond_limit", [](CNode& r) { Attributes(r, detail::kMaxAttributesPerElement + 1); }, "UTF-8",
     false, "an element has more than 1000 attributes"},
    // xsi:type and its namespace declaration are two more
    {"attributes_with_xsi_type_beyond_limit",
     [](CNode& r) { Attributes(r, detail::kMaxAttributesPerElement - 1); frame::SetXsiType(r, "t"); },
     "UTF-8", false, "an element has more than 1000 attributes"},
    // ---- processing instructions ----
    {"pi_plain", [](CNode& r) { Pi(r, "t", "d e=\"1\""); }, "ISO-8859-1", true, ""},
    {"pi_without_data", [](CNode& r) { Pi(r, "t", ""); }, "ISO-8859-1", false, ""},
    {"pi_xml_stylesheet", [](CNode& r) { Pi(r, "xml-stylesheet", "href=\"a.xsl\""); }, "UTF-8", false, ""},
    {"pi_target_xml", [](CNode& r) { Pi(r, "xml", "d"); }, "UTF-8", false,
     "the processing instruction target \"xml\" is reserved"},
    {"pi_target_xml_upper_case", [](CNode& r) { Pi(r, "XmL", "d"); }, "UTF-8", false,
     "the processing instruction target \"XmL\" is reserved"},
    {"pi_data_with_end", [](CNode& r) { Pi(r, "t", "a?>b"); }, "UTF-8", false,
     "the data of processing instruction <?t?> holds \"?>\""},
    {"pi_data_with_leading_blank", [](CNode& r) { Pi(r, "t", " d"); }, "UTF-8", false,
     "the data of processing instruction <?t?> starts with white space"},
    {"pi_data_with_carriage_return", [](CNode& r) { Pi(r, "t", "a\rb"); }, "UTF-8", false,
     "the data of processing instruction <?t?> holds a carriage return"},
    {"pi_data_with_euro_in_latin1", [](CNode& r) { Pi(r, "t", "10 €"); }, "ISO-8859-1", false,
     "processing instruction <?t?> has a character the encoding of the document cannot carry"},
    {"pi_data_with_euro_in_utf8", [](CNode& r) { Pi(r, "t", "10 €"); }, "UTF-8", false, ""},
    {"pi_target_with_colon", [](CNode& r) { Pi(r, "a:b", "d"); }, "UTF-8", false, ""},
    {"pi_target_with_colon_and_namespaces", [](CNode& r) { Pi(r, "a:b", "d"); frame::SetXsiType(r, "t"); },
     "UTF-8", false, "the processing instruction target \"a:b\" has a colon, which a document with namespaces "
                     "cannot hold"},
    // ---- names and texts in ISO-8859-1 ----
    {"name_with_euro_in_latin1", [](CNode& r) { r.InternalAppend(CNode::Element, "", "prix€", "1"); },
     "ISO-8859-1", false, "the name \"prix€\" has a character the encoding of the document cannot carry"},
    {"name_with_euro_in_utf8", [](CNode& r) { r.InternalAppend(CNode::Element, "", "prix€", "1"); }, "UTF-8",
     false, ""},
    // ---- characters XML cannot carry, which no byte string makes ----
    {"lone_high_surrogate_in_text", [](CNode& r) { Units(r, Holder::Text, u"a\xD800" u"b"); }, "UTF-8", false,
     "element <memo> holds a character XML cannot carry (U+D800)"},
    {"lone_low_surrogate_in_text", [](CNode& r) { Units(r, Holder::Text, u"a\xDC00"); }, "ISO-8859-1", true,
     "element <memo> holds a character XML cannot carry (U+DC00)"},
    {"fffe_in_text", [](CNode& r) { Units(r, Holder::Text, u"\xFFFE"); }, "UTF-8", false,
     "element <memo> holds a character XML cannot carry (U+FFFE)"},
    {"ffff_in_attribute", [](CNode& r) { Units(r, Holder::Attribute, u"x\xFFFF"); }, "UTF-8", false,
     "element <memo> attribute a holds a character XML cannot carry (U+FFFF)"},
    {"lone_surrogate_in_cdata", [](CNode& r) { Units(r, Holder::CData, u"\xDBFF"); }, "UTF-8", false,
     "element <memo> holds a character XML cannot carry (U+DBFF)"},
    {"fffe_in_pi_data", [](CNode& r) { Units(r, Holder::Pi, u"d\xFFFE"); }, "UTF-8", false,
     "element <memo> holds a character XML cannot carry (U+FFFE)"},
    // a pair is one character: written as it stands, or as a reference
    {"surrogate_pair_in_utf8", [](CNode& r) { Units(r, Holder::Text, u"\xD83D\xDE00"); }, "UTF-8", false, ""},
    {"surrogate_pair_in_latin1", [](CNode& r) { Units(r, Holder::Attribute, u"\xD83D\xDE00"); }, "ISO-8859-1",
     true, ""},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SaveThenLoad : public ::testing::TestWithParam<Case> {};

TEST_P(SaveThenLoad, EqualOrRefused) {
    const Case& c = GetParam();
    CNode root;
    c.build(root);
    CDoc doc;
    doc.SetEncoding(c.encoding);
    doc.SetRootElementName("", "qmx");
    std::string saved;
    try {
        saved = doc.SaveToString(root, c.pretty, true);
    } catch (const CXmlException& e) {
        EXPECT_EQ(e.GetInfo(), "Cannot save the document: " + c.refused);
        return;
    }
    ASSERT_EQ(c.refused, "") << "saved";
    // Loaded and saved again, it is the same text (attributes aside, which
    // the parser may give in another order: the same length then, and the
    // same text from there on).
    auto again = [&c](const std::string& text) {
        CDoc reader;
        reader.SetEncoding(c.encoding);
        CNode loaded(reader.LoadFromString(text));
        return reader.SaveToString(loaded, c.pretty, true);
    };
    const std::string resaved = again(saved);
    EXPECT_EQ(resaved.size(), saved.size());
    EXPECT_TRUE(resaved == saved || again(resaved) == resaved);  // no diff of huge texts
}

INSTANTIATE_TEST_SUITE_P(Trees, SaveThenLoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(KitSaveThenLoad, WhatTheWriterRefusesTheLoaderRefusesToo) {
    // The unindented text of the 30 000-deep chain under an xsi:type.
    const std::string text = "<qmx xsi:type=\"t\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                             suite::test::hostile::Repeat("<a>", 29999) + "x" +
                             suite::test::hostile::Repeat("</a>", 29999) + "</qmx>";
    CDoc doc;
    try {
        doc.LoadFromString(text);
        ADD_FAILURE() << "loaded";
    } catch (const CXmlException& e) {
        EXPECT_NE(e.GetInfo().find(kTooDeepForSize), std::string::npos) << e.GetInfo();
    }
    // Without the namespace, the same chain loads.
    EXPECT_NO_THROW(doc.LoadFromString("<qmx>" + suite::test::hostile::Repeat("<a>", 29999) + "x" +
                                       suite::test::hostile::Repeat("</a>", 29999) + "</qmx>"));
}

// The root is written under the caller's name: a name the loader cannot
// read is refused at save, where it used to give a text that does not load.
TEST(KitSaveThenLoad, ARootNameThatIsNoXmlNameIsRefused) {
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "a", "1");
    for (const char* name : {"no name", "1qmx", "qmx>", "a:b:c"}) {
        SCOPED_TRACE(name);
        CDoc doc;
        doc.SetRootElementName("", name);
        try {
            const std::string saved = doc.SaveToString(root, false, true);
            ADD_FAILURE() << "saved " << saved;
        } catch (const CXmlException& e) {
            EXPECT_EQ(e.GetInfo().rfind("Cannot save the document: the root name", 0), 0u) << e.GetInfo();
        }
    }
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    CDoc reader;
    CNode reloaded(reader.LoadFromString(doc.SaveToString(root, false, true)));
    EXPECT_EQ(CNode::GetNodeTextValue(reloaded.InternalGetAt(CNode::Attribute, "", "a", 0)), "1");
}

// The caller names the root by a local name in a namespace; without a name,
// the root keeps its own name and namespace. Whatever saves loads, with the
// root read back in the namespace and under the name it was saved with; a
// name with a prefix, or a namespace no element can take as its default one,
// is refused at save rather than written as a text that does not load.
TEST(KitSaveThenLoad, TheRootIsSavedUnderANameThatLoads) {
    struct RootCase {
        const char* ns;    // given to SetRootElementName
        const char* name;  // nullptr: none given
        const char* own;   // the root's own name and namespace, set through the DOM ("" leaves it as made)
        const char* ownNs;
        const char* readNs;  // what the reload reads; nullptr: refused at save
        const char* readName;
    };
    const RootCase cases[] = {
        {"", "qmx", "", "", "", "qmx"},
        {"urn:q", "mx", "", "", "urn:q", "mx"},
        {"", "q:mx", "", "", nullptr, nullptr},
        {"urn:q", "q:mx", "", "", nullptr, nullptr},
        {"http://www.w3.org/2000/xmlns/", "mx", "", "", nullptr, nullptr},
        {"http://www.w3.org/XML/1998/namespace", "mx", "", "", nullptr, nullptr},
        {"", nullptr, "", "", "", "node"},
        {"", nullptr, "p:r", "urn:p", "urn:p", "r"},
        {"", nullptr, "r", "urn:p", "urn:p", "r"},
        {"", "qmx", "p:r", "urn:p", "", "qmx"},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " " + (c.name != nullptr ? c.name : "(no name)") + " own " + c.own);
        CNode root;
        root.InternalAppend(CNode::Attribute, "", "a", "1");
        CNode child;
        root.InternalAppendNode("", "c", child);
        if (*c.own != 0) {
            xercesc::DOMNode* node = root.GetDOMNode();
            node->getOwnerDocument()->renameNode(node, text::ToUtf16(c.ownNs).c_str(), text::ToUtf16(c.own).c_str());
        }
        CDoc doc;
        if (c.name != nullptr) {
            doc.SetRootElementName(c.ns, c.name);
        }
        std::string saved;
        try {
            saved = doc.SaveToString(root, false, true);
        } catch (const CXmlException& e) {
            EXPECT_EQ(c.readNs, nullptr) << e.GetInfo();
            EXPECT_EQ(e.GetInfo().rfind("Cannot save the document: the root", 0), 0u) << e.GetInfo();
            continue;
        }
        if (c.readNs == nullptr) {
            ADD_FAILURE() << "saved " << saved;
            continue;
        }
        // read back by a document that expects that root, and checks it
        CDoc reader;
        reader.EnableValidation(true);
        reader.SetRootElementName(c.readNs, c.readName);
        CNode loaded(static_cast<xercesc::DOMNode*>(nullptr));
        try {
            loaded = CNode(reader.LoadFromString(saved));
        } catch (const CAltovaException& e) {
            ADD_FAILURE() << e.GetInfo() << " loading " << saved;
            continue;
        }
        const XMLCh* uri = loaded.GetDOMNode()->getNamespaceURI();
        EXPECT_EQ(text::FromUtf16(uri != nullptr ? uri : u""), c.readNs) << saved;
        EXPECT_EQ(CNode::GetNodeTextValue(loaded.InternalGetAt(CNode::Attribute, "", "a", 0)), "1") << saved;
        EXPECT_EQ(loaded.ChildCountInternal(CNode::Element, "", "c"), 1) << saved;
    }
}

TEST(KitSaveThenLoad, ProcessingInstructionsReloadAsWritten) {
    CNode root;
    CNode memo;
    Pi(memo, "t", "a\x01" "b");  // a control character becomes a space, as in texts
    Pi(memo, "u", "d  e");
    root.InternalAppendNode("", "memo", memo);
    suite::test::LogCapture capture;
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    const std::string saved = doc.SaveToString(root, false, false);
    EXPECT_EQ(saved, "<qmx><memo><?t a b?><?u d  e?></memo></qmx>");
    EXPECT_TRUE(capture.Contains("altova.xml", "WARN", "Control characters in element <memo> were written as spaces"));
    CDoc reader;
    CNode loaded(reader.LoadFromString(saved));
    CNode loadedMemo(loaded.InternalGetAt(CNode::Element, "", "memo", 0));
    EXPECT_EQ(CNode::GetNodeTextValue(loadedMemo.InternalGetAt(CNode::ProcessingInstruction, "", "t", 0)), "a b");
    EXPECT_EQ(CNode::GetNodeTextValue(loadedMemo.InternalGetAt(CNode::ProcessingInstruction, "", "u", 0)), "d  e");
}

TEST(KitSaveThenLoad, Latin1WithoutDeclarationKeepsToAscii) {
    // Without a declaration the loader reads UTF-8: ISO-8859-1 text then
    // writes every character beyond ASCII as a reference.
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "a", "été");
    root.InternalAppend(CNode::Element, "", "t", "10 € été");
    root.InternalAppend(CNode::CData, "", "", "çà");
    CDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    const std::string saved = doc.SaveToString(root, false, false);
    EXPECT_EQ(saved, "<qmx a=\"&#233;t&#233;\"><t>10 &#8364; &#233;t&#233;</t>&#231;&#224;</qmx>");
    CDoc reader;
    CNode loaded(reader.LoadFromString(saved));
    EXPECT_EQ(CNode::GetNodeTextValue(loaded.InternalGetAt(CNode::Element, "", "t", 0)), "10 € été");
    EXPECT_EQ(CNode::GetNodeTextValue(loaded.InternalGetAt(CNode::Attribute, "", "a", 0)), "été");
}

// What a reader of the tree sees: below the root, each element's namespace
// and name; for every element its attributes (without the namespace
// declarations) by namespace and name; and the text of the elements without
// child elements (indentation between elements is no text a reader reads).
std::string Reading(xercesc::DOMNode* root) {
    using xercesc::DOMNode;
    auto bytes = [](const XMLCh* units) { return text::FromUtf16(units); };
    std::string out;
    std::vector<std::pair<DOMNode*, int>> pending{{root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        out += std::string(static_cast<std::size_t>(depth), ' ') + "{" + bytes(node->getNamespaceURI()) + "}" +
               (node == root ? "root" : bytes(node->getLocalName() ? node->getLocalName() : node->getNodeName()));
        std::vector<std::string> attributes;
        xercesc::DOMNamedNodeMap* map = node->getAttributes();
        for (XMLSize_t i = 0; i < map->getLength(); ++i) {
            DOMNode* attr = map->item(i);
            std::u16string uri = attr->getNamespaceURI() ? attr->getNamespaceURI() : u"";
            if (uri != u"http://www.w3.org/2000/xmlns/") {
                attributes.push_back(" {" + bytes(uri.c_str()) + "}" + bytes(attr->getLocalName()) + "=" +
                                     bytes(attr->getNodeValue()));
            }
        }
        std::sort(attributes.begin(), attributes.end());
        for (const std::string& attribute : attributes) {
            out += attribute;
        }
        std::vector<DOMNode*> elements;
        for (DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            if (c->getNodeType() == DOMNode::ELEMENT_NODE) {
                elements.insert(elements.begin(), c);
            }
        }
        if (elements.empty()) {
            out += " text=\"" + CNode(node).InternalGetElementValue() + "\"";
        }
        out += "\n";
        for (DOMNode* element : elements) {
            pending.emplace_back(element, depth + 1);
        }
    }
    return out;
}

void Comment(CNode& parent, const std::u16string& text) {
    parent.GetDOMNode()->appendChild(parent.GetDOMNode()->getOwnerDocument()->createComment(text.c_str()));
}

CNode Child(CNode& parent, const std::string& ns, const std::string& name) {
    parent.InternalAppend(CNode::Element, ns, name, "");
    return CNode(parent.InternalGetAt(CNode::Element, ns, name.substr(name.find(':') + 1), 0));
}

struct Tree {
    const char* name;
    std::function<void(CNode&)> build;
};

const Tree kTrees[] = {
    // set through the kit, each in its own namespace: two prefixes
    {"attributes_in_two_namespaces",
     [](CNode& r) {
         r.InternalSetAttribute("a", "urn:a", "1");
         r.InternalSetAttribute("b", "urn:b", "2");
     }},
    {"one_name_in_two_namespaces",
     [](CNode& r) {
         r.InternalSetAttribute("a", "urn:a", "1");
         r.InternalSetAttribute("a", "urn:b", "2");
         frame::SetXsiType(r, "t");
     }},
    // no prefix of its own: it takes one, its element stays in no namespace
    {"unprefixed_namespaced_attribute",
     [](CNode& r) {
         CNode child = Child(r, "", "memo");
         child.InternalAppend(CNode::Attribute, "urn:a", "x", "1");
         child.InternalSetElementValue("t");
     }},
    // one prefix in scope for it already
    {"unprefixed_attribute_in_xsi",
     [](CNode& r) {
         frame::SetXsiType(r, "t");
         Child(r, "", "memo").InternalAppend(CNode::Attribute, frame::kXsiNamespace, "nil", "true");
     }},
    // the element's own prefix names another namespace
    {"prefix_taken_by_the_element",
     [](CNode& r) {
         CNode child = Child(r, "urn:e", "p:memo");
         child.InternalAppend(CNode::Attribute, "urn:other", "p:x", "1");
         child.InternalAppend(CNode::Attribute, "urn:e", "p:y", "2");
     }},
    // an element in no namespace carrying a default namespace declaration
    {"declaration_against_its_element",
     [](CNode& r) {
         CNode child = Child(r, "", "memo");
         child.InternalAppend(CNode::Attribute, "http://www.w3.org/2000/xmlns/", "xmlns", "urn:x");
         Child(child, "urn:x", "inner").InternalSetElementValue("v");
     }},
    // comments and processing instructions alone are no element content
    {"element_holding_only_a_comment",
     [](CNode& r) {
         CNode child = Child(r, "", "memo");
         Comment(child, u"c");
         Comment(child, u"d");
         Child(r, "", "after").InternalSetElementValue("x");
     }},
    {"element_holding_only_a_pi",
     [](CNode& r) {
         CNode child = Child(r, "", "memo");
         Pi(child, "t", "d");
     }},
    {"comment_among_elements",
     [](CNode& r) {
         CNode child = Child(r, "", "list");
         Child(child, "", "a").InternalSetElementValue("1");
         Comment(child, u"c");
         Child(child, "", "b");
     }},
};

void PrintTo(const Tree& tree, std::ostream* out) { *out << tree.name; }

class TreeSaveThenLoad : public ::testing::TestWithParam<Tree> {};

TEST_P(TreeSaveThenLoad, ReadsBackEqual) {
    CNode root;
    GetParam().build(root);
    const std::string built = Reading(root.GetDOMNode());
    for (const char* encoding : {"ISO-8859-1", "UTF-8"}) {
        for (bool pretty : {false, true}) {
            SCOPED_TRACE(std::string(encoding) + (pretty ? " indented" : ""));
            CDoc doc;
            doc.SetEncoding(encoding);
            doc.SetRootElementName("", "qmx");
            const std::string saved = doc.SaveToString(root, pretty, true);
            CDoc reader;
            CNode loaded;
            ASSERT_NO_THROW(loaded = CNode(reader.LoadFromString(saved))) << saved;
            EXPECT_EQ(Reading(loaded.GetDOMNode()), built) << saved;
            // Saved again, the same (attributes may come in another order).
            reader.SetEncoding(encoding);
            const std::string resaved = reader.SaveToString(loaded, pretty, true);
            EXPECT_EQ(resaved.size(), saved.size()) << resaved;
            CDoc again;
            EXPECT_EQ(Reading(again.LoadFromString(resaved)), built);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeSaveThenLoad, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<Tree>& info) { return std::string(info.param.name); });

// A comment is no data: what cannot be written in it is written as "?" with
// one warning, and the document is saved whole.
TEST(KitSaveThenLoad, CommentsWriteWhatCannotBeWrittenAsQuestionMarks) {
    struct Case {
        const char* name;
        std::u16string comment;
        const char* encoding;
        bool declaration;
        const char* written;  // the comment as saved
    } cases[] = {
        {"euro_in_latin1", u"10 \u20AC", "ISO-8859-1", true, "<!--10 ?-->"},
        {"euro_in_utf8", u"10 \u20AC", "UTF-8", true, "<!--10 \xE2\x82\xAC-->"},
        {"latin1_without_declaration", u"\u00E9t\u00E9", "ISO-8859-1", false, "<!--?t?-->"},
        {"pair_in_latin1", u"a\xD83D\xDE00" u"b", "ISO-8859-1", true, "<!--a?b-->"},
        {"lone_surrogate_in_utf8", u"a\xD800" u"b", "UTF-8", true, "<!--a?b-->"},
        {"fffe_in_utf8", u"\xFFFE", "UTF-8", true, "<!--?-->"},
        {"latin1_letters_in_latin1", u"\u00E9t\u00E9", "ISO-8859-1", true, "<!--\xE9t\xE9-->"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNode root;
        CNode memo = Child(root, "", "memo");
        Comment(memo, c.comment);
        memo.InternalAppend(CNode::Element, "", "prix", "10 €");
        suite::test::LogCapture capture;
        CDoc doc;
        doc.SetEncoding(c.encoding);
        doc.SetRootElementName("", "qmx");
        const std::string saved = doc.SaveToString(root, true, c.declaration);
        EXPECT_NE(saved.find(c.written), std::string::npos) << saved;
        const bool replaced = std::string(c.written).find('?') != std::string::npos;
        const std::vector<suite::test::LogLine> warnings = capture.Lines("altova.xml", "WARN");
        ASSERT_EQ(warnings.size(), replaced ? 1u : 0u);
        if (replaced) {
            EXPECT_EQ(warnings[0].text,
                      "Characters that cannot be written in a comment in element <memo> were written as \"?\"");
        }
        CDoc reader;
        CNode loaded(reader.LoadFromString(saved));
        CNode loadedMemo(loaded.InternalGetAt(CNode::Element, "", "memo", 0));
        EXPECT_EQ(CNode::GetNodeTextValue(loadedMemo.InternalGetAt(CNode::Element, "", "prix", 0)), "10 €");
    }
    // Names and processing instructions are no comments: still refused.
    CNode root;
    Pi(root, "t", "10 €");
    CDoc doc;
    doc.SetEncoding("ISO-8859-1");
    EXPECT_THROW(doc.SaveToString(root, true, true), CXmlException);
}

}  // namespace
