// The tax shields of years N and N-1.
#include <gtest/gtest.h>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"

namespace {

using vtqtransfer::test::Declaration;
using vtqtransfer::test::Element;
using vtqtransfer::test::Etude;
using vtqtransfer::test::NombreDeConversionsDe;
using vtqtransfer::test::Valeur;

// Checks how the tax shields of a household are written to a BOUCLIER declaration and read back
// from one. Writing starts from the year letter of the household's 2042 form and gives two
// entries, year N then N-1. Reading takes the entries by their place in the list, first into N and
// second into N-1, and hands the declaration's identifier to both shields.
TEST(TaxShield, WritesBothYearsAlways) {
  Etude e;
  e.ir().ajouteDonneeIR();
  e.foyer(0).getDonnee2042()->Set(ltr42::kLettreAnnee, "2011");
  e.foyer(0).getBouclierN()->Set(4501, "52000");
  vestra::CdeclarationType d = Declaration("{B}", "BOUCLIER");
  ASSERT_TRUE(e.impl.ExportXMLDeclarationBF(d));
  EXPECT_FALSE(d.Hasformulaire_principal());
  vestra::CboucliersType boucliers = d.Getdeclaration_bouclier().Getboucliers();
  ASSERT_EQ(boucliers.GetbouclierCount(), 2);
  EXPECT_EQ(std::string(boucliers.GetbouclierAt(0).Getid()), "2011");
  // The second id is derived from the same letter: 2011 minus one.
  EXPECT_EQ(std::string(boucliers.GetbouclierAt(1).Getid()), "2010");
  EXPECT_EQ(Valeur(boucliers.GetbouclierAt(0).Getbase(), "REVENUSN"), "52000");
  // Nothing was set in the N-1 shield, yet its entry is still there, with an empty base.
  EXPECT_EQ(boucliers.GetbouclierAt(1).Getbase().GetlettreCount(), 0);
}

TEST(TaxShield, ReadsByPositionAndSetsBothGuids) {
  // Entries (letter REVENUSN of each) and what each shield then holds.
  const struct {
    // An id such as "7" is not taken as a guid, so the shields keep "{AVANT}".
    const char* id;
    std::vector<const char*> entrees;
    bool avecBoucliers;
    const char* guid;
    const char* anneeN;
    const char* anneeN1;
  } cas[] = {
      {"{GUID}", {"N-1 d'abord", "N ensuite"}, true, "{GUID}", "N-1 d'abord", "N ensuite"},
      {"7", {"seul"}, true, "{AVANT}", "seul", "avant N-1"},
      {"{GUID}", {}, true, "{GUID}", "avant N", "avant N-1"},
      {"{GUID}", {}, false, "{GUID}", "avant N", "avant N-1"},
  };
  for (const auto& c : cas) {
    Etude e;
    e.ir().ajouteDonneeIR();
    TDonneeIR& foyer = e.foyer(0);
    // Guids and letters are filled beforehand so that a value the import leaves alone can be told
    // from one it sets.
    foyer.getBouclierN()->setGuid("{AVANT}");
    foyer.getBouclierN1()->setGuid("{AVANT}");
    foyer.getBouclierN()->Set(4501, "avant N");
    foyer.getBouclierN1()->Set(4501, "avant N-1");
    vestra::CdeclarationType d = Declaration(c.id, "BOUCLIER");
    vestra::Cdeclaration_bouclierType db;
    if (c.avecBoucliers) {
      vestra::CboucliersType boucliers;
      for (const char* valeur : c.entrees) {
        // The entries share the id "2000", so the year cannot decide which shield receives which
        // entry.
        vestra::CbouclierType b = Element<vestra::CbouclierType>("2000", {{"REVENUSN", valeur}});
        boucliers.Addbouclier(b);
      }
      db.Addboucliers(boucliers);
    }
    // In the last case the element is added without a list of shields; the guids are set all the
    // same.
    d.Adddeclaration_bouclier(db);
    ASSERT_TRUE(e.impl.ImportXMLDeclarationBF(d, "2009.1"));
    EXPECT_EQ(foyer.getBouclierN()->getGuid(), c.guid);
    EXPECT_EQ(foyer.getBouclierN1()->getGuid(), c.guid);
    EXPECT_EQ(*foyer.getBouclierN()->Get(4501), c.anneeN) << c.entrees.size();
    EXPECT_EQ(*foyer.getBouclierN1()->Get(4501), c.anneeN1) << c.entrees.size();
    // Shields never convert, read from an older release as this one is.
    EXPECT_EQ(NombreDeConversionsDe<std::remove_pointer_t<decltype(foyer.getBouclierN())>>(), 0);
  }
}

}  // namespace
