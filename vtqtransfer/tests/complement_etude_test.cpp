// The study complement: its letter table, the letters written for one and
// for two households, the values read back, and the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/etude.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Etude;

// Checks the study complement, a list of coded letters that carries the study's own settings and
// those of its first two households. The tests write the letters from a study, read them into
// another one, and compare codes, order and values. They also cover the table behind the letters,
// reached by number or as a built list, and the reset to default settings. The number of
// households decides which letters are written, and reading does not add a household to match a
// letter.
vestra::ClettreType Lettre(const std::string& code, const std::string& valeur) {
  vestra::ClettreType lettre{valeur};
  lettre.Addcode(altova::CSchemaString(code));
  return lettre;
}

// Codes come back in document order, so comparing the vectors checks the order of the letters as
// well as their presence.
std::vector<std::string> Codes(const vestra::Ccomplement_etudeType& element) {
  std::vector<std::string> codes;
  for (int i = 0; i < element.GetlettreCount(); ++i) codes.push_back(element.GetlettreAt(i).Getcode());
  return codes;
}

// A new study has no household; each call to ajouteDonneeIR adds one, and foyer(i) can be used
// only after that.
void DonneFoyers(Etude& e, int nombre) {
  for (int i = 0; i < nombre; ++i) e.ir().ajouteDonneeIR();
}

TEST(StudyComplement, LettersWrittenForOneAndForTwoHouseholds) {
  // Study settings and those of the first household share this list, with CodeEtudeComp in front.
  const std::vector<std::string> sept = {"CodeEtudeComp",       "FiscaEtatCivilAutoUpdate", "Fisca2042AutoUpdate",
                                         "Fisca2044AutoUpdate", "Fisca2725AutoUpdate",      "AjustementIR",
                                         "AjustementISF"};
  std::vector<std::string> onze = sept;
  // The second household's four letters follow the first seven, with its adjustment ahead of its
  // switches, unlike the order used for the first household.
  onze.insert(onze.end(), {"AjustementIRConcubin", "FiscaEtatCivilConcubinAutoUpdate", "Fisca2042ConcubinAutoUpdate",
                           "Fisca2044ConcubinAutoUpdate"});
  struct Cas {
    int foyers;
    std::vector<std::string> codes;
  };
  // A third household adds no letter: the complement has codes for two at most.
  for (const Cas& cas : {Cas{1, sept}, Cas{2, onze}, Cas{3, onze}}) {
    Etude e;
    DonneFoyers(e, cas.foyers);
    vestra::Ccomplement_etudeType element;
    EXPECT_TRUE(e.impl.ExportXMLComplementEtude(element));
    EXPECT_EQ(Codes(element), cas.codes) << cas.foyers;
  }
}

TEST(StudyComplement, ValuesTravelThroughTheWholeStudy) {
  Etude source;
  source.Remplit();  // two households
  // 70000 is 65536 + 4464, so the study read back holds 4464.
  source.donnee.GetParamVestra()->setCodeEtudeComp(70000);  // travels as its low 16 bits
  // The two households get different switches and adjustments, so letters swapped between them
  // would show in the checks below.
  source.foyer(0).setFisca2042AutoUpdate(true);
  source.foyer(0).setAjustementIR(-125.5);
  source.foyer(1).setFisca2044AutoUpdate(true);
  source.foyer(1).setAjustementIR(42.25);
  source.record().setFisca2725AutoUpdate(true);
  source.record().SetAjustISF(1000.75);
  std::string texte;
  TEchangeXml(source.donnee).exportXml(texte, 0);

  Etude lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  // This has to hold before foyer(1) is used below.
  ASSERT_EQ(lu.donnee.getNbDonneesIR(), 2);
  EXPECT_EQ(lu.donnee.GetParamVestra()->getCodeEtudeComp(), static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_TRUE(lu.foyer(0).getFisca2042AutoUpdate());
  // Set on the other household only, so it must still be off here.
  EXPECT_FALSE(lu.foyer(0).getFisca2044AutoUpdate());
  EXPECT_DOUBLE_EQ(lu.foyer(0).getAjustementIR(), -125.5);
  EXPECT_TRUE(lu.foyer(1).getFisca2044AutoUpdate());
  EXPECT_FALSE(lu.foyer(1).getFisca2042AutoUpdate());
  EXPECT_DOUBLE_EQ(lu.foyer(1).getAjustementIR(), 42.25);
  EXPECT_TRUE(lu.record().getFisca2725AutoUpdate());
  EXPECT_DOUBLE_EQ(lu.record().GetAjustISF(), 1000.75);
}

TEST(StudyComplement, ReadingSwitchesAndOddLetters) {
  struct Cas {
    const char* valeur;
    bool on;
  };
  // Zero is off and any other number tried here is on, negative ones included.
  for (const Cas& cas : {Cas{"0", false}, Cas{"1", true}, Cas{"-3", true}, Cas{"7", true}}) {
    Etude e;
    DonneFoyers(e, 1);
    // The switch starts at the opposite value, so an import that ignored the letter would fail.
    e.foyer(0).setFisca2042AutoUpdate(!cas.on);
    vestra::Ccomplement_etudeType element;
    vestra::ClettreType interrupteur = Lettre("Fisca2042AutoUpdate", cas.valeur);
    vestra::ClettreType inconnue = Lettre("PasUneLettre", "9");
    // A letter without a code attribute is passed over, just as one with an unknown code is, and
    // the import still succeeds.
    vestra::ClettreType sansCode{std::string("1")};
    // The second household's letters go nowhere in a study with one household.
    vestra::ClettreType concubin = Lettre("AjustementIRConcubin", "55");
    element.Addlettre(interrupteur);
    element.Addlettre(inconnue);
    element.Addlettre(sansCode);
    element.Addlettre(concubin);
    EXPECT_TRUE(e.impl.ImportXMLComplementEtude(element));
    EXPECT_EQ(e.foyer(0).getFisca2042AutoUpdate(), cas.on) << cas.valeur;
    EXPECT_FALSE(e.foyer(0).getFiscaEtatCivilAutoUpdate());
    // The list has no CodeEtudeComp letter, so the code stays at its initial 0.
    EXPECT_EQ(e.donnee.GetParamVestra()->getCodeEtudeComp(), 0);
    // The letter for the second household did not create one.
    EXPECT_EQ(e.donnee.getNbDonneesIR(), 1);
  }

  // An empty element changes nothing.
  Etude e;
  DonneFoyers(e, 1);
  e.foyer(0).setAjustementIR(3.5);
  e.donnee.GetParamVestra()->setCodeEtudeComp(12);
  // Settings are changed letter by letter, so those without a letter keep their value instead of
  // returning to a default.
  EXPECT_TRUE(e.impl.ImportXMLComplementEtude(vestra::Ccomplement_etudeType()));
  EXPECT_DOUBLE_EQ(e.foyer(0).getAjustementIR(), 3.5);
  EXPECT_EQ(e.donnee.GetParamVestra()->getCodeEtudeComp(), 12);
}

TEST(StudyComplement, StudyWithoutHouseholdKeepsItsOwnSettings) {
  Etude e;
  e.donnee.GetParamVestra()->setCodeEtudeComp(4);
  e.record().SetAjustISF(8.5);
  vestra::Ccomplement_etudeType element;
  EXPECT_TRUE(e.impl.ExportXMLComplementEtude(element));
  // Without a household the four letters of the first one are left out, and the remaining three
  // keep their relative order.
  EXPECT_EQ(Codes(element), (std::vector<std::string>{"CodeEtudeComp", "Fisca2725AutoUpdate", "AjustementISF"}));

  Etude lu;
  EXPECT_TRUE(lu.impl.ImportXMLComplementEtude(element));
  EXPECT_EQ(lu.donnee.GetParamVestra()->getCodeEtudeComp(), 4);
  EXPECT_DOUBLE_EQ(lu.record().GetAjustISF(), 8.5);
  // The reset also works without a household: it turns the study's own switch on and has no
  // household to touch.
  lu.impl.InitDonneesComplementEtude();
  EXPECT_TRUE(lu.record().getFisca2725AutoUpdate());
}

TEST(StudyComplement, NameLookup) {
  Etude e;
  char buffer[100];
  // The filler shows which characters the lookup writes.
  std::memset(buffer, 'x', sizeof buffer);
  // Letters are numbered from 1 to 11, so 0 and 12 both miss: the result is 0 and the buffer is
  // left as it was.
  EXPECT_EQ(e.impl.LettrageCompletude_GetNom(12, buffer, 80), 0);
  EXPECT_EQ(e.impl.LettrageCompletude_GetNom(0, buffer, 80), 0);
  EXPECT_EQ(buffer[0], 'x');

  EXPECT_EQ(e.impl.LettrageCompletude_GetNom(9, buffer, 80), 1);
  EXPECT_STREQ(buffer, "FiscaEtatCivilConcubinAutoUpdate");
  // The name is 32 characters long, and the rest is filled with NULs up to and including index 80.
  // The size passed does not count the closing NUL, so a caller must provide one character more
  // than it states.
  for (int i = 32; i <= 80; ++i) EXPECT_EQ(buffer[i], '\0') << i;
  EXPECT_EQ(buffer[81], 'x');

  // A short buffer gets the name cut, still ended.
  EXPECT_EQ(e.impl.LettrageCompletude_GetNom(6, buffer, 5), 1);
  EXPECT_STREQ(buffer, "Ajust");
}

TEST(StudyComplement, BuilderMarksLettersOnlyInMode1) {
  Etude e;
  for (const int mode : {0, 1, 2}) {
    TListeLettres liste;
    e.impl.CreeLettrageComplementEtude(liste.address(), mode);
    // Numbers must run from 1 without a gap, in the order in which the list is walked.
    int16_t attendu = 1;
    for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l), ++attendu) {
      EXPECT_EQ(l->numero, attendu);
      EXPECT_EQ(l->texte, nullptr);
      EXPECT_EQ(l->format == 'L', mode == 1) << mode;
    }
    // The counter ends one past the last letter, so 12 means eleven letters.
    EXPECT_EQ(attendu, 12);
  }
}

// The reset touches the first two households and no other: a study keeps
// its number of households, and a third household keeps its settings.
TEST(StudyComplement, ResetTouchesTheFirstTwoHouseholdsOnly) {
  for (const int foyers : {1, 2, 3}) {
    Etude e;
    DonneFoyers(e, foyers);
    e.donnee.GetParamVestra()->setCodeEtudeComp(9);
    // Every household starts with a nonzero adjustment, so one that was skipped still shows 5
    // after the reset.
    for (int i = 0; i < foyers; ++i) e.foyer(i).setAjustementIR(5);
    e.record().SetAjustISF(6);
    TEchangeXml(e.donnee).InitDonneesComplementEtude();
    EXPECT_EQ(e.donnee.getNbDonneesIR(), foyers);
    EXPECT_EQ(e.donnee.GetParamVestra()->getCodeEtudeComp(), 0);
    for (int i = 0; i < foyers; ++i) {
      // Index 2, the third household, is the first one beyond the reset's reach.
      const bool remis = i < 2;
      // The reset turns switches on; a household it does not touch still has them off, as they
      // were when it was added.
      EXPECT_EQ(e.foyer(i).getFiscaEtatCivilAutoUpdate(), remis) << foyers << " households, household " << i;
      EXPECT_EQ(e.foyer(i).getFisca2042AutoUpdate(), remis) << foyers << " households, household " << i;
      EXPECT_EQ(e.foyer(i).getFisca2044AutoUpdate(), remis) << foyers << " households, household " << i;
      EXPECT_DOUBLE_EQ(e.foyer(i).getAjustementIR(), remis ? 0.0 : 5.0) << foyers << " households, household " << i;
    }
    EXPECT_TRUE(e.record().getFisca2725AutoUpdate());
    EXPECT_DOUBLE_EQ(e.record().GetAjustISF(), 0.0);
  }
}

}  // namespace
