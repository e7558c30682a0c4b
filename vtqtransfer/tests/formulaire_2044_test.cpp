// Form 2044: the form's letters, its notes and its properties with their
// loans and works.
#include <gtest/gtest.h>

#include <vector>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Base;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::Declaration;
using vtqtransfer::test::Element;
using vtqtransfer::test::Etude;
using vtqtransfer::test::NombreDeConversionsDe;
using vtqtransfer::test::NotesJointes;
using vtqtransfer::test::Valeur;

// Amounts grow with the position, 1000 then 2000 for loans and 50 then 100 for works, so a check
// on one value also proves the order. In these tests 2001 goes with LOYERSBRUTS, 2005 with
// MontantEmprunt, 2010 with AdresseBien, 2012 with NatureTravaux and 2013 with MontantTravaux.
TPropriete2044 Propriete(const std::string& adresse, int emprunts, int travaux) {
  TPropriete2044 bien;
  bien.Set(2010, adresse);
  for (int i = 0; i < emprunts; ++i) {
    TEmprunt emprunt;
    emprunt.Set(2005, std::to_string(1000 * (i + 1)));
    bien.getEmprunts().push_back(emprunt);
  }
  for (int i = 0; i < travaux; ++i) {
    TTravaux t;
    t.Set(2013, std::to_string(50 * (i + 1)));
    bien.getTravauxs().push_back(t);
  }
  return bien;
}

TEST(Form2044, WritesPropertiesLoansAndWorksWithPositionIds) {
  Etude e;
  e.ir().ajouteDonneeIR();
  TDeclaration2044& f = *e.foyer(0).Donnee2044();
  f.Set(2001, "12000");
  // A property with an address comes first and one without it second: an address left over from
  // the first would show up in the second's `base`.
  f.GetListeProp().push_back(Propriete("1 rue Haute", 2, 1));
  f.GetListeProp().push_back(Propriete("", 2, 0));  // no value of its own: each letter written empty
  f.GetListeProp().push_back(Propriete("3 quai Bas", 0, 0));

  vestra::CdeclarationType d;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2044(d));
  EXPECT_EQ(Valeur(d.Getformulaire_principal(), "LOYERSBRUTS"), "12000");
  EXPECT_FALSE(d.Hasnotes_jointes());
  vestra::CproprietesType proprietes = d.Getdeclaration_2044().Getproprietes();
  ASSERT_EQ(proprietes.GetproprieteCount(), 3);
  // Ids are positions counted from 0 in the list, not numbers kept in the property.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string(proprietes.GetproprieteAt(i).Getid()), std::to_string(i));
  vestra::CproprieteType deuxieme = proprietes.GetproprieteAt(1);
  // The list shared by the properties does not carry one's values to the next.
  EXPECT_EQ(deuxieme.Getbase().GetlettreCount(), 0);
  ASSERT_EQ(deuxieme.Getemprunts().GetempruntCount(), 2);
  // Loan ids start again at 0 within each property: this is the fourth loan of the form but the
  // second of its property, hence "1".
  EXPECT_EQ(std::string(deuxieme.Getemprunts().GetempruntAt(1).Getid()), "1");
  EXPECT_EQ(Valeur(deuxieme.Getemprunts().GetempruntAt(1).Getbase(), "MontantEmprunt"), "2000");
  EXPECT_EQ(Valeur(proprietes.GetproprieteAt(0).Gettravauxs().GettravauxAt(0).Getbase(), "MontantTravaux"), "50");
  vestra::CproprieteType troisieme = proprietes.GetproprieteAt(2);
  // A property without loans or works still gets both containers, written empty.
  EXPECT_TRUE(troisieme.Hasemprunts());
  EXPECT_EQ(troisieme.Getemprunts().GetempruntCount(), 0);
  EXPECT_EQ(troisieme.Gettravauxs().GettravauxCount(), 0);

  f.GetListeProp().clear();
  vestra::CdeclarationType vide;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2044(vide));
  // With no property left, the container and its empty list are still written and the export still
  // answers true.
  ASSERT_TRUE(vide.Hasdeclaration_2044());
  EXPECT_EQ(vide.Getdeclaration_2044().Getproprietes().GetproprieteCount(), 0);
}

TEST(Form2044, ReadsInDocumentOrderAndDropsItemsThatBringNothingBack) {
  // Every element is added once: the binding moves a child it is given.
  auto propriete = [](const char* id, vestra::CbaseType base) {
    vestra::CempruntsType emprunts;
    vestra::CempruntType emprunt = Element<vestra::CempruntType>("5", {{"MontantEmprunt", "900"}});
    emprunts.Addemprunt(emprunt);
    // Must not come back: the checks below expect a single loan in each property.
    vestra::CempruntType sansLettre = Element<vestra::CempruntType>("6", {});
    emprunts.Addemprunt(sansLettre);
    vestra::CproprieteType p;
    p.Addid(altova::CSchemaString(id));
    p.Addbase(base);
    p.Addemprunts(emprunts);
    vestra::CtravauxsType travaux;
    vestra::CtravauxType t = Element<vestra::CtravauxType>("0", {{"NatureTravaux", "Toiture"}});
    travaux.Addtravaux(t);
    p.Addtravauxs(travaux);
    return p;
  };
  vestra::CproprietesType proprietes;
  // The ids 7, 9, 3 and 4 are out of order on purpose. The result must follow the document, "sept"
  // before "trois", where sorting by id would put "trois" first.
  vestra::CproprieteType p7 = propriete("7", Base({{"AdresseBien", "sept"}}));
  vestra::CproprieteType sansValeur = propriete("9", Base({}));  // kept for its loan and works
  vestra::CproprieteType p3 = propriete("3", Base({{"AdresseBien", "trois"}}));
  // Neither letters of its own nor a loan or works item with letters: dropped.
  vestra::CproprieteType rien = Element<vestra::CproprieteType>("4", {});
  vestra::CempruntsType empruntsVides;
  vestra::CempruntType empruntVide = Element<vestra::CempruntType>("0", {});
  empruntsVides.Addemprunt(empruntVide);
  rien.Addemprunts(empruntsVides);
  proprietes.Addpropriete(p7);
  proprietes.Addpropriete(sansValeur);
  proprietes.Addpropriete(p3);
  proprietes.Addpropriete(rien);
  vestra::Cdeclaration_2044Type premiere;
  premiere.Addproprietes(proprietes);
  vestra::CproprietesType autres;
  // The address "autre" appears in no check because the properties of the second container must
  // not reach the form.
  vestra::CproprieteType autre = Element<vestra::CproprieteType>("0", {{"AdresseBien", "autre"}});
  autres.Addpropriete(autre);
  vestra::Cdeclaration_2044Type seconde;  // only the first one is read
  seconde.Addproprietes(autres);

  vestra::CdeclarationType d = Declaration("{G2044}", "2044");
  vestra::Cformulaire_principalType formulaire = Base<vestra::Cformulaire_principalType>({{"LOYERSBRUTS", "8000"}});
  d.Addformulaire_principal(formulaire);
  d.Adddeclaration_2044(premiere);
  d.Adddeclaration_2044(seconde);

  Etude e;
  e.ir().ajouteDonneeIR();
  ASSERT_TRUE(e.impl.ImportXMLDeclaration2044(d, ""));
  TDeclaration2044& f = *e.foyer(0).Donnee2044();
  EXPECT_EQ(f.getGuid(), "{G2044}");
  EXPECT_EQ(*f.Get(2001), "8000");
  // Four properties were given and `rien` is dropped, which leaves 3.
  ASSERT_EQ(f.GetListeProp().size(), 3u);
  EXPECT_EQ(*f.GetListeProp()[0].Get(2010), "sept");
  EXPECT_EQ(f.GetListeProp()[1].Count(), 0u);
  EXPECT_EQ(*f.GetListeProp()[2].Get(2010), "trois");
  // The loop covers the property without letters too: its loan and its works are read just like
  // those of its neighbours.
  for (TPropriete2044& bien : f.GetListeProp()) {
    ASSERT_EQ(bien.getEmprunts().size(), 1u);
    EXPECT_EQ(*bien.getEmprunts()[0].Get(2005), "900");
    ASSERT_EQ(bien.getTravauxs().size(), 1u);
    EXPECT_EQ(*bien.getTravauxs()[0].Get(2012), "Toiture");
  }
  // Read again: appended, never matched.
  ASSERT_TRUE(e.impl.ImportXMLDeclaration2044(d, ""));
  // 3 + 3, although the same ids come round again. `f` refers to the form and not to an element of
  // the list, so it stays valid while the list grows.
  EXPECT_EQ(f.GetListeProp().size(), 6u);

  vestra::CproprietesType aucune;
  // An empty list answers false, for properties as for loans. The loan reader is handed the
  // property to fill, so one must exist before its loans are read.
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2044Proprietes(aucune, ""));
  vestra::CempruntsType aucun;
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2044Emprunts(aucun, f.GetListeProp()[0], ""));
}

// A property that holds no value of its own is written with an empty `base`:
// its loans and works must still come back, and with them the property.
TEST(Form2044, PropertiesWithoutValuesOfTheirOwnComeBackWithTheirLoansAndWorks) {
  Etude source;
  source.Remplit();
  // The properties go to household 1 alone; household 0 keeps an empty list, which the last check
  // relies on.
  std::vector<TPropriete2044>& biens = source.foyer(1).Donnee2044()->GetListeProp();
  biens.push_back(Propriete("", 2, 0));
  biens.push_back(Propriete("", 0, 1));
  biens.push_back(Propriete("", 0, 0));  // nothing to bring back
  biens.push_back(Propriete("4 place Neuve", 0, 0));
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  // Makes sure the case really arises: if no empty `base` were written, the reading below would
  // prove nothing.
  EXPECT_NE(texte.find("<base/>"), std::string::npos);

  Etude lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  std::vector<TPropriete2044>& relus = lu.foyer(1).Donnee2044()->GetListeProp();
  // The third of the four properties has neither value, loan nor works and is not read back, so "4
  // place Neuve" moves from index 3 to index 2.
  ASSERT_EQ(relus.size(), 3u);
  EXPECT_EQ(relus[0].Count(), 0u);
  ASSERT_EQ(relus[0].getEmprunts().size(), 2u);
  // The second loan was given 1000 * 2, so "2000" at index 1 shows that the order of the loans is
  // kept.
  EXPECT_EQ(*relus[0].getEmprunts()[1].Get(2005), "2000");
  EXPECT_TRUE(relus[0].getTravauxs().empty());
  EXPECT_TRUE(relus[1].getEmprunts().empty());
  ASSERT_EQ(relus[1].getTravauxs().size(), 1u);
  EXPECT_EQ(*relus[1].getTravauxs()[0].Get(2013), "50");
  EXPECT_EQ(*relus[2].Get(2010), "4 place Neuve");
  // Properties must return to the household they came from and not to the first one.
  EXPECT_TRUE(lu.foyer(0).Donnee2044()->GetListeProp().empty());
}

TEST(Form2044, ConversionGuidAndNotesByRelease) {
  // Built once and read by three different studies below, so the reading must leave it unchanged
  // from one turn to the next.
  vestra::CdeclarationType d = Declaration("{G}", "2044");
  vestra::Cformulaire_principalType formulaire = Base<vestra::Cformulaire_principalType>({{"LOYERSBRUTS", "1"}});
  d.Addformulaire_principal(formulaire);
  vestra::CproprieteType p = Element<vestra::CproprieteType>("0", {{"AdresseBien", "a"}});
  vestra::CempruntsType emprunts;
  vestra::CempruntType emprunt = Element<vestra::CempruntType>("0", {{"MontantEmprunt", "2"}});
  emprunts.Addemprunt(emprunt);
  p.Addemprunts(emprunts);
  vestra::CproprietesType proprietes;
  proprietes.Addpropriete(p);
  vestra::Cdeclaration_2044Type d2044;
  d2044.Addproprietes(proprietes);
  d.Adddeclaration_2044(d2044);
  vestra::Cnotes_jointesType notes = NotesJointes("0", "Loyers", "Bail signé");
  d.Addnotes_jointes(notes);

  const struct {
    const char* version;
    int foyer;
    int conversions;  // of the form, of the property and of its loan
    // Where the note must be stored. It depends on the household as well as on the form: 1, 7 and
    // 21 for the households 0, 1 and 2.
    int slot;
  } cas[] = {{"", 0, 0, 1}, {"2012.2", 1, 0, 7}, {"2011.5", 2, 1, 21}};
  for (const auto& c : cas) {
    Etude e;
    // The last household created is the current one, so the import that follows lands in
    // `foyer(c.foyer)`.
    e.FoyersJusquA(c.foyer);
    ASSERT_TRUE(e.impl.ImportXMLDeclaration2044(d, c.version));
    TDeclaration2044& f = *e.foyer(c.foyer).Donnee2044();
    EXPECT_EQ(f.getGuid(), "{G}") << c.version;  // an id of two characters or more is the form's GUID
    EXPECT_EQ(Conversions(&f), c.conversions) << c.version;
    // The study's flag must follow the form: raised for "2011.5", left down for the other two
    // releases.
    EXPECT_EQ(e.donnee.GetParamVestra()->getConversion(), c.conversions > 0) << c.version;
    ASSERT_EQ(f.GetListeProp().size(), 1u);
    // The count is per type. With one property holding one loan, "2011.5" gives one conversion of
    // each, and the other releases give none.
    EXPECT_EQ(NombreDeConversionsDe<TPropriete2044>(), c.conversions) << c.version;
    EXPECT_EQ(NombreDeConversionsDe<TEmprunt>(), c.conversions) << c.version;
    EXPECT_EQ(e.record().getListeFeuillets(c.slot)->size(), 1u) << c.version;

    // Notes are written back from the same slot.
    vestra::CdeclarationType ecrite;
    // The same household is still current, so the writer looks for its notes in the slot the
    // reader has just filled.
    ASSERT_TRUE(e.impl.ExportXMLDeclaration2044(ecrite));
    ASSERT_TRUE(ecrite.Hasnotes_jointes()) << c.version;
    EXPECT_EQ(std::string(ecrite.Getnotes_jointes().Getnote_jointeAt(0).Getcorps()), "Bail signé");
  }

  // An id of one character leaves the GUID alone.
  Etude e;
  e.ir().ajouteDonneeIR();
  e.foyer(0).Donnee2044()->setGuid("{GARDE}");
  // This declaration has an id and a code but neither letters nor lists, and its reading still
  // answers true.
  vestra::CdeclarationType court = Declaration("7", "2044");
  ASSERT_TRUE(e.impl.ImportXMLDeclaration2044(court, ""));
  EXPECT_EQ(e.foyer(0).Donnee2044()->getGuid(), "{GARDE}");
}

}  // namespace
