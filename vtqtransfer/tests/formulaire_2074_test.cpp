// Form 2074: the form's letters, its notes and its five disposal lists.
#include <gtest/gtest.h>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"

namespace {

using vtqtransfer::test::Base;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::Declaration;
using vtqtransfer::test::Element;
using vtqtransfer::test::Etude;
using vtqtransfer::test::NombreDeConversionsDe;
using vtqtransfer::test::Valeur;

// Gives a disposal its name under 3700, the value that travels as the letter "NomTitre". The type
// chosen must match the list it is pushed into.
template <class Titre>
Titre Cession(const std::string& nom) {
  Titre titre;
  titre.Set(3700, nom);
  return titre;
}

// Lists the codes in the order written. A declaration without the 2074 block gives an empty vector
// instead of a read of a missing node.
std::vector<std::string> Codes(vestra::CdeclarationType& d) {
  std::vector<std::string> codes;
  if (!d.Hasdeclaration_2074()) return codes;
  vestra::Cdeclaration_2074Type d2074 = d.Getdeclaration_2074();
  for (int i = 0; i < d2074.GetcessionsCount(); ++i) codes.push_back(d2074.GetcessionsAt(i).Getcode());
  return codes;
}

// Exports the same form three times as its lists fill up: with none, with one and with all five
// holding disposals.
TEST(Form2074, WritesOneDisposalListPerNonEmptyList) {
  Etude e;
  e.ir().ajouteDonneeIR();
  TDeclaration2074& f = *e.foyer(0).getDonnee2074();
  f.Set(3600, "150");
  // Each export receives a new declaration, so what is checked comes from that call alone.
  vestra::CdeclarationType vide;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2074(vide));
  EXPECT_EQ(Valeur(vide.Getformulaire_principal(), "Ligne902Gain"), "150");
  // With no disposal the whole block is left out, unlike form 2047, which writes its empty lists.
  EXPECT_FALSE(vide.Hasdeclaration_2074());

  f.getTitres().getFCIMT().push_back(Cession<TFCIMT>("Fonds A"));
  vestra::CdeclarationType fonds;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2074(fonds));
  EXPECT_EQ(Codes(fonds), std::vector<std::string>({"part_fcimt"}));

  // Two disposals in this list, so that an id other than 0 is seen: "Action C" gets "1", and the
  // next lists start at "0" again.
  f.getValeursMobilieres().getVMCalculIF().push_back(Cession<TVMCalculIF>("Action B"));
  f.getValeursMobilieres().getVMCalculIF().push_back(Cession<TVMCalculIF>("Action C"));
  f.getValeursMobilieres().getVMCalculIFMixte().push_back(Cession<TVMCalculIFMixte>("Obligation D"));
  f.getTitres().getPEA().push_back(Cession<TPEA>("PEA E"));
  f.getValeursMobilieres().getVMCalculContribuable().push_back(Cession<TVMCalculContribuable>("F"));
  vestra::CdeclarationType toutes;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2074(toutes));
  // The order written is fixed and does not follow the order of filling: part_fcimt was filled
  // first and comes last.
  EXPECT_EQ(Codes(toutes), std::vector<std::string>(
                               {"titre_intermediaire", "titre_indirect", "titre_direct", "pea", "part_fcimt"}));
  vestra::Cdeclaration_2074Type d2074 = toutes.Getdeclaration_2074();
  vestra::CcessionsType intermediaires = d2074.GetcessionsAt(0);
  ASSERT_EQ(intermediaires.GetcessionCount(), 2);
  EXPECT_EQ(std::string(intermediaires.GetcessionAt(1).Getid()), "1");
  EXPECT_EQ(Valeur(intermediaires.GetcessionAt(1).Getbase(), "NomTitre"), "Action C");
  EXPECT_EQ(std::string(d2074.GetcessionsAt(2).GetcessionAt(0).Getid()), "0");  // ids start again

  // Neither code has a list to export, so both calls return false although the form holds
  // disposals.
  for (const char* code : {"Report_ImpositionExpire", "inconnu"}) {
    vestra::CcessionsType cessions;
    cessions.Addcode(vestra::CcessionType_code(code));
    EXPECT_FALSE(e.impl.ExportXMLDeclaration2074Cessions(cessions)) << code;
  }
}

TEST(Form2074, ReadsDisposalsByCodeAndConvertsOldReleases) {
  // Builds a coded list from names; an empty name stands for a disposal without letters, which the
  // reader drops.
  auto cessions = [](const char* code, std::initializer_list<const char*> noms) {
    vestra::CcessionsType c;
    c.Addcode(vestra::CcessionType_code(code));
    for (const char* nom : noms) {
      vestra::CcessionType cession = *nom != '\0' ? Element<vestra::CcessionType>("9", {{"NomTitre", nom}})
                                                  : Element<vestra::CcessionType>("9", {});
      c.Addcession(cession);
    }
    return c;
  };
  vestra::CdeclarationType d = Declaration("{G2074}", "2074");
  vestra::Cformulaire_principalType formulaire = Base<vestra::Cformulaire_principalType>({{"Ligne902Perte", "7"}});
  d.Addformulaire_principal(formulaire);
  vestra::Cdeclaration_2074Type d2074;
  // The "pea" code appears in two separate lists, with others between them. The disposals must add
  // up, P1 then P2, and the unnamed one must not count.
  vestra::CcessionsType pea1 = cessions("pea", {"P1", ""});
  vestra::CcessionsType expire = cessions("Report_ImpositionExpire", {"R1"});
  vestra::CcessionsType inconnu = cessions("inconnu", {"X1"});
  vestra::CcessionsType pea2 = cessions("pea", {"P2"});
  vestra::CcessionsType direct = cessions("titre_direct", {"D1"});
  for (vestra::CcessionsType* c : {&pea1, &expire, &inconnu, &pea2, &direct}) d2074.Addcessions(*c);
  d.Adddeclaration_2074(d2074);
  vestra::Cdeclaration_2074Type ignoree;  // only the first one is read
  vestra::CcessionsType fonds = cessions("part_fcimt", {"F1"});
  ignoree.Addcessions(fonds);
  d.Adddeclaration_2074(ignoree);

  const struct {
    const char* version;
    // For "2010.4" the 5 are P1, R1, X1, P2 and D1. R1 and X1 are converted although their codes
    // lead to no list checked here; the unnamed disposal and F1 of the second block are not.
    int conversionsTitres;  // one per disposal read with letters, whatever its code
    int conversionsFormulaire;
  } cas[] = {{"", 0, 0}, {"2012.2", 0, 0}, {"2010.4", 5, 1}};
  for (const auto& c : cas) {
    Etude e;
    e.ir().ajouteDonneeIR();
    ASSERT_TRUE(e.impl.ImportXMLDeclaration2074(d, c.version));
    TDeclaration2074& f = *e.foyer(0).getDonnee2074();
    EXPECT_EQ(f.getGuid(), "{G2074}");
    EXPECT_EQ(*f.Get(3601), "7");
    ASSERT_EQ(f.getTitres().getPEA().size(), 2u);
    EXPECT_EQ(*f.getTitres().getPEA()[0].Get(3700), "P1");
    EXPECT_EQ(*f.getTitres().getPEA()[1].Get(3700), "P2");
    // D1 arrives here: "titre_direct" is the code of this list.
    ASSERT_EQ(f.getValeursMobilieres().getVMCalculIFMixte().size(), 1u);
    // F1 was in the second block, so its list stays empty.
    EXPECT_TRUE(f.getTitres().getFCIMT().empty());
    EXPECT_TRUE(f.getValeursMobilieres().getVMCalculIF().empty());
    EXPECT_EQ(Conversions(&f.getTitres()), c.conversionsTitres) << c.version;
    // The form-level data, an object of the form's own of the base class.
    EXPECT_EQ(NombreDeConversionsDe<TDonneeBase>(), c.conversionsFormulaire) << c.version;
    EXPECT_EQ(Conversions(&f), 0);  // the form object itself is never asked
    EXPECT_EQ(e.donnee.GetParamVestra()->getConversion(), c.conversionsTitres > 0) << c.version;
  }

  Etude e;
  e.ir().ajouteDonneeIR();
  vestra::CcessionsType aucune = cessions("pea", {});
  // A list with a known code but no disposal answers false.
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2074Cessions(aucune, ""));
}

// Writes a note from the household's slot and reads it back into the same one, for households 0, 1
// and 3.
TEST(Form2074, NotesSlotByHousehold) {
  const struct {
    int foyer;
    int slot;
  } cas[] = {{0, 3}, {1, 9}, {3, 33}};  // households from 2 on have slots of their own
  for (const auto& c : cas) {
    Etude e;
    // The last household prepared is the one the direct calls work on, so its number decides the
    // slot.
    e.FoyersJusquA(c.foyer);
    e.AjouteNote(c.slot, "Plus-values", "Détail");
    vestra::CdeclarationType d = Declaration("{G}", "2074");
    ASSERT_TRUE(e.impl.ExportXMLDeclaration2074(d));
    ASSERT_TRUE(d.Hasnotes_jointes()) << c.foyer;
    // Emptied before reading, so the note found afterwards can only come from the import; left in
    // place, it would hide an import that did nothing.
    e.record().getListeFeuillets(c.slot)->clear();
    ASSERT_TRUE(e.impl.ImportXMLDeclaration2074(d, ""));
    ASSERT_EQ(e.record().getListeFeuillets(c.slot)->size(), 1u) << c.foyer;
    EXPECT_STREQ(e.record().getListeFeuillets(c.slot)->at(0).corps, "Détail");
  }
}

}  // namespace
