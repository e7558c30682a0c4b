/*
 * Exercises the chained letters and the functions that move values between fields and letter
 * texts. The list tests build a chain, check which letter the list designates, search it and free
 * it; the kind table is searched by name and by number. The mover tests write a field into a
 * letter's text and read it back through the same calls, the direction argument choosing the way.
 * They ask for a French locale first, to show that number texts do not depend on it.
 */
#include "zvlist/zvlist.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Rewinds to the first letter before walking, so any letter of the chain may be passed, not just
// its head.
std::vector<int16_t> Numbers(structListeLettres* list) {
  std::vector<int16_t> out;
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) out.push_back(l->numero);
  return out;
}

TEST(ZvlistTest, ListDesignatesTheLastLetterAddedAndWalksFromTheFirst) {
  TListeLettres list;
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(AjouteLettre(list.address(), 10, "a", 0, 0, 1, 1), 1);
  EXPECT_EQ(AjouteLettreDirect(list.address(), 20, nullptr, 0, 0, 2), 1);
  // AjouteLettre takes the list's address and moves it to the new letter; the table calls below
  // take a plain pointer and cannot.
  EXPECT_EQ(list.get()->numero, 20);
  // Letters of tables are given the list itself: they go at the end of the
  // chain, and the list goes on designating the letter it did.
  structListeLettres* milieu = list.first();
  EXPECT_EQ(AjouteTabLettre(milieu, 3, 30, "c", 0), 1);
  EXPECT_EQ(AjouteTabLettreAlaFin(milieu, 4, 35, "d", 0), 1);
  EXPECT_EQ(AjouteTabTabLettre(list.get(), 1, 2, 40, "", 0), 1);
  EXPECT_EQ(list.get()->numero, 20);
  EXPECT_EQ(Numbers(list.get()), (std::vector<int16_t>{10, 20, 30, 35, 40}));
  const structListeLettres* table = CherchePremiereLettre(list.get(), 35);
  EXPECT_EQ(table->indice, 4);
  // A letter with a single index has -1 as its second one.
  EXPECT_EQ(table->indice2, -1);
  EXPECT_EQ(CherchePremiereLettre(list.get(), 40)->indice2, 2);
  // Without a list there is no chain to add to.
  EXPECT_EQ(AjouteTabLettre(nullptr, 3, 30, "c", 0), 0);
  EXPECT_EQ(AjouteTabLettreAlaFin(nullptr, 3, 30, "c", 0), 0);
  EXPECT_EQ(AjouteTabTabLettre(nullptr, 1, 2, 40, "", 0), 0);
  EXPECT_TRUE(SiLettreExisteEtNonVide(CherchePremiereLettre(list.get(), 10)));
  // Letter 20 has a null text and letter 40 an empty one; both count as empty, though both letters
  // are in the chain.
  EXPECT_FALSE(SiLettreExisteEtNonVide(CherchePremiereLettre(list.get(), 20)));
  EXPECT_FALSE(SiLettreExisteEtNonVide(CherchePremiereLettre(list.get(), 40)));
  EXPECT_EQ(CherchePremiereLettre(list.get(), 99), nullptr);
  structListeLettres* raw = list.release();
  // The released pointer designates letter 20, not the head: LibereLettre rewinds to letter 10
  // before freeing forward, then nulls the pointer, so the second call finds nothing to free.
  LibereLettre(&raw);
  EXPECT_EQ(raw, nullptr);
  LibereLettre(&raw);
}

TEST(ZvlistTest, KindTable) {
  // The entry numbered 0 ends the search, so a table must close with one.
  const TLettrageType table[] = {{501, "NOM", "", 8}, {502, "AGE", "", 1}, {0, nullptr, nullptr, 0}};
  EXPECT_EQ(GetIDType("AGE", table), 502);
  EXPECT_EQ(GetIDType("age", table), 0);
  EXPECT_STREQ(GetNomLettrageType(501, table), "NOM");
  EXPECT_EQ(GetNomLettrageType(7, table), nullptr);
}

TEST(ZvlistTest, ValueMoversAreBoundedAndLocaleFree) {
  // Null means the locale is not installed: the checks then run in the current one, and there is
  // nothing to set back at the end.
  const char* previous = std::setlocale(LC_ALL, "fr_FR.UTF-8");
  TListeLettres list;
  AjouteLettre(list.address(), 1, "1234,5", 0, 0, 1, 1);
  structListeLettres* letter = list.get();
  double d = 0;
  // The comma is read as a decimal point, whatever the locale.
  TransfertDouble(&d, letter->texte, kTexteVersChamp);
  EXPECT_DOUBLE_EQ(d, 1234.5);
  d = 0.126;
  TransfertDoubleFormat(&d, letter->texte, "%0.2lf", kChampVersTexte);
  EXPECT_STREQ(letter->texte, "0.13");
  // Without a format the shortest digits are written: d is still 0.126, as the rounding to 0.13
  // touched only the text.
  TransfertDoubleReference(d, letter->texte, kChampVersTexte);
  EXPECT_STREQ(letter->texte, "0.126");

  int32_t i = 0;
  ChangeTexteLettre(letter, " 42");
  TransfertInt(&i, letter->texte, kTexteVersChamp);
  EXPECT_EQ(i, 42);
  ChangeTexteLettre(letter, "pas un nombre");
  // No TLectureStricte is alive here, so a text that is no number puts 0 in the field instead of
  // throwing.
  TransfertInt(&i, letter->texte, kTexteVersChamp);
  EXPECT_EQ(i, 0);
  int16_t s = -7;
  TransfertShortIntReference(s, letter->texte, kChampVersTexte);
  EXPECT_STREQ(letter->texte, "-7");

  char buffer[4];
  ChangeTexteLettre(letter, "abcdef");
  TransfertChaine(buffer, letter->texte, kTexteVersChamp, sizeof buffer);
  EXPECT_STREQ(buffer, "abc");
  // A buffer is written as the text it holds, its NUL included, which reads
  // back whole; one filled to its end without NUL as the same.
  TransfertChaine(buffer, letter->texte, kChampVersTexte, sizeof buffer);
  EXPECT_STREQ(letter->texte, "abc");
  const char plein[4] = {'w', 'x', 'y', 'z'};
  char copie[4];
  std::memcpy(copie, plein, sizeof copie);
  // At most size - 1 characters are taken, here three: the 'z' is dropped even though the buffer
  // has no NUL.
  TransfertChaine(copie, letter->texte, kChampVersTexte, sizeof copie);
  EXPECT_STREQ(letter->texte, "wxy");
  TransfertChaine(buffer, letter->texte, kTexteVersChamp, sizeof buffer);
  EXPECT_STREQ(buffer, "wxy");
  std::string text = "Société";
  TransfertString(text, letter->texte, kChampVersTexte);
  EXPECT_STREQ(letter->texte, "Société");

  // A letter without value reads as empty and is given its text by direction 1.
  AjouteLettre(list.address(), 2, nullptr, 0, 0, 1, 0);
  structListeLettres* sansValeur = list.get();
  i = 5;
  TransfertInt(&i, sansValeur->texte, kTexteVersChamp);
  EXPECT_EQ(i, 0);
  TransfertChaine(buffer, sansValeur->texte, kTexteVersChamp, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  s = 12;
  // The text pointer is passed by reference, so a letter that had none receives a newly allocated
  // one.
  TransfertShortInt(&s, sansValeur->texte, kChampVersTexte);
  EXPECT_STREQ(sansValeur->texte, "12");
  if (previous != nullptr) std::setlocale(LC_ALL, "C");
}

// A double is written as the shortest plain decimal that reads back as the
// same value, in any locale, never with an exponent; a format given keeps its
// digits, however many the value needs.
TEST(ZvlistTest, DoublesAreWrittenAsTheShortestPlainDecimal) {
  const char* previous = std::setlocale(LC_ALL, "fr_FR.UTF-8");
  // Digits are placed by the power of ten of the first one: 0.0001 has exponent -4, hence three
  // zeros after the point; the largest double has 17 digits and exponent 308, hence 308 + 1 - 17 =
  // 292 zeros.
  const struct {
    double valeur;
    std::string texte;
  } cas[] = {
      {100000, "100000"},
      {1e7, "10000000"},
      {0.0001, "0.0001"},
      {1e-5, "0.00001"},
      {1.0 / 3, "0.3333333333333333"},
      {0.1, "0.1"},
      {1234.5, "1234.5"},
      {-123456789.98765433, "-123456789.98765433"},
      {999999999999999.9, "999999999999999.9"},
      {2e22, "2" + std::string(22, '0')},
      {1.7976931348623157e308, "17976931348623157" + std::string(292, '0')},
      {4.9406564584124654e-324, "0." + std::string(323, '0') + "5"},
      {-0.0, "-0"},
  };
  TListeLettres list;
  AjouteLettre(list.address(), 1, nullptr, 0, 0, 1, 0);
  for (const auto& c : cas) {
    double valeur = c.valeur;
    TransfertDouble(&valeur, list.get()->texte, kChampVersTexte);
    EXPECT_EQ(std::string(list.get()->texte), c.texte);
    // Starts at 7, a value absent from the table, so a read that left the field alone would show.
    double relu = 7;
    TransfertDoubleReference(relu, list.get()->texte, kTexteVersChamp);
    // Compares bytes because == takes -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&relu, &c.valeur, sizeof relu), 0) << c.texte;
  }
  double deux = 2.0 / 3;
  TransfertDoubleFormat(&deux, list.get()->texte, "%0.2lf", kChampVersTexte);
  EXPECT_STREQ(list.get()->texte, "0.67");
  double grand = 1e300;
  TransfertDoubleFormat(&grand, list.get()->texte, "%0.2lf", kChampVersTexte);
  // 301 digits before the point, the point and two decimals.
  EXPECT_EQ(std::strlen(list.get()->texte), 304u);
  double relu = 0;
  TransfertDouble(&relu, list.get()->texte, kTexteVersChamp);
  EXPECT_EQ(relu, grand);
  if (previous != nullptr) std::setlocale(LC_ALL, "C");
}

}  // namespace
