// Form 2047 of a tax household: its general letters, notes and three income
// lists, written and read back alone and within a whole study.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Compte;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::Etude;
using vtqtransfer::test::NombreDeConversionsDe;
using vtqtransfer::test::NotesJointes;
using dmqfiscal2047::TDeclaration2047;

// The country is "Suisse" for each income built here, so a test varies just the label, the amount
// and the foreign tax; the whole-study test compares getPays() with that constant.
dmqfiscal2047::TRevenu2047 Revenu(const char* libelle, double montant, double impot) {
  dmqfiscal2047::TRevenu2047 revenu;
  revenu.setLibelle(libelle);
  revenu.setPays("Suisse");
  revenu.setMontantRevenuEtranger(montant);
  revenu.setImpotEtranger(impot);
  return revenu;
}

// Turns a plain income into the element type of one of the three lists. The lists take different
// types, each usable as a TRevenu2047, so one builder can serve them all.
template <class Element>
Element Comme(const dmqfiscal2047::TRevenu2047& revenu) {
  Element element;
  // Assigning through the base reference copies the TRevenu2047 part alone; whatever Element adds
  // to it keeps the state its constructor gave it.
  static_cast<dmqfiscal2047::TRevenu2047&>(element) = revenu;
  return element;
}

// Leaves the foreign securities list empty on purpose, so a round trip also covers a list with
// nothing in it. The first income with credit has a tax of 180 and the second 0: were a value left
// over from one income to the next, the second would come back with 180.
void Remplit2047(TDeclaration2047& f) {
  f.getGeneral2047()->Set(2501, "45000");
  f.getListeRevenuAvecCreditImpot()->AjouteElement(
      Comme<dmqfiscal2047::TRevenuAvecCreditImpot>(Revenu("Dividendes Nestlé", 1200, 180)));
  f.getListeRevenuAvecCreditImpot()->AjouteElement(
      Comme<dmqfiscal2047::TRevenuAvecCreditImpot>(Revenu("Salaire Genève", 30000, 0)));
  f.getListeRevenuTauxEffectif()->AjouteElement(
      Comme<dmqfiscal2047::TRevenuTauxEffectif>(Revenu("Pension", 8000, 0)));
}

// Builds a coded list of `nombre` incomes that all carry the same letters. An empty `lettres`
// gives incomes whose base has no letter, and a count of 0 gives a list with a code and no income;
// the reader answers differently to these two.
vestra::CrevenusType Revenus(const char* code, std::initializer_list<std::pair<const char*, const char*>> lettres,
                             int nombre) {
  vestra::CrevenusType revenus;
  revenus.Addcode(vestra::CrevenuType_code(code));
  for (int i = 0; i < nombre; ++i) {
    vestra::CrevenuType revenu;
    // The id is the same for all incomes of the list. The reader test still expects two incomes
    // out of two, so they are not told apart or merged by id.
    revenu.Addid(altova::CSchemaString("9"));
    // Declared inside the loop so that each income starts with an empty base; a shared one would
    // gather the letters of the incomes before it.
    vestra::CbaseType base;
    for (const auto& l : lettres) {
      vestra::ClettreType lettre{std::string(l.second)};
      lettre.Addcode(altova::CSchemaString(l.first));
      base.Addlettre(lettre);
    }
    revenu.Addbase(base);
    revenus.Addrevenu(revenu);
  }
  return revenus;
}

TEST(Form2047, WholeStudyThroughTheFacade) {
  Etude source;
  source.Remplit();
  // Both households get the same values, so the GUIDs and the note texts are what show that each
  // form came back to its own household.
  Remplit2047(*source.foyer(0).Declaration2047());
  Remplit2047(*source.foyer(1).Declaration2047());
  // Slot 2 holds the notes of household 0 and slot 8 those of household 1; the same slots are
  // checked after the import.
  source.AjouteNote(2, "2047", "Note 2047 du foyer 0");
  source.AjouteNote(8, "2047", "Note 2047 du foyer 1");
  std::string texte;
  TEchangeXml ecriture(source.donnee);
  ASSERT_TRUE(ecriture.exportXml(texte, 0));  // generates the GUIDs the households list
  // The second export is the one read back, because the GUIDs set during the first are now there
  // for the household list to name.
  ASSERT_TRUE(ecriture.exportXml(texte, 0));
  EXPECT_EQ(Compte(texte, "<declaration_2047>"), 2u);
  EXPECT_NE(texte.find("<lettre code=\"REV_Libelle\">Dividendes Nestlé</lettre>"), std::string::npos);

  Etude lu;
  TEchangeXml lecture(lu.donnee);
  ASSERT_TRUE(lecture.importXml(texte, false));
  for (int i = 0; i < 2; ++i) {
    TDeclaration2047& f = *lu.foyer(i).Declaration2047();
    EXPECT_EQ(f.getGuid(), source.foyer(i).Declaration2047()->getGuid());
    // Get returns a pointer that is null when the value is absent, so this has to stop the test
    // before the next line dereferences it.
    ASSERT_NE(f.getGeneral2047()->Get(2501), nullptr);
    EXPECT_EQ(*f.getGeneral2047()->Get(2501), "45000");
    // Checked with ASSERT because elements 0 and 1 are read just below.
    ASSERT_EQ(f.getListeRevenuAvecCreditImpot()->GetNbElement(), 2);
    const auto& premier = f.getListeRevenuAvecCreditImpot()->GetElement(0);
    EXPECT_EQ(premier.getLibelle(), "Dividendes Nestlé");
    EXPECT_EQ(premier.getPays(), "Suisse");
    EXPECT_DOUBLE_EQ(premier.getImpotEtranger(), 180);
    // The one list refilled from income to income carries nothing over.
    EXPECT_DOUBLE_EQ(f.getListeRevenuAvecCreditImpot()->GetElement(1).getImpotEtranger(), 0);
    ASSERT_EQ(f.getListeRevenuTauxEffectif()->GetNbElement(), 1);
    EXPECT_DOUBLE_EQ(f.getListeRevenuTauxEffectif()->GetElement(0).getMontantRevenuEtranger(), 8000);
    // Nothing was put in this list, and reading the study must not create an income in it.
    EXPECT_EQ(f.getListeRevenuVMEtrangeres()->GetNbElement(), 0);
  }
  EXPECT_STREQ(lu.record().getListeFeuillets(2)->at(0).corps, "Note 2047 du foyer 0");
  EXPECT_STREQ(lu.record().getListeFeuillets(8)->at(0).corps, "Note 2047 du foyer 1");
  // The text was written by the same release that reads it, so the study is not marked as
  // converted.
  EXPECT_FALSE(lu.donnee.getConversion());
}

// The calls on `impl` work on household 1 here, the last one FoyersJusquA(1) prepares. That is why
// a note of household 0 must stay out of the declaration.
TEST(Form2047, HouseholdWithoutIncomeWritesThreeEmptyListsInCodeOrder) {
  Etude e;
  e.FoyersJusquA(1);
  e.AjouteNote(2, "Titre", "Note du foyer 0 seulement");
  vestra::CdeclarationType declaration;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2047(declaration));
  EXPECT_FALSE(declaration.Hasnotes_jointes());  // household 1 uses slot 8
  vestra::Cdeclaration_2047Type listes = declaration.Getdeclaration_2047();
  // The three lists are written even without an income, and the loop below relies on that count
  // when it indexes them.
  ASSERT_EQ(listes.GetrevenusCount(), 3);
  const char* codes[] = {"REVENU_PREEXISTANT", "TAUX_EFFECTIF", "VALEUR_MOBILIERE"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<std::string>(listes.GetrevenusAt(i).Getcode()), codes[i]);
    EXPECT_EQ(listes.GetrevenusAt(i).GetrevenuCount(), 0);
  }
  // A code outside the enumeration writes no income.
  vestra::CrevenusType autre;
  autre.Addcode(vestra::CrevenuType_code("AUTRE"));
  // The form is filled before the export so that incomes exist to be written: the count of 0 then
  // comes from the unknown code and not from empty lists.
  Remplit2047(*e.foyer(1).Declaration2047());
  EXPECT_TRUE(e.impl.ExportXMLDeclaration2047Revenus(autre));
  EXPECT_EQ(autre.GetrevenuCount(), 0);
}

// Each income of a list is moved into the letters through the list's own
// index key, set to the income's position.
TEST(Form2047, EachIncomeListIsWrittenThroughItsIndexKey) {
  Etude e;
  e.ir().ajouteDonneeIR();
  TDeclaration2047& f = *e.foyer(0).Declaration2047();
  f.getListeRevenuAvecCreditImpot()->AjouteElement(Comme<dmqfiscal2047::TRevenuAvecCreditImpot>(Revenu("Crédit", 1, 0)));
  f.getListeRevenuTauxEffectif()->AjouteElement(Comme<dmqfiscal2047::TRevenuTauxEffectif>(Revenu("Taux 1", 2, 0)));
  // A second income is needed to see the index move. If the key stayed at position 0, the labels
  // read would be "Taux 1" twice instead of "Taux 1", "Taux 2".
  f.getListeRevenuTauxEffectif()->AjouteElement(Comme<dmqfiscal2047::TRevenuTauxEffectif>(Revenu("Taux 2", 3, 0)));
  f.getListeRevenuVMEtrangeres()->AjouteElement(Comme<dmqfiscal2047::TRevenuVMEtrangeres>(Revenu("Coupons", 4, 0)));
  const struct {
    const char* code;
    std::vector<std::string> libelles;
  } cas[] = {
      {"REVENU_PREEXISTANT", {"Crédit"}},
      {"TAUX_EFFECTIF", {"Taux 1", "Taux 2"}},
      {"VALEUR_MOBILIERE", {"Coupons"}},
  };
  for (const auto& c : cas) {
    vestra::CrevenusType revenus;
    revenus.Addcode(vestra::CrevenuType_code(c.code));
    ASSERT_TRUE(e.impl.ExportXMLDeclaration2047Revenus(revenus)) << c.code;
    // Collecting the labels in document order lets one comparison check the number of incomes,
    // their order and the list they came from.
    std::vector<std::string> libelles;
    for (int i = 0; i < revenus.GetrevenuCount(); ++i) {
      vestra::CbaseType base = revenus.GetrevenuAt(i).Getbase();
      for (int l = 0; l < base.GetlettreCount(); ++l) {
        // The label is found by its code, so the test does not depend on the order of the letters
        // in the base.
        if (static_cast<std::string>(base.GetlettreAt(l).Getcode()) == "REV_Libelle") {
          libelles.push_back(base.GetlettreAt(l));
        }
      }
    }
    EXPECT_EQ(libelles, c.libelles) << c.code;
  }
}

// Each case reads two incomes that hold nothing but the amount letter, and counts what lands in
// each of the three lists.
TEST(Form2047, IncomeReaderByCode) {
  const struct {
    const char* code;
    const char* montant;
    bool retourne;
    // The zeros matter as much as the twos: they show that an income did not also reach a list of
    // another code.
    int avecCredit, tauxEffectif, vm;
  } cas[] = {
      {"REVENU_PREEXISTANT", "100", true, 2, 0, 0},
      {"REVENU_PREEXISTANT", "0", true, 0, 0, 0},  // a tax credit needs a foreign income
      {"TAUX_EFFECTIF", "0", true, 0, 2, 0},
      {"VALEUR_MOBILIERE", "0", true, 0, 0, 2},
      {"AUTRE", "100", true, 0, 0, 0},  // dropped, still true
  };
  for (const auto& c : cas) {
    // A new study for each case, because incomes read are added to the lists and the counts would
    // otherwise mix.
    Etude e;
    e.ir().ajouteDonneeIR();
    const vestra::CrevenusType revenus = Revenus(c.code, {{"REV_MontantRevenuEtranger", c.montant}}, 2);
    EXPECT_EQ(e.impl.ImportXMLDeclaration2047Revenus(revenus, ""), c.retourne) << c.code;
    TDeclaration2047& f = *e.foyer(0).Declaration2047();
    EXPECT_EQ(f.getListeRevenuAvecCreditImpot()->GetNbElement(), c.avecCredit) << c.code << c.montant;
    EXPECT_EQ(f.getListeRevenuTauxEffectif()->GetNbElement(), c.tauxEffectif) << c.code;
    EXPECT_EQ(f.getListeRevenuVMEtrangeres()->GetNbElement(), c.vm) << c.code;
  }
  Etude e;
  e.ir().ajouteDonneeIR();
  // A list without any income answers false, while the next call, with one income that has no
  // letters, answers true. The return value therefore does not tell whether something was stored.
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2047Revenus(Revenus("TAUX_EFFECTIF", {}, 0), ""));
  EXPECT_TRUE(e.impl.ImportXMLDeclaration2047Revenus(Revenus("TAUX_EFFECTIF", {}, 1), ""));  // empty base
  // The income with the empty base was dropped although its reader returned true.
  EXPECT_EQ(e.foyer(0).Declaration2047()->getListeRevenuTauxEffectif()->GetNbElement(), 0);
}

// The same declaration is read under three versions: an empty one and "2012.2" convert nothing,
// "2010.3" converts the general letters and each income.
TEST(Form2047, ReadingIdConversionSameCodeTwiceAndNotes) {
  for (const char* version : {"", "2012.2", "2010.3"}) {
    const bool conversion = std::string(version) == "2010.3";
    Etude e;
    e.FoyersJusquA(1);
    vestra::CdeclarationType declaration;
    declaration.Addid(altova::CSchemaString("7"));  // one character: no GUID
    declaration.Addcode(vestra::CdeclarationType_code("2047"));
    vestra::Cformulaire_principalType formulaire;
    vestra::ClettreType lettre{std::string("1500")};
    lettre.Addcode(altova::CSchemaString("PENSIONSETRANGER"));
    formulaire.Addlettre(lettre);
    declaration.Addformulaire_principal(formulaire);
    vestra::Cdeclaration_2047Type listes;
    // Two lists with the same code, one income each. The second must add to the first, giving 1 +
    // 1 = 2 incomes with "Intérêts" at index 1; replacing would leave one.
    auto a = Revenus("VALEUR_MOBILIERE", {{"REV_Libelle", "Coupons"}}, 1);
    auto b = Revenus("VALEUR_MOBILIERE", {{"REV_Libelle", "Intérêts"}}, 1);
    listes.Addrevenus(a);
    listes.Addrevenus(b);
    declaration.Adddeclaration_2047(listes);
    vestra::Cnotes_jointesType notes = NotesJointes("0", "T", "Corps");
    declaration.Addnotes_jointes(notes);

    ASSERT_TRUE(e.impl.ImportXMLDeclaration2047(declaration, version));
    TDeclaration2047& f = *e.foyer(1).Declaration2047();
    // The id "7" is not taken as a GUID, so the form keeps its empty one.
    EXPECT_EQ(f.getGuid(), "") << version;
    ASSERT_NE(f.getGeneral2047()->Get(2502), nullptr) << version;
    EXPECT_EQ(*f.getGeneral2047()->Get(2502), "1500") << version;
    // The general letters are one object and are converted once, however many incomes the form
    // has.
    EXPECT_EQ(Conversions(f.getGeneral2047()), conversion ? 1 : 0) << version;
    EXPECT_EQ(e.donnee.getConversion(), conversion) << version;
    ASSERT_EQ(f.getListeRevenuVMEtrangeres()->GetNbElement(), 2) << version;
    EXPECT_EQ(f.getListeRevenuVMEtrangeres()->GetElement(1).getLibelle(), "Intérêts") << version;
    // Each income read converted once.
    EXPECT_EQ(NombreDeConversionsDe<dmqfiscal2047::TRevenuVMEtrangeres>(), conversion ? 2 : 0) << version;
    // The note goes to the slot of household 1, and slot 2 of household 0 stays empty.
    EXPECT_EQ(e.record().getListeFeuillets(8)->size(), 1u) << version;
    EXPECT_TRUE(e.record().getListeFeuillets(2)->empty()) << version;
  }
}

}  // namespace
