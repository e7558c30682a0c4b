// Form 2035: the form's letters and its twelve lists written and read back,
// ids, guids, dropped items, the release conversion of items and re-reading.
#include <gtest/gtest.h>

#include <vector>

#include "support/etude.h"
#include "support/travaux_demandes.h"
#include "versions.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Compte;
using vtqtransfer::test::ConversionsDe;
using vtqtransfer::test::Etude;
using vtqtransfer::test::NombreDeConversionsDe;

// Listed in the order the export must write them, since the round trip requires each name to be
// found further on than the one before. The names carry no brackets and the search adds the
// opening one alone, so `<perte35s/>` matches as well as `<perte35s>`.
const char* const kConteneurs[] = {"gain35s",         "perte35s",       "divADeduire35s", "divAReintegrer35s",
                                   "vehicule35s",     "persMorale35s",  "persPhysique35s", "filiale35s",
                                   "employeur35s",    "immobilisation35s", "associe35s",  "cabinetSec35s"};

// Works for an item type that can be default-built and has `Set(number, text)`. One letter is set,
// which is why the round trip can expect exactly one letter per vehicle.
template <class Item>
Item Objet(const std::string& recettes) {
  Item item;
  item.Set(1, recettes);  // RECETTES
  return item;
}

// Both settings are in place once the constructor has run, before a test can export or import. The
// permission matters on reading: the round trip later withdraws it and the declaration is then
// passed over.
struct Etude2035 : Etude {
  Etude2035() {
    donnee.GetParamVestra()->setTypeDossier("2035");
    donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  }
  TDonnee_2035& f() { return *donnee.GetDonnee2035(); }
  // A failed export is reported with EXPECT because gtest's ASSERT macros return without a value
  // and so cannot be used in a function that returns a string. The caller goes on with whatever
  // text there is.
  std::string Exporte() {
    std::string texte;
    EXPECT_TRUE(TEchangeXml(donnee).exportXml(texte, 0));
    return texte;
  }
};

TEST(Form2035, WholeStudyRoundTrip) {
  Etude2035 source;
  source.f().Set(5, "42000");  // BENEFICE
  source.f().setGuid("{GUID-2035}");
  // Distinct values in a known order: after the reading, index 2 must hold "300", which proves the
  // order as well as the count.
  for (const char* v : {"100", "200", "300"}) source.f().getD2035B()->getVehicule().push_back(Objet<TVehicule>(v));
  source.f().getD2035A()->getGainsDivers().push_back(Objet<TGainsDivers>("7"));
  source.f().getD2035()->getDeclarant()->getCabinetSecondaire().push_back(Objet<TCabinetSecondaire>("Lyon"));
  source.f().getD2035Suite()->getAssocie().push_back(Objet<TD2035SUITEAssocie>("Durand"));
  const std::string texte = source.Exporte();

  EXPECT_EQ(Compte(texte, "<declaration>"), 1u);
  EXPECT_EQ(Compte(texte, "<formulaire_principal>"), 1u);
  EXPECT_EQ(Compte(texte, "<declaration_2035>"), 1u);
  size_t avant = 0;
  for (const char* conteneur : kConteneurs) {  // all twelve, in order, empty ones too
    // The needle ends with the plural `s`, so `<vehicule35s` finds the container and not a
    // `<vehicule35` item inside it.
    const size_t ici = texte.find(std::string("<") + conteneur);
    // The loop must stop here on a missing name: `npos` is the largest `size_t` and would pass the
    // "further on" check below.
    ASSERT_NE(ici, std::string::npos) << conteneur;
    EXPECT_GT(ici, avant) << conteneur;
    avant = ici;
  }
  EXPECT_NE(texte.find("<perte35s/>"), std::string::npos);
  vestra::CvestraDoc doc;
  // Parsed with the binding itself instead of the importer, so the ids and letter counts are
  // checked as they were written, without the importer's own rules in between.
  const auto vestra = vtqtransfer::test::Lit<vestra::CvestraType>(doc, texte);
  const vestra::Cvehicule35sType vehicules35 = vestra.Getetudes().Getetude().Getfiscalite().Getdeclarations()
                                                   .Getdeclaration().Getdeclaration_2035().Getvehicule35s();
  ASSERT_EQ(vehicules35.Getvehicule35Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<std::string>(vehicules35.Getvehicule35At(i).Getid()), std::to_string(i));
    EXPECT_EQ(vehicules35.Getvehicule35At(i).Getbase().GetlettreCount(), 1);
  }

  Etude2035 lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  EXPECT_EQ(lu.f().getGuid(), "{GUID-2035}");
  ASSERT_NE(lu.f().Get(5), nullptr);
  EXPECT_EQ(*lu.f().Get(5), "42000");
  const auto& vehicules = lu.f().getD2035B()->getVehicule();
  ASSERT_EQ(vehicules.size(), 3u);
  EXPECT_EQ(*vehicules[2].Get(1), "300");
  // Letters the source did not set must not come back as empty ones.
  EXPECT_EQ(vehicules[2].Count(), 1u);
  EXPECT_EQ(NombreDeConversionsDe<TVehicule>(), 0);  // same release: no conversion
  // `at(0)` throws on an empty list, so a lost item fails the test instead of reading past the
  // end.
  EXPECT_EQ(*lu.f().getD2035A()->getGainsDivers().at(0).Get(1), "7");
  EXPECT_EQ(*lu.f().getD2035()->getDeclarant()->getCabinetSecondaire().at(0).Get(1), "Lyon");
  EXPECT_EQ(*lu.f().getD2035Suite()->getAssocie().at(0).Get(1), "Durand");
  EXPECT_TRUE(lu.f().getD2035A()->getPertesDiverses().empty());

  // Read again into the same study: every list doubles.
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  // 3 + 3 vehicles here, 1 + 1 gains below: the second reading matches nothing against the items
  // already there, neither by id nor by value.
  EXPECT_EQ(lu.f().getD2035B()->getVehicule().size(), 6u);
  EXPECT_EQ(lu.f().getD2035A()->getGainsDivers().size(), 2u);

  // Without the permission to import such studies, the declaration is skipped.
  Etude2035 refuse;
  refuse.donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(false);
  // The answer is still true: a declaration passed over for lack of permission does not make the
  // import fail. Neither its lists nor its letters reach the study.
  ASSERT_TRUE(TEchangeXml(refuse.donnee).importXml(texte, false));
  EXPECT_TRUE(refuse.f().getD2035B()->getVehicule().empty());
  EXPECT_EQ(refuse.f().Count(), 0u);
}

// A declaration built by hand, for the reading cases.
vestra::CbaseType Base(const std::string& recettes) {
  // An empty argument gives a `base` without a `lettre`, not a letter with an empty value. That is
  // how the tests ask for an item the reader must drop.
  vestra::CbaseType base;
  if (!recettes.empty()) {
    vestra::ClettreType lettre{recettes};
    lettre.Addcode(altova::CSchemaString("RECETTES"));
    base.Addlettre(lettre);
  }
  return base;
}

vestra::Cvehicule35sType Vehicules(const std::vector<std::string>& recettes) {
  vestra::Cvehicule35sType vehicules;
  for (const std::string& r : recettes) {
    // Item and base are created anew on each turn, because the binding's Add calls take a named
    // object and move the child they are given.
    vestra::Cvehicule35Type item;
    vestra::CbaseType base = Base(r);
    item.Addbase(base);
    vehicules.Addvehicule35(item);
  }
  return vehicules;
}

TEST(Form2035, ReadingCases) {
  struct Cas {
    const char* nom;
    const char* id;  // null: none
    bool principal;
    const char* guidAttendu;
  };
  for (const Cas& cas : {Cas{"one-character id kept out", "7", true, "{ANCIEN}"},
                         Cas{"two characters stored", "AB", true, "AB"}, Cas{"no id", nullptr, false, "{ANCIEN}"}}) {
    Etude2035 e;
    e.f().setGuid("{ANCIEN}");
    // Placed before the reading so that the checks can tell appending from replacing: it must
    // still be at index 0 afterwards.
    e.f().getD2035B()->getVehicule().push_back(Objet<TVehicule>("existant"));
    vestra::CdeclarationType declaration;
    if (cas.id != nullptr) declaration.Addid(altova::CSchemaString(cas.id));
    declaration.Addcode(vestra::CdeclarationType_code("2035"));
    if (cas.principal) {
      vestra::Cformulaire_principalType principal;
      vestra::ClettreType lettre{std::string("9")};
      lettre.Addcode(altova::CSchemaString("ACHATS"));
      principal.Addlettre(lettre);
      declaration.Addformulaire_principal(principal);
    }
    vestra::Cdeclaration_2035Type premier, second;
    // An item without letters is dropped; the others are appended after the existing one.
    vestra::Cvehicule35sType vehicules = Vehicules({"10", "", "30"});
    premier.Addvehicule35s(vehicules);
    vestra::Cgain35sType gains;  // empty: nothing appended
    premier.Addgain35s(gains);
    vestra::Cvehicule35sType autres = Vehicules({"99"});
    // Were the second container read as well, "99" would appear as a fourth vehicle.
    second.Addvehicule35s(autres);
    declaration.Adddeclaration_2035(premier);
    declaration.Adddeclaration_2035(second);  // ignored

    // The current release is passed so that no conversion mixes in. The answer is true even for
    // the third case, which has neither an id nor letters for the main form.
    EXPECT_TRUE(e.impl.ImportXMLDeclaration2035(declaration, vtqtransfer::VersionCourante())) << cas.nom;
    EXPECT_EQ(e.f().getGuid(), cas.guidAttendu) << cas.nom;
    EXPECT_EQ(e.f().Get(4) != nullptr, cas.principal) << cas.nom;
    const auto& lus = e.f().getD2035B()->getVehicule();
    // One existing vehicle plus "10" and "30" makes 3; the item without letters between them
    // leaves no gap.
    ASSERT_EQ(lus.size(), 3u) << cas.nom;
    EXPECT_EQ(*lus[0].Get(1), "existant");
    EXPECT_EQ(*lus[1].Get(1), "10");
    EXPECT_EQ(*lus[2].Get(1), "30");
    EXPECT_TRUE(e.f().getD2035A()->getGainsDivers().empty());
  }
}

TEST(Form2035, ListAnswersAndReleaseConversion) {
  struct Cas {
    std::string version;
    int conversions;
  };
  // An empty release and the current one both mean nothing to convert; "2011.1" is older.
  for (const Cas& cas : {Cas{"", 0}, Cas{vtqtransfer::VersionCourante(), 0}, Cas{"2011.1", 1}}) {
    Etude2035 e;
    // An empty container answers false and appends nothing, so the size after the next call is
    // exactly 2.
    EXPECT_FALSE(e.impl.ImportXMLDeclaration2035Vehicules(Vehicules({}), cas.version));
    EXPECT_TRUE(e.impl.ImportXMLDeclaration2035Vehicules(Vehicules({"1", "2"}), cas.version));
    ASSERT_EQ(e.f().getD2035B()->getVehicule().size(), 2u) << cas.version;
    // Each vehicle read converted once, with the file's release, when it is an older one.
    const auto conversions = ConversionsDe<TVehicule>();
    // 2 vehicles times 0 gives none for the first two releases; 2 times 1 gives two for "2011.1".
    EXPECT_EQ(conversions.size(), 2u * cas.conversions) << cas.version;
    for (const auto& c : conversions) EXPECT_EQ(c.version, cas.version);
  }

  // Empty collections still give their (empty) containers and a true answer;
  // an item whose letters are all empty is written with an empty base.
  Etude2035 e;
  e.f().getD2035F()->getPM().emplace_back();
  vestra::CpersMorale35sType pm;
  EXPECT_TRUE(e.impl.ExportXMLDeclaration2035PersMorales(pm));
  ASSERT_EQ(pm.GetpersMorale35Count(), 1);
  EXPECT_EQ(pm.GetpersMorale35At(0).Getbase().GetlettreCount(), 0);
  vestra::Cfiliale35sType filiales;
  // Writer and reader answer differently for an empty list: the writers called here say true, the
  // vehicle reader above says false.
  EXPECT_TRUE(e.impl.ExportXMLDeclaration2035Filiales(filiales));
  EXPECT_EQ(filiales.Getfiliale35Count(), 0);
}

}  // namespace
