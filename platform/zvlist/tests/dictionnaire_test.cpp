/*
 * Checks TDictionnaireLettrage over small tables: lookups by number and by name, the bounded copy
 * of a name into a caller's buffer, and the letters built from the entries. The dictionary is only
 * queried once built; CreeListe puts its letters into a TListeLettres, which the test then walks.
 */
#include "zvlist/dictionnaire.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const TDetailLettrage kTable[] = {
    {7, "SALAIRES_V"}, {9, "PENSIONS_V"}, {7, "DOUBLON"}, {11, "SALAIRES_V"}, {13, nullptr}, {0, nullptr},
};

TEST(DictionnaireLettrage, NamesAndNumbers) {
  const TDictionnaireLettrage d(kTable);
  EXPECT_EQ(d.Table(), kTable);
  // Each lookup keeps the first entry of its key: 7 stays SALAIRES_V,
  // SALAIRES_V stays 7; the later entries still answer for their other key.
  EXPECT_STREQ(d.Nom(7), "SALAIRES_V");
  EXPECT_STREQ(d.Nom(11), "SALAIRES_V");
  EXPECT_EQ(d.Nom(13), nullptr);
  EXPECT_EQ(d.Nom(0), nullptr);
  EXPECT_EQ(d.Numero("SALAIRES_V"), 7);
  EXPECT_EQ(d.Numero("salaires_v"), 0);
  EXPECT_EQ(d.Numero("DOUBLON"), 7);
  EXPECT_EQ(d.Numero(""), 0);
  EXPECT_EQ(d.Numero(nullptr), 0);
}

TEST(DictionnaireLettrage, GetNomIsBoundedByTheBuffer) {
  const TDictionnaireLettrage d(kTable);
  char buffer[80] = "x";
  EXPECT_NE(d.GetNom(9, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "PENSIONS_V");
  char small[5] = {'a', 'b', 'c', 'd', 'e'};
  // Size 4 leaves room for three characters and the NUL: PENSIONS_V is cut to PEN, still a
  // success, and small[4] keeps its 'e'.
  EXPECT_NE(d.GetNom(9, small, 4), 0);
  EXPECT_STREQ(small, "PEN");
  EXPECT_EQ(small[4], 'e');
  char untouched[4] = "abc";
  EXPECT_EQ(d.GetNom(12, untouched, 4), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(d.GetNom(9, untouched, 0), 0);
  EXPECT_EQ(d.GetNom(9, nullptr, 80), 0);
}

TEST(DictionnaireLettrage, CreeListeHoldsEveryEntryWithoutValue) {
  const TDetailLettrage table[] = {{3, "A"}, {1, "B"}, {0, nullptr}};
  const TDictionnaireLettrage d(table);
  TListeLettres list;
  AjouteLettre(list.address(), 50, "avant", 0, 0, 1, 1);
  // Letter 50 is already there, so the table's letters must follow it in table order; the closing
  // 0 entry gives none.
  d.CreeListe(list.address());
  std::vector<int16_t> numbers;
  for (structListeLettres* l = list.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    numbers.push_back(l->numero);
    if (l->numero != 50) {
      EXPECT_EQ(l->texte, nullptr);
    }
  }
  EXPECT_EQ(numbers, (std::vector<int16_t>{50, 3, 1}));
  const TDictionnaireLettrage empty(nullptr);
  EXPECT_EQ(empty.Nom(3), nullptr);
  empty.CreeListe(list.address());
}

}  // namespace
