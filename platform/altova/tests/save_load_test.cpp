// What the kit saves it loads back equal; what its loader would refuse, or
// read back otherwise, is refused when saving, with CXmlException.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "altova/doc.h"
#include "altova/frame.h"
#include "altova/node.h"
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

}  // namespace
