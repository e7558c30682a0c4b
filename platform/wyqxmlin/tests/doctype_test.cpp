// What a DOCTYPE declares, and where the text goes on after it: brackets and
// '>' inside literals, comments and processing instructions hide nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "wyqxmlin/doctype.h"

namespace {

using wyq::xmlin::Declared;
using wyq::xmlin::LookAtDoctype;

// One row of the table; the offset counts from the DOCTYPE's '<', not from the start of the text.
struct DoctypeCase {
    const char* name;
    std::string doctype;  // read from its start; "<r/>" follows it in the text
    Declared declared;
    std::size_t at;  // offset of the declaration; for Nothing, the DOCTYPE's length
};

// The external_identifier row would end at 25 if the '>' inside its quoted literal closed the
// DOCTYPE; skipping both literals whole gives 36.
const DoctypeCase kDoctypeCases[] = {
    {"bare", "<!DOCTYPE r>", Declared::Nothing, 12},
    {"external_identifier", "<!DOCTYPE r PUBLIC \"-//x>[\" 'r.dtd'>", Declared::Nothing, 36},
    {"empty_subset", "<!DOCTYPE r []>", Declared::Nothing, 15},
    {"comment_and_instruction", "<!DOCTYPE r [\n <!-- ]> <!ENTITY --> <?p ]>?>\n]>", Declared::Nothing, 47},
    {"entity", "<!DOCTYPE r [<!ENTITY e 'v'>]>", Declared::Entities, 13},
    {"attributes_after_comment", "<!DOCTYPE r [<!-- c --> <!ATTLIST r a CDATA 'v'>]>", Declared::Attributes, 24},
    {"element", "<!DOCTYPE r SYSTEM \"[\" [<!ELEMENT r ANY>]>", Declared::Elements, 24},
    {"notation", "<!DOCTYPE r [<!NOTATION n SYSTEM 'n'>]>", Declared::Notations, 13},
    {"parameter_entity_reference", "<!DOCTYPE r [%p;]>", Declared::Markup, 13},
    {"lower_case_keyword", "<!DOCTYPE r [<!entity e 'v'>]>", Declared::Markup, 13},
    // a second subset is read as the first
    {"second_subset", "<!DOCTYPE r [] [<!ENTITY e 'v'>]>", Declared::Entities, 16},
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of DoctypeCase.
void PrintTo(const DoctypeCase& c, std::ostream* out) { *out << c.name; }

class DoctypeLookTable : public ::testing::TestWithParam<DoctypeCase> {};

// Each row runs behind an XML declaration of 21 characters, so an offset wrongly counted from the
// DOCTYPE would show: the bare row must end at 21 + 12 = 33.
TEST_P(DoctypeLookTable, DeclaredAndEnd) {
    const DoctypeCase& c = GetParam();
    const std::string text = "<?xml version=\"1.0\"?>" + c.doctype + "<r/>";
    const std::size_t start = text.find("<!DOCTYPE");
    // Stops the row if no DOCTYPE was found, since LookAtDoctype requires one at its offset.
    ASSERT_TRUE(wyq::xmlin::StartsDoctype(text, start));
    const wyq::xmlin::DoctypeLook look = LookAtDoctype(text, start);
    EXPECT_EQ(look.declared, c.declared);
    EXPECT_EQ(look.end, start + c.at);
}

// The row's name becomes part of the test's name, so names must be unique and hold no blanks or
// hyphens.
INSTANTIATE_TEST_SUITE_P(Doctypes, DoctypeLookTable, ::testing::ValuesIn(kDoctypeCases),
                         [](const ::testing::TestParamInfo<DoctypeCase>& info) { return std::string(info.param.name); });

// Covers a DOCTYPE cut off in its name, a literal, a comment and a processing instruction; the '>'
// in the last three is content, so it closes nothing.
TEST(DoctypeLook, UnclosedPartsRunToTheEndOfTheText) {
    for (const std::string text : {"<!DOCTYPE r", "<!DOCTYPE r \"lit>", "<!DOCTYPE r [<!-- ]>", "<!DOCTYPE r [<?p ]>"}) {
        const wyq::xmlin::DoctypeLook look = LookAtDoctype(text, 0);
        EXPECT_EQ(look.declared, Declared::Nothing) << text;
        EXPECT_EQ(look.end, text.size()) << text;
    }
    // One character short of the keyword, which is matched whole and in upper case.
    EXPECT_FALSE(wyq::xmlin::StartsDoctype("<!DOCTYP", 0));
    EXPECT_FALSE(wyq::xmlin::StartsDoctype("<!doctype r>", 0));
    // Offset 4 is the size of the text: a valid position with nothing left to match.
    EXPECT_FALSE(wyq::xmlin::StartsDoctype("<r/>", 4));
}

}  // namespace
