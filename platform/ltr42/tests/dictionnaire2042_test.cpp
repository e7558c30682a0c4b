/*
 * Checks that the 2042 dictionary's table and its two lookups agree: each entry's number must give
 * back its name and its name its number, and what is not in the table must be refused.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ltr42/ltr42.h"

namespace {

TEST(Dictionnaire2042, TableIsConsistentWithTheLookups) {
  std::set<int16_t> numbers;
  std::set<std::string> names;
  const int16_t constants[] = {ltr42::kLettreTranche3, ltr42::kLettreTranche4, ltr42::kLettreTranche5,
                               ltr42::kLettreTranche6, ltr42::kLettreTaux2,     ltr42::kLettreTaux3,
                               ltr42::kLettreTaux4,    ltr42::kLettreTaux5,     ltr42::kLettreTaux6};
  size_t count = 0;
  // The table has no length: the entry numbered 0 ends it, so 0 can never be a letter's number.
  for (const TDetailLettrage* e = TransfertLettrageVersDetail2042(); e->numero != 0; ++e, ++count) {
    ASSERT_NE(e->nom, nullptr);
    EXPECT_TRUE(numbers.insert(e->numero).second) << "number twice: " << e->numero;
    EXPECT_TRUE(names.insert(e->nom).second) << "name twice: " << e->nom;
    EXPECT_EQ(std::string(e->nom).rfind("ID42_", 0), std::string::npos) << e->nom;
    for (int16_t c : constants) EXPECT_NE(e->numero, c);
    char buffer[80];
    ASSERT_NE(Lettrage2042_GetNom(e->numero, buffer, sizeof buffer), 0) << e->numero;
    EXPECT_STREQ(buffer, e->nom);
    EXPECT_EQ(StringAsId42(e->nom), e->numero);
  }
  EXPECT_GT(count, 50u);
}

TEST(Dictionnaire2042, UnknownLettersAndNames) {
  // Filled beforehand, so that the comparison after the two refused numbers shows that a failed
  // lookup leaves the caller's buffer untouched.
  char buffer[80] = "inchangé";
  EXPECT_EQ(Lettrage2042_GetNom(ltr42::kLettreTaux2, buffer, sizeof buffer), 0);
  EXPECT_EQ(Lettrage2042_GetNom(0, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "inchangé");
  EXPECT_EQ(StringAsId42("ID42_SALAIRES_V"), 0);  // the prefixed full name is not a dictionary name
  EXPECT_EQ(StringAsId42("salaires_v"), 0);
  EXPECT_EQ(StringAsId42(nullptr), 0);
  EXPECT_NE(StringAsId42("SALAIRES_V"), 0);
}

}  // namespace
