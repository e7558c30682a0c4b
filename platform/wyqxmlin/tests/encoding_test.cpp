// The encoding decision of XML texts from outside, as XML 1.0 Appendix F
// takes it: byte order mark, first four bytes, declaration.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "wyqxmlin/encoding.h"

namespace {

using wyq::xmlin::DecideEncoding;
using wyq::xmlin::Encoding;
using wyq::xmlin::EncodingDecision;

// One row of the table; encoding and mark are compared for accepted rows only, so in a refused row
// their values have no effect.
struct Case {
    const char* name;
    std::string text;
    const char* refused;  // nullptr: accepted
    Encoding encoding;
    std::size_t mark;
};

// Takes the size explicitly because a string built from a plain literal stops at its first NUL:
// "<\0q\0" would shrink to "<" and the wide rows would test nothing wide.
std::string Bytes(const char* bytes, std::size_t size) { return std::string(bytes, size); }

// Rows follow the order in which the decision is taken, since an earlier step hides later ones.
// The sizes given to Bytes count the NULs: utf16le_mark is 2 bytes of mark and 4 characters of 2
// bytes, hence 10. Two rows differ only by their first character: ucs4be_bare starts 00 00 00 3C,
// a listed signature, and gives "UCS-4BE", while ucs4be_blank_first starts 00 00 00 20, matches no
// signature, and falls to the NUL test, which answers just "UCS-4".
const Case kCases[] = {
    // accepted
    {"utf8_plain", "<qmx/>", nullptr, Encoding::Utf8, 0},
    {"utf8_mark", "\xEF\xBB\xBF<qmx/>", nullptr, Encoding::Utf8, 3},
    {"utf8_mark_and_declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><qmx/>", nullptr,
     Encoding::Utf8, 3},
    {"declaration_without_encoding", "<?xml version=\"1.0\"?><qmx/>", nullptr, Encoding::Utf8, 0},
    {"latin1", "<?xml version='1.0' encoding='ISO-8859-1'?><qmx/>", nullptr, Encoding::Latin1, 0},
    {"latin1_alias_spaced", "<?xml\n version = \"1.0\"\tencoding = 'latin1' ?><qmx/>", nullptr,
     Encoding::Latin1, 0},
    {"windows1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><qmx/>", nullptr,
     Encoding::Windows1252, 0},
    {"us_ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><qmx/>", nullptr, Encoding::UsAscii, 0},
    // a processing instruction, not a declaration: the default
    {"xml_stylesheet_first", "<?xml-stylesheet encoding=\"UTF-16\"?><qmx/>", nullptr, Encoding::Utf8, 0},
    // "encoding" inside the version literal is not the declaration's
    {"encoding_inside_version", "<?xml version=\"encoding='UTF-16'\"?><qmx/>", nullptr, Encoding::Utf8, 0},
    // refused by the byte order mark
    {"utf16le_mark", Bytes("\xFF\xFE<\0q\0/\0>\0", 10), "UTF-16LE", Encoding::Utf8, 0},
    {"utf16be_mark", Bytes("\xFE\xFF\0<\0q\0/\0>", 10), "UTF-16BE", Encoding::Utf8, 0},
    {"ucs4le_mark", Bytes("\xFF\xFE\0\0<\0\0\0", 8), "UCS-4LE", Encoding::Utf8, 0},
    {"ucs4be_mark", Bytes("\0\0\xFE\xFF\0\0\0<", 8), "UCS-4BE", Encoding::Utf8, 0},
    // refused by the first four bytes
    {"utf16le_bare", Bytes("<\0?\0x\0m\0l\0", 10), "UTF-16LE", Encoding::Utf8, 0},
    {"utf16be_bare", Bytes("\0<\0?\0x\0m\0l", 10), "UTF-16BE", Encoding::Utf8, 0},
    {"ucs4le_bare", Bytes("<\0\0\0q\0\0\0", 8), "UCS-4LE", Encoding::Utf8, 0},
    {"ucs4be_bare", Bytes("\0\0\0<\0\0\0q", 8), "UCS-4BE", Encoding::Utf8, 0},
    {"ebcdic", "\x4C\x6F\xA7\x94\x93\x40", "EBCDIC", Encoding::Utf8, 0},
    // neither a mark nor a declaration: a NUL among the first two bytes
    {"utf16le_undeclared", Bytes("<\0q\0m\0x\0/\0>\0", 12), "UTF-16LE", Encoding::Utf8, 0},
    {"utf16le_blank_first", Bytes("\n\0<\0q\0/\0>\0", 10), "UTF-16LE", Encoding::Utf8, 0},
    {"utf16le_one_character", Bytes("<\0", 2), "UTF-16LE", Encoding::Utf8, 0},
    {"utf16be_undeclared", Bytes("\0<\0q\0m\0x\0/\0>", 12), "UTF-16BE", Encoding::Utf8, 0},
    {"ucs4le_blank_first", Bytes(" \0\0\0<\0\0\0", 8), "UCS-4LE", Encoding::Utf8, 0},
    {"ucs4be_blank_first", Bytes("\0\0\0 \0\0\0<", 8), "UCS-4", Encoding::Utf8, 0},
    // refused by the declaration
    {"declares_utf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><qmx/>", "UTF-16", Encoding::Utf8, 0},
    {"declares_utf7", "<?xml version=\"1.0\" encoding=\"utf-7\"?><qmx/>", "utf-7", Encoding::Utf8, 0},
    {"declares_empty", "<?xml version=\"1.0\" encoding=\"\"?><qmx/>", "(empty name)", Encoding::Utf8, 0},
    {"mark_contradicts_declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><qmx/>",
     "ISO-8859-1", Encoding::Utf8, 3},
};

// Cases are named by their name, never by their bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Runs once per row of kCases, with the row as its parameter.
class EncodingDecisionTable : public ::testing::TestWithParam<Case> {};

TEST_P(EncodingDecisionTable, Decides) {
    const Case& c = GetParam();
    const EncodingDecision decision = DecideEncoding(c.text);
    // A null refused marks an accepted row; returning inside this branch also keeps the null from
    // being compared with a string below.
    if (c.refused == nullptr) {
        EXPECT_TRUE(decision.Accepted()) << decision.refused;
        EXPECT_EQ(decision.encoding, c.encoding);
        // The mark's length matters to callers because the parser is not given those bytes: 3 with
        // a UTF-8 mark, 0 without.
        EXPECT_EQ(decision.byteOrderMark, c.mark);
        return;
    }
    // Compares the reason exactly, so a declared name must come back in the case it was written:
    // "utf-7", not "UTF-7".
    EXPECT_EQ(decision.refused, c.refused);
    EXPECT_FALSE(decision.Accepted());
}

// Row names become test names, so a new row needs a unique one made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, EncodingDecisionTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Checks what the table leaves out: the sentence given as reason, the offset it points at, the
// declared name and the cut of a long one.
TEST(EncodingDecision, SaysWhyAndWhere) {
    // A name that is not listed, without a mark: refused, but not as a contradiction.
    EncodingDecision declared = DecideEncoding("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><qmx/>");
    EXPECT_EQ(wyq::xmlin::Why(declared), "the encoding \"KOI8-R\" is not accepted");
    // The text before the keyword is "<?xml version=\"1.0\" ", 5 + 1 + 13 + 1 = 20 characters.
    EXPECT_EQ(declared.at, 20u);  // the encoding keyword
    EXPECT_EQ(declared.declared, "KOI8-R");
    // This encoding is accepted when declared alone; only the UTF-8 mark in front turns it into a
    // refusal.
    EncodingDecision contradicted =
        DecideEncoding("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><qmx/>");
    EXPECT_TRUE(contradicted.contradicted);
    EXPECT_EQ(wyq::xmlin::Why(contradicted),
              "the byte order mark says UTF-8 but the declaration names \"windows-1252\"");
    // The offset counts from the start of the text, mark included: 3 + 20.
    EXPECT_EQ(contradicted.at, 23u);
    // Built with its size to keep the NULs; these four bytes are the UTF-16LE form of "<?".
    EncodingDecision wide = DecideEncoding(std::string("<\0?\0", 4));
    // Refused by its bytes before any declaration is read, so there is no keyword to point at.
    EXPECT_EQ(wide.at, 0u);
    // a long name is cut in the reason
    EncodingDecision longName = DecideEncoding("<?xml version=\"1.0\" encoding=\"" + std::string(100, 'x') + "\"?>");
    // 100 characters become the first 40 and three dots.
    EXPECT_EQ(longName.refused, std::string(40, 'x') + "...");
    EXPECT_STREQ(wyq::xmlin::ParserName(Encoding::Windows1252), "windows-1252");
}

}  // namespace
