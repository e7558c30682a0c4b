// The encoding of a loaded document is decided once, before parsing: hostile
// shapes in refused encodings never reach the parser; the accepted encodings
// load with their characters.
#include <cstddef>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "altova/doc.h"
#include "altova/node.h"
#include "suite/hostile_xml.h"
#include "suite/xerces_work.h"

using namespace altova;
using suite::test::HostileXml;

namespace {

std::string NameOf(const ::testing::TestParamInfo<HostileXml>& info) { return info.param.name; }

const bool kXercesCounted = suite::test::XercesWork::Install();

class RefusedEncoding : public ::testing::TestWithParam<HostileXml> {};

// Refused by the encoding at the start of the text, so neither an entity nor
// a tag was read: Xerces-C does the same work at both scales of the shape.
TEST_P(RefusedEncoding, BeforeAnyTagIsRead) {
    ASSERT_TRUE(kXercesCounted);
    std::size_t work[2] = {0, 0};
    for (int scale : {1, 2}) {
        const std::string text = GetParam().text("qmx", scale);
        CDoc doc;
        std::string message;
        const std::size_t before = suite::test::XercesWork::Bytes();
        try {
            doc.LoadFromString(text);
            ADD_FAILURE() << "loaded";
        } catch (const CXmlException& e) {
            message = e.GetInfo();
        }
        work[scale - 1] = suite::test::XercesWork::Bytes() - before;
        EXPECT_EQ(message.rfind("XML error at line 1, column ", 0), 0u) << message;
        EXPECT_TRUE(message.find("is not accepted") != std::string::npos ||
                    message.find("the byte order mark says UTF-8") != std::string::npos)
            << message;
    }
    EXPECT_EQ(work[1], work[0]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RefusedEncoding, ::testing::ValuesIn(suite::test::EncodingShapeDocuments()),
                         NameOf);

struct Accepted {
    const char* name;
    std::string text;
    std::string value;  // the root's text and attribute, as the kit's Windows-1252 bytes
};

const Accepted kAccepted[] = {
    {"utf8", "<qmx a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xE2\x82\xAC</qmx>", "\xE9\x80"},
    {"utf8_bom", "\xEF\xBB\xBF<qmx a=\"\xC3\xA9\">\xC3\xA9</qmx>", "\xE9"},
    {"utf8_bom_declared", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<qmx a=\"\xC3\xA9\">\xC3\xA9</qmx>",
     "\xE9"},
    {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><qmx a=\"\xE9\">\xE9</qmx>", "\xE9"},
    {"latin1_alias", "<?xml version='1.0' encoding='latin1'?><qmx a='\xE9'>\xE9</qmx>", "\xE9"},
    // the same byte, read as the declaration says: the euro sign
    {"windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><qmx a=\"\x80\">\x80</qmx>", "\x80"},
    {"cp1252_alias", "<?xml version=\"1.0\" encoding=\"CP1252\"?><qmx a=\"\x80\xE9\">\x80\xE9</qmx>", "\x80\xE9"},
    {"us_ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><qmx a=\"ete\">ete</qmx>", "ete"},
};

void PrintTo(const Accepted& accepted, std::ostream* out) { *out << accepted.name; }

class AcceptedEncoding : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedEncoding, LoadsWithItsCharacters) {
    const Accepted& accepted = GetParam();
    CDoc doc;
    CNode root(doc.LoadFromString(accepted.text));
    EXPECT_EQ(root.InternalGetElementValue(), accepted.value);
    EXPECT_EQ(CNode::GetNodeTextValue(root.InternalGetAt(CNode::Attribute, "", "a", 0)), accepted.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, AcceptedEncoding, ::testing::ValuesIn(kAccepted),
                         [](const ::testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

TEST(KitEncoding, BytesBeyondTheDeclaredEncodingAreRefusedByTheParser) {
    CDoc doc;
    // US-ASCII has no é; UTF-8 (the default) has no lone E9
    EXPECT_THROW(doc.LoadFromString("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><qmx>\xE9</qmx>"), CXmlException);
    EXPECT_THROW(doc.LoadFromString("<qmx>\xE9</qmx>"), CXmlException);
}

}  // namespace
