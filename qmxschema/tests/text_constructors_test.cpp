// The constructors of the simple-content classes: every one takes its text as
// a std::string by value, and none has one from a C string; the
// surviving-spouse gift has only the text and value constructors (no default
// one).
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "QMX_mapping/all.h"
#include "QMX_mapping/class_list.h"

using namespace QMX_mapping;

namespace {

// A text that converts to a std::string only by giving a copy of it.
struct TextCopy {
    operator std::string() const { return "copie"; }  // NOLINT: implicit on purpose
};

// A text that lends a reference to its string and refuses to give a copy.
struct TextLent {
    operator const std::string&() const { return text; }  // NOLINT: implicit on purpose
    operator std::string() = delete;
    std::string text;
};

// Built from a TextCopy, C has a constructor from a std::string (the kit
// string cannot stand in: that would take two conversions); refused a
// TextLent, that constructor does not take a reference: it takes the string
// by value.
template <class C>
constexpr bool TakesTextByValue = std::is_constructible_v<C, TextCopy> && !std::is_constructible_v<C, TextLent>;

template <class C, class = void>
struct HasGroupType : std::false_type {};
template <class C>
struct HasGroupType<C, std::void_t<decltype(C::GetGroupType())>> : std::true_type {};

struct TextConstructor {
    const char* name;
    bool byValue;
    bool fromCString;
};

}  // namespace

TEST(TextConstructors, EverySimpleContentClassTakesItsTextByValue) {
    // The trait tells the two forms apart.
    struct ByReference {
        explicit ByReference(const std::string&) {}
    };
    struct ByValue {
        explicit ByValue(std::string) {}
    };
    EXPECT_FALSE(TakesTextByValue<ByReference>);
    EXPECT_TRUE(TakesTextByValue<ByValue>);

#define ROW(C, V) {#C, TakesTextByValue<C>, std::is_constructible_v<C, const char*>},
    const std::vector<TextConstructor> classes = {QMX_MAPPING_SIMPLE_CLASSES(ROW)};
#undef ROW
    EXPECT_EQ(classes.size(), 55u);
    for (const TextConstructor& c : classes) {
        EXPECT_TRUE(c.byValue) << c.name;
        EXPECT_FALSE(c.fromCString) << c.name;
    }
}

TEST(TextConstructors, SurvivingSpouseGiftHasOnlyItsTextAndValueConstructors) {
    EXPECT_FALSE(std::is_default_constructible_v<Cddv_disposition_type>);
    EXPECT_FALSE((std::is_constructible_v<Cddv_disposition_type, const char*>));
    EXPECT_FALSE(HasGroupType<Cddv_disposition_type>::value);
    EXPECT_TRUE(TakesTextByValue<Cddv_disposition_type>);
    EXPECT_TRUE((std::is_constructible_v<Cddv_disposition_type, altova::CSchemaString>));
    // The other simple-content classes keep the default constructor; none
    // has one from a C string, which converts as well to the kit string as
    // to std::string: a caller names the one it builds from.
    EXPECT_TRUE(std::is_default_constructible_v<ClettreType>);
    EXPECT_FALSE((std::is_constructible_v<ClettreType, const char*>));
    EXPECT_TRUE((std::is_constructible_v<ClettreType, std::string>));
    EXPECT_TRUE((std::is_constructible_v<ClettreType, altova::CSchemaString>));
    EXPECT_TRUE(HasGroupType<Cliste_lettre_type>::value);

    // Its two constructors make an element of its own holding the text, which
    // a disposition takes as its ddv.
    Cddv_disposition_type fromText(std::string("legs en usufruit"));
    Cddv_disposition_type fromValue(altova::CSchemaString("quotité disponible"));
    EXPECT_EQ(static_cast<std::string>(fromText), "legs en usufruit");
    EXPECT_EQ(static_cast<std::string>(fromValue), "quotité disponible");
    fromText.Addtype(Cddv_type_code("TOT_USU"));
    CdispositionType disposition;
    disposition.Addddv(fromText);
    EXPECT_EQ(static_cast<std::string>(disposition.Getddv()), "legs en usufruit");
    EXPECT_EQ(static_cast<std::string>(disposition.Getddv().Gettype()), "TOT_USU");
}
