// Typed configuration elements: texts they read, texts they write, and their
// value through reset and save.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "settings_file.h"
#include "vrd/elt_config_typed.h"

namespace vrd::test {
namespace {

// Settings are put back before and after each test because save() outlives the element that wrote
// it: a later element of the same name would start from the saved text instead of its own default.
class EltConfigTypedTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsAfresh(); }
  void TearDown() override { SettingsAfresh(); }
};

// The cases fit a rule on the first character alone: "non" and "0x1" are false, while "10" is
// true. Blanks are not skipped, so " N" is true.
TEST_F(EltConfigTypedTest, BooleanReadsFalseOnlyForEmptyOrNOr0) {
  const EltConfigTyped<bool> element("VRD_TEST_BOOL", "");
  const std::pair<const char*, bool> cases[] = {
      {"", false},   {"N", false},  {"no", false}, {"non", false}, {"0", false}, {"0x1", false},
      {"Y", true},   {"O", true},   {"oui", true}, {"1", true},    {"t", true},  {"x", true},
      {" N", true},  {"true", true}, {"10", true},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(element.parse(text), value) << '"' << text << '"';
  EXPECT_FALSE(element.get());  // the empty default
}

// Leading blanks and a sign are accepted and reading stops at the first character that is no
// digit, so "\t8 9" gives 8. Text without a number gives 0, which cannot be told from a real "0".
TEST_F(EltConfigTypedTest, IntegerReadsTheLeadingNumber) {
  const EltConfigTyped<int32_t> element("VRD_TEST_LONG", "");
  const std::pair<const char*, int32_t> cases[] = {
      {"42", 42},  {"42abc", 42}, {"  -15", -15}, {"+7", 7}, {"\t8 9", 8},
      {"", 0},     {"abc", 0},    {"-", 0},       {"0", 0},  {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(element.parse(text), value) << '"' << text << '"';
}

// The element holds text: set() formats the value and get() parses it again, so both directions
// must agree. The two int32_t limits check that no digit or sign is lost on the way.
TEST_F(EltConfigTypedTest, SetStoresTheValueAsTextAndReadsItBack) {
  EltConfigTyped<bool> booleen("VRD_TEST_BOOL", "1");
  booleen.set(false);
  EXPECT_EQ(booleen.get_str(), "0");
  EXPECT_FALSE(booleen.get());
  booleen.set(true);
  EXPECT_EQ(booleen.get_str(), "1");
  EXPECT_TRUE(booleen.get());

  EltConfigTyped<int32_t> entier("VRD_TEST_LONG", "0");
  for (const auto& [value, text] : std::initializer_list<std::pair<int32_t, const char*>>{
           {-15, "-15"}, {0, "0"}, {1234567, "1234567"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}}) {
    entier.set(value);
    EXPECT_EQ(entier.get_str(), text);
    EXPECT_EQ(entier.get(), value);
  }

  // Text passes through unchanged, outer blanks and accented characters included.
  EltConfigTyped<std::string> texte("VRD_TEST_TEXT", "");
  texte.set("  Dossier des éditions : 2024 €  ");
  EXPECT_EQ(texte.get_str(), "  Dossier des éditions : 2024 €  ");
  EXPECT_EQ(texte.get(), "  Dossier des éditions : 2024 €  ");
}

TEST_F(EltConfigTypedTest, NumbersIgnoreTheProcessLocale) {
  // A default-constructed locale is a copy of the current global one, kept to be restored below.
  std::locale previous;
  try {
    std::locale::global(std::locale("fr_FR.UTF-8"));
  } catch (const std::runtime_error&) {
    // The locale constructor throws before the global locale is replaced, so nothing has to be
    // restored when skipping.
    GTEST_SKIP() << "fr_FR.UTF-8 locale not installed";
  }
  // A stream using a locale that groups digits could write 1234567 with separators, and parse()
  // would then stop at the first one and read 1.
  EltConfigTyped<int32_t> entier("VRD_TEST_LONG", "");
  entier.set(1234567);
  // Both results are taken while the French locale is in force and compared only once the previous
  // one is back.
  const std::string stored = entier.get_str();
  const int32_t read = entier.parse("7654321");
  std::locale::global(previous);
  EXPECT_EQ(stored, "1234567");
  EXPECT_EQ(read, 7654321);
}

// Two ways back are told apart: reset_ref() returns to the last saved value, reset() to the
// constructor's default. The integer goes from 10 to -3, saved, then to 99, unsaved; reset_ref()
// gives -3 and reset() gives 10.
TEST_F(EltConfigTypedTest, ResetSaveAndReferenceKeepTheirMeaningInTheTypedView) {
  EltConfigTyped<bool> booleen("VRD_TEST_BOOL", "0");
  EltConfigTyped<int32_t> entier("VRD_TEST_LONG", "10");
  EltConfigTyped<std::string> texte("VRD_TEST_TEXT", "RTF");

  // exist() is false while the element has only its default, and turns true once a value is saved.
  EXPECT_FALSE(booleen.exist());
  booleen.set(true);
  entier.set(-3);
  texte.set("Export Word");
  booleen.save();
  entier.save();
  texte.save();
  EXPECT_TRUE(booleen.exist());

  // These values are never saved, so reset_ref() must drop them.
  booleen.set(false);
  entier.set(99);
  texte.set("autre");
  booleen.reset_ref();
  entier.reset_ref();
  texte.reset_ref();
  EXPECT_TRUE(booleen.get());
  EXPECT_EQ(entier.get(), -3);
  EXPECT_EQ(texte.get(), "Export Word");

  // A new element of the same name starts from the saved text.
  EXPECT_EQ(EltConfigTyped<int32_t>("VRD_TEST_LONG", "10").get(), -3);

  booleen.reset();
  entier.reset();
  texte.reset();
  EXPECT_FALSE(booleen.get());
  EXPECT_EQ(entier.get(), 10);
  EXPECT_EQ(texte.get(), "RTF");
  // Saved again as the defaults: nothing of the test's is left to write.
  booleen.save();
  entier.save();
  texte.save();
  EXPECT_EQ(EltConfigTyped<int32_t>("VRD_TEST_LONG", "10").get(), 10);
}

}  // namespace
}  // namespace vrd::test
