// Form 2072: the form's letters, notes and lists written and read back;
// ids per container, free-use entries, dropped items, the release
// conversion (properties after their transfer) and re-reading.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/etude.h"
#include "support/travaux_demandes.h"
#include "versions.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using dmqfiscal2072::TAssocie2072;
using dmqfiscal2072::TListeProprieteJouissanceGratuite;
using dmqfiscal2072::TPropriete2072;
using vtqtransfer::test::Compte;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::ConversionsDe;
using vtqtransfer::test::Etude;

// Gives an object exactly one value, its denomination, which is enough for it to be written with a
// letter and kept when read back. It fits any type whose Set takes the same number, so partners,
// tenants and components share it.
template <class Objet>
Objet Avec(const std::string& denomination) {
  Objet objet;
  objet.Set(2701, denomination);  // DENOMINATION
  return objet;
}

// An empty `associe` makes an entry that the export leaves out, which the partner test uses to
// produce a gap in the ids.
TListeProprieteJouissanceGratuite Jouissance(const std::string& propriete, const std::string& associe) {
  TListeProprieteJouissanceGratuite j;
  j.setCodePropriete(propriete);
  j.setCodeAssocie(associe);
  return j;
}

// Study set up for a company file. The constructor sets the file type and the import permission
// before a test can start a transfer, and f() returns a reference into the study, so changes made
// through it are what gets exported.
struct EtudeSCI : Etude {
  EtudeSCI() {
    donnee.GetParamVestra()->setTypeDossier("SCI");
    donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  }
  dmqfiscal2072::TDonnee2072& f() { return *donnee.GetDonnee2072(); }
};

// Goes down to the lists of the first declaration in the text. The caller owns `doc` and keeps it
// alive while it uses the node returned.
vestra::Cdeclaration_2072Type Listes(const std::string& texte, vestra::CvestraDoc& doc) {
  return vtqtransfer::test::Lit<vestra::CvestraType>(doc, texte)
      .Getetudes().Getetude().Getfiscalite().Getdeclarations().Getdeclaration().Getdeclaration_2072();
}

// Returns the ids in document order and as written, so a missing number remains visible to the
// caller.
std::vector<std::string> Ids(const vestra::Cjouissance72sType& liste) {
  std::vector<std::string> ids;
  for (int i = 0; i < liste.Getjouissance72Count(); ++i) ids.push_back(liste.Getjouissance72At(i).Getid());
  return ids;
}

// Covers a company that has partners but no property or disposal: the containers are still
// written, and empty ones must read back as nothing.
TEST(Form2072, CompanyWithPartnersOnly) {
  EtudeSCI source;
  source.f().Set(2702, "12000");
  source.f().getAssocie2072().push_back(Avec<TAssocie2072>("Martin"));
  source.f().getAssocie2072().push_back(Avec<TAssocie2072>("Müller"));
  TAssocie2072& premier = source.f().getAssocie2072()[0];
  // The entry in the middle has no partner code. Placed there, it shows that ids follow the
  // position in the source list: 0 and 2 are written, not 0 and 1.
  premier.getListeProprieteJouissanceGratuite() = {Jouissance("P1", "A1"), Jouissance("P2", ""),
                                                   Jouissance("P3", "A1")};
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  EXPECT_EQ(Compte(texte, "<notes_jointes>"), 0u);  // no note in the form's slot

  vestra::CvestraDoc doc;
  const vestra::Cdeclaration_2072Type listes = Listes(texte, doc);
  ASSERT_TRUE(listes.Hasassocie72s());
  // Containers without items are present all the same; the next line checks that the property one
  // holds no property.
  EXPECT_TRUE(listes.Haspropriete72s() && listes.Hascession72s() && listes.HascessionPart72s());
  EXPECT_EQ(listes.Getpropriete72s().Getpropriete72Count(), 0);
  const vestra::Cassocie72sType associes = listes.Getassocie72s();
  ASSERT_EQ(associes.Getassocie72Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const vestra::Cassocie72Type a = associes.Getassocie72At(i);
    EXPECT_EQ(static_cast<std::string>(a.Getid()), std::to_string(i));
    // One letter, the denomination: Avec set nothing else on the partner.
    EXPECT_EQ(a.Getbase().GetlettreCount(), 1);
    // The second partner has no nested data at all, yet its three nested containers are written as
    // they are for the first.
    EXPECT_TRUE(a.HasquotePart72s() && a.HasrepartitionOperation72s() && a.Hasjouissance72s());
  }
  // The entry without partner code is left out and leaves a gap in the ids.
  EXPECT_EQ(Ids(associes.Getassocie72At(0).Getjouissance72s()), (std::vector<std::string>{"0", "2"}));

  EtudeSCI lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  ASSERT_EQ(lu.f().getAssocie2072().size(), 2u);
  EXPECT_EQ(*lu.f().getAssocie2072()[1].Get(2701), "Müller");
  // Two of the three entries, since the one without partner code never reached the text.
  EXPECT_EQ(lu.f().getAssocie2072()[0].getListeProprieteJouissanceGratuite().size(), 2u);
  EXPECT_EQ(*lu.f().Get(2702), "12000");
  EXPECT_FALSE(lu.donnee.GetParamVestra()->getConversion());

  // Read again: every list doubles.
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  // Reading adds to the partners already held, 2 + 2 = 4, and does not match them by id or name. A
  // caller that wants just the content of the file has to start from an empty study.
  EXPECT_EQ(lu.f().getAssocie2072().size(), 4u);
}

// Follows each nested list through a round trip, with ids counted per container and the note
// limited to the form's slot.
TEST(Form2072, PropertiesNestedListsNotesAndGuid) {
  EtudeSCI source;
  source.f().setGuid("{SCI}");
  // Three tenants and then one, in that order, so that a counter carried over would show: the
  // single tenant of the second property would get id 3 instead of 0.
  for (int tenants : {3, 1}) {
    TPropriete2072 p = Avec<TPropriete2072>("Immeuble " + std::to_string(tenants));
    for (int i = 0; i < tenants; ++i) p.getLocataire().push_back(Avec<dmqfiscal2072::TLocataire>("L" + std::to_string(i)));
    p.getAmortissementComposant()->getComposant().push_back(Avec<dmqfiscal2072::TComposant>("Toiture"));
    // The property is copied into the list, so its tenants and components have to be added to `p`
    // before this line.
    source.f().getPropriete2072().push_back(p);
  }
  source.f().getOperationSociete()->getCession().push_back(Avec<dmqfiscal2072::TCession>("Vente"));
  source.f().getCessionsPartsSociete()->getCessionParts().push_back(Avec<dmqfiscal2072::TCessionParts>("Parts"));
  source.AjouteNote(5, "Note SCI", "Corps de la note");
  // A note in another slot, there to be left out: the export must contain one note, not two.
  source.AjouteNote(0, "Autre", "Pas pour la 2072");
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  EXPECT_EQ(Compte(texte, "<note_jointe>"), 1u);

  vestra::CvestraDoc doc;
  const vestra::Cpropriete72sType proprietes = Listes(texte, doc).Getpropriete72s();
  ASSERT_EQ(proprietes.Getpropriete72Count(), 2);
  for (int p = 0; p < 2; ++p) {
    const vestra::Clocataire72sType locataires = proprietes.Getpropriete72At(p).Getlocataire72s();
    for (int i = 0; i < locataires.Getlocataire72Count(); ++i) {
      // The expected id is the tenant's position within its own property.
      EXPECT_EQ(static_cast<std::string>(locataires.Getlocataire72At(i).Getid()), std::to_string(i));
    }
  }
  EXPECT_EQ(proprietes.Getpropriete72At(0).Getlocataire72s().Getlocataire72Count(), 3);

  EtudeSCI lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  EXPECT_EQ(lu.f().getGuid(), "{SCI}");
  ASSERT_EQ(lu.f().getPropriete2072().size(), 2u);
  // Sizes and the value at index 2 together show that the tenants stayed with their property and
  // in their order.
  EXPECT_EQ(lu.f().getPropriete2072()[0].getLocataire().size(), 3u);
  EXPECT_EQ(*lu.f().getPropriete2072()[0].getLocataire()[2].Get(2701), "L2");
  EXPECT_EQ(lu.f().getPropriete2072()[1].getAmortissementComposant()->getComposant().size(), 1u);
  EXPECT_EQ(lu.f().getOperationSociete()->getCession().size(), 1u);
  EXPECT_EQ(lu.f().getCessionsPartsSociete()->getCessionParts().size(), 1u);
  ASSERT_EQ(lu.record().getListeFeuillets(5)->size(), 1u);
  EXPECT_STREQ(lu.record().getListeFeuillets(5)->at(0).titre, "Note SCI");
}

// A partner or property that holds no value of its own is written with an
// empty `base`: what its nested lists hold must still come back, and with it
// the partner or property.
TEST(Form2072, ItemsWithoutValuesOfTheirOwnComeBackWithTheirNestedLists) {
  EtudeSCI source;
  std::vector<TPropriete2072>& proprietes = source.f().getPropriete2072();
  // Property 0 gets a tenant, property 1 a component and property 2 nothing, so two of the three
  // are expected back.
  proprietes.resize(3);  // none of them with a value of its own
  proprietes[0].getLocataire().push_back(Avec<dmqfiscal2072::TLocataire>("Durand"));
  proprietes[1].getAmortissementComposant()->getComposant().push_back(Avec<dmqfiscal2072::TComposant>("Toiture"));
  std::vector<TAssocie2072>& associes = source.f().getAssocie2072();
  // The first three partners each fill a different nested list, so each list is shown to be enough
  // by itself to keep its partner.
  associes.resize(4);  // the last one brings nothing back
  associes[0].getBulletin2072()->getQuotePartPropriete().push_back(Avec<dmqfiscal2072::TQuotePartPropriete>("Q"));
  associes[1].getBulletin2072()->getRepartitionOperationsSociete().push_back(
      Avec<dmqfiscal2072::TRepartitionOperationsSociete>("R"));
  associes[2].getListeProprieteJouissanceGratuite().push_back(Jouissance("P1", "A1"));
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  // Makes sure the text does contain an empty base; otherwise the import below would not exercise
  // this case.
  EXPECT_NE(texte.find("<base/>"), std::string::npos);

  EtudeSCI lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  std::vector<TPropriete2072>& biens = lu.f().getPropriete2072();
  ASSERT_EQ(biens.size(), 2u);
  // The property came back because of its tenant, and no value of its own was made up for it.
  EXPECT_EQ(biens[0].Count(), 0u);
  ASSERT_EQ(biens[0].getLocataire().size(), 1u);
  EXPECT_EQ(*biens[0].getLocataire()[0].Get(2701), "Durand");
  EXPECT_EQ(biens[1].getAmortissementComposant()->getComposant().size(), 1u);
  std::vector<TAssocie2072>& relus = lu.f().getAssocie2072();
  // Four partners were written and three return: the last had neither a value nor a nested item.
  ASSERT_EQ(relus.size(), 3u);
  EXPECT_EQ(*relus[0].getBulletin2072()->getQuotePartPropriete().at(0).Get(2701), "Q");
  EXPECT_EQ(*relus[1].getBulletin2072()->getRepartitionOperationsSociete().at(0).Get(2701), "R");
  ASSERT_EQ(relus[2].getListeProprieteJouissanceGratuite().size(), 1u);
  EXPECT_EQ(relus[2].getListeProprieteJouissanceGratuite()[0].getCodeAssocie(), "A1");
}

// A declaration built by hand, for the reading cases.
vestra::CbaseType BaseDenomination(const std::string& denomination) {
  vestra::CbaseType base;
  // An empty denomination gives a base with no letter at all, which is not the same input as a
  // letter with an empty text.
  if (!denomination.empty()) {
    vestra::ClettreType lettre{denomination};
    lettre.Addcode(altova::CSchemaString("DENOMINATION"));
    base.Addlettre(lettre);
  }
  return base;
}

// The item always contains one tenant, even when `locataire` is empty. Propriete("", "") is thus a
// property whose nested list is present but holds no letter, and this is the case to be dropped.
vestra::Cpropriete72Type Propriete(const std::string& denomination, const std::string& locataire) {
  vestra::Cpropriete72Type item;
  vestra::CbaseType base = BaseDenomination(denomination);
  item.Addbase(base);
  vestra::Clocataire72sType locataires;
  vestra::Clocataire72Type l;
  vestra::CbaseType bl = BaseDenomination(locataire);
  l.Addbase(bl);
  locataires.Addlocataire72(l);
  item.Addlocataire72s(locataires);
  return item;
}

// Reads one hand-built declaration under an empty version, the current one and "2010.4". The
// stored data must be the same each time; conversions are expected for "2010.4" alone.
TEST(Form2072, ReadingCasesAndConversion) {
  struct Cas {
    std::string version;
    bool convertit;
  };
  for (const Cas& cas : {Cas{"", false}, Cas{vtqtransfer::VersionCourante(), false}, Cas{"2010.4", true}}) {
    EtudeSCI e;
    // Set before the import so that a GUID overwritten or cleared by the one-character id would be
    // noticed.
    e.f().setGuid("{ANCIEN}");
    vestra::CdeclarationType declaration;
    declaration.Addid(altova::CSchemaString("7"));  // one character: the guid stays
    vestra::Cformulaire_principalType principal;
    vestra::ClettreType lettre{std::string("900")};
    lettre.Addcode(altova::CSchemaString("CHARGES"));
    principal.Addlettre(lettre);
    declaration.Addformulaire_principal(principal);
    // Two list blocks in one declaration: just the first is read, and the partner placed in
    // `second` must not appear.
    vestra::Cdeclaration_2072Type premier, second;
    vestra::Cpropriete72sType proprietes;
    vestra::Cpropriete72Type rien = Propriete("", ""), avec = Propriete("Villa", "Dupont");
    proprietes.Addpropriete72(rien);  // neither letters nor a tenant with letters: dropped
    proprietes.Addpropriete72(avec);
    premier.Addpropriete72s(proprietes);
    vestra::Cassocie72sType associes;
    vestra::Cassocie72Type associe;
    vestra::CbaseType ba = BaseDenomination("Martin");
    associe.Addbase(ba);
    vestra::Cjouissance72sType jouissances;
    // The second entry has a partner code element that is present but empty. It is dropped and the
    // import still succeeds, whereas an entry lacking the element altogether makes the import
    // fail, as the last test shows.
    for (const char* code : {"A1", ""}) {
      vestra::Cjouissance72Type j;
      j.AddcodePropriete(altova::CSchemaString("P1"));
      j.AddcodeAssocie(altova::CSchemaString(code));
      jouissances.Addjouissance72(j);
    }
    associe.Addjouissance72s(jouissances);
    associes.Addassocie72(associe);
    premier.Addassocie72s(associes);
    vestra::Cassocie72sType ignores;
    vestra::Cassocie72Type autre;
    vestra::CbaseType bo = BaseDenomination("Ignoré");
    autre.Addbase(bo);
    ignores.Addassocie72(autre);
    second.Addassocie72s(ignores);
    declaration.Adddeclaration_2072(premier);
    declaration.Adddeclaration_2072(second);

    EXPECT_TRUE(e.impl.ImportXMLDeclaration2072(declaration, cas.version));
    EXPECT_EQ(e.f().getGuid(), "{ANCIEN}");
    EXPECT_EQ(*e.f().Get(2703), "900");
    EXPECT_EQ(Conversions(&e.f()), cas.convertit ? 1 : 0) << cas.version;
    EXPECT_EQ(e.donnee.GetParamVestra()->getConversion(), cas.convertit);
    // "Villa" is kept and the property without letters is gone, which also makes index 0 valid on
    // the next line.
    ASSERT_EQ(e.f().getPropriete2072().size(), 1u);
    TPropriete2072& p = e.f().getPropriete2072()[0];
    const auto proprietesConverties = ConversionsDe<TPropriete2072>();
    // One conversion and not two: the dropped property does not count.
    ASSERT_EQ(proprietesConverties.size(), cas.convertit ? 1u : 0u);
    // "Martin" from the first block; two partners here would mean that the second block was read
    // as well.
    ASSERT_EQ(e.f().getAssocie2072().size(), 1u);
    TAssocie2072& a = e.f().getAssocie2072()[0];
    const auto associesConvertis = ConversionsDe<TAssocie2072>();
    EXPECT_EQ(associesConvertis.size(), cas.convertit ? 1u : 0u);
    // The other versions record no conversion, so there is no entry to index.
    if (cas.convertit) {
      // Properties are converted after their transfer, the others before.
      EXPECT_EQ(proprietesConverties[0].valeursAvant, 1u);
      // The count of values held at the time of conversion tells the order: 0 means the partner
      // was converted while still empty, 1 above means the property already held its denomination.
      EXPECT_EQ(associesConvertis.at(0).valeursAvant, 0u);
      ASSERT_NE(ltr42::travaux::DerniereConversion(&e.f()), nullptr);
      EXPECT_EQ(ltr42::travaux::DerniereConversion(&e.f())->valeursAvant, 0u);
    }
    ASSERT_EQ(p.getLocataire().size(), 1u);
    EXPECT_EQ(*p.getLocataire()[0].Get(2701), "Dupont");
    EXPECT_EQ(a.getListeProprieteJouissanceGratuite().size(), 1u);
  }

  // Empty containers answer false and change nothing.
  EtudeSCI e;
  // Called directly with a container that has no items; false here means nothing was read, and the
  // last check confirms that the list stayed empty.
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2072Cessions(vestra::Ccession72sType(), ""));
  TAssocie2072 associe;
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2072LstJouissance(vestra::Cjouissance72sType(), associe, ""));
  EXPECT_TRUE(e.f().getOperationSociete()->getCession().empty());
}

// Removes the partner code element from an otherwise good text. One such entry makes the whole
// import return false.
TEST(Form2072, FreeUseItemWithoutCodeEndsTheImport) {
  EtudeSCI source;
  TAssocie2072 associe = Avec<TAssocie2072>("Martin");
  associe.getListeProprieteJouissanceGratuite().push_back(Jouissance("P1", "A1"));
  source.f().getAssocie2072().push_back(associe);
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  const size_t debut = texte.find("<codeAssocie>");
  // Without this check a failed search would pass npos to erase, which throws.
  ASSERT_NE(debut, std::string::npos);
  // The length runs from the opening tag to the end of the closing one. For
  // <codeAssocie>A1</codeAssocie> the closing tag starts 15 characters on and is 14 long, so 29
  // characters go and no empty element remains.
  texte.erase(debut, texte.find("</codeAssocie>") + std::strlen("</codeAssocie>") - debut);
  EtudeSCI lu;
  EXPECT_FALSE(TEchangeXml(lu.donnee).importXml(texte, false));
}

}  // namespace
