// Forms 2044, 2074, 2725 and the tax shields of a whole study, written and
// read back through the facade.
#include <gtest/gtest.h>

#include "support/etude.h"
#include "support/etude_remplie.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using namespace dmqfiscal2725;
using vtqtransfer::test::Compte;
using vtqtransfer::test::Etude;
using vtqtransfer::test::Remplit2044;
using vtqtransfer::test::RemplitTout;

std::string Valeur(const TValeursLettres& objet, int16_t numero) {
  const std::string* valeur = objet.Get(numero);
  return valeur != nullptr ? *valeur : "<absent>";
}

void RemplitFormulaires(Etude& e) {
  for (int i = 0; i < 2; ++i) {
    TDonneeIR& foyer = e.foyer(i);
    foyer.getDonnee2042()->Set(ltr42::kLettreAnnee, std::to_string(2011 + i));
    // The households list their forms by GUID, written before the
    // declarations: forms of the host always have one.
    const std::string rang = std::to_string(i);
    foyer.Donnee2044()->setGuid("{2044-" + rang + "}");
    foyer.getDonnee2074()->setGuid("{2074-" + rang + "}");
    foyer.getBouclierN()->setGuid("{BOUCLIER-" + rang + "}");
    Remplit2044(*foyer.Donnee2044(), i);
    TDeclaration2074& f74 = *foyer.getDonnee2074();
    f74.Set(3949, "2500");
    TPEA pea;
    pea.Set(3700, "PEA n°" + std::to_string(i));
    f74.getTitres().getPEA().push_back(pea);
    foyer.getBouclierN()->Set(4502, "15000");
    foyer.getBouclierN1()->Set(4502, "14000");
  }
  e.AjouteNote(7, "Foncier", "Notes du foyer 1");
  e.AjouteNote(3, "Valeurs", "Notes du foyer 0");
  TDonnee2725& isf = *e.record().getDonneeFiscaleISF()->getDonnee2725();
  isf.Set(3005, "120000");
  TDonneeAnnexe2 a2;
  a2.Set(3100, "Forêt");
  isf.DonneeAnnexe2ISF()->AjouteElement(a2);
  isf.DonneeAnnexe4ISF()->InitListe();
  isf.DonneeAnnexe4ISF()->getAnnexe4()[1].Set(3101, "7000");  // category 18
  TDonneeImpot impot;
  impot.Set(3103, "1200");
  isf.DonneeImpotISF()->AjouteElement(impot);
  isf.DonneeRevenuISF()->Set(3104, "64000");
}

TEST(FormsOfAStudy, WrittenAndReadBackThroughTheFacade) {
  Etude source;
  source.Remplit();
  RemplitFormulaires(source);
  std::string texte;
  {
    TEchangeXml facade(source.donnee);
    ASSERT_TRUE(facade.exportXml(texte, 0));
  }
  EXPECT_EQ(Compte(texte, "<code>2044</code>"), 2u);
  EXPECT_EQ(Compte(texte, "<code>2074</code>"), 2u);
  EXPECT_EQ(Compte(texte, "<code>BOUCLIER</code>"), 2u);
  EXPECT_EQ(Compte(texte, "<code>2725</code>"), 1u);
  EXPECT_EQ(Compte(texte, "<propriete>"), 2u);
  EXPECT_EQ(Compte(texte, "<bouclier>"), 4u);

  Etude lu;
  {
    TEchangeXml facade(lu.donnee);
    ASSERT_TRUE(facade.importXml(texte, false));
  }
  ASSERT_EQ(lu.ir().getListeDonneeIR().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    TDonneeIR& avant = source.foyer(i);
    TDonneeIR& apres = lu.foyer(i);
    EXPECT_EQ(apres.Donnee2044()->getGuid(), avant.Donnee2044()->getGuid());
    EXPECT_EQ(Valeur(*apres.Donnee2044(), 2001), std::to_string(12000 + i));
    ASSERT_EQ(apres.Donnee2044()->GetListeProp().size(), 1u);
    TPropriete2044& bien = apres.Donnee2044()->GetListeProp()[0];
    EXPECT_EQ(Valeur(bien, 2010), "Rue de l'Église " + std::to_string(i));
    ASSERT_EQ(bien.getEmprunts().size(), 1u);
    EXPECT_EQ(Valeur(bien.getEmprunts()[0], 2005), "80000");
    ASSERT_EQ(bien.getTravauxs().size(), 1u);
    EXPECT_EQ(Valeur(bien.getTravauxs()[0], 2012), "Façade");

    EXPECT_EQ(apres.getDonnee2074()->getGuid(), avant.getDonnee2074()->getGuid());
    EXPECT_EQ(Valeur(*apres.getDonnee2074(), 3949), "2500");
    ASSERT_EQ(apres.getDonnee2074()->getTitres().getPEA().size(), 1u);
    EXPECT_EQ(Valeur(apres.getDonnee2074()->getTitres().getPEA()[0], 3700), "PEA n°" + std::to_string(i));

    EXPECT_EQ(apres.getBouclierN()->getGuid(), avant.getBouclierN()->getGuid());
    EXPECT_EQ(apres.getBouclierN1()->getGuid(), avant.getBouclierN()->getGuid());
    EXPECT_EQ(Valeur(*apres.getBouclierN(), 4502), "15000");
    EXPECT_EQ(Valeur(*apres.getBouclierN1(), 4502), "14000");
  }
  ASSERT_EQ(lu.record().getListeFeuillets(7)->size(), 1u);
  EXPECT_STREQ(lu.record().getListeFeuillets(7)->at(0).corps, "Notes du foyer 1");
  ASSERT_EQ(lu.record().getListeFeuillets(3)->size(), 1u);
  EXPECT_FALSE(lu.donnee.GetParamVestra()->getConversion());

  TDonnee2725& isf = *lu.record().getDonneeFiscaleISF()->getDonnee2725();
  EXPECT_EQ(isf.getGuid(), source.record().getDonneeFiscaleISF()->getDonnee2725()->getGuid());
  EXPECT_EQ(Valeur(isf, 3005), "120000");
  ASSERT_EQ(isf.DonneeAnnexe2ISF()->getNbElement(), 1);
  EXPECT_EQ(Valeur(isf.DonneeAnnexe2ISF()->getElements()[0], 3100), "Forêt");
  ASSERT_EQ(isf.DonneeAnnexe4ISF()->getNbElement(), 3);
  EXPECT_EQ(Valeur(isf.DonneeAnnexe4ISF()->getAnnexe4()[1], 3101), "7000");
  EXPECT_EQ(Valeur(*isf.DonneeRevenuISF(), 3104), "64000");
  // Taxes due are made in a study that has none yet.
  ASSERT_EQ(isf.DonneeImpotISF()->getImpot().size(), 1u);
  EXPECT_EQ(Valeur(isf.DonneeImpotISF()->getImpot()[0], 3103), "1200");
  ASSERT_EQ(lu.record().getListeFeuillets(4)->size(), 1u);
}

}  // namespace

namespace {

// Forms the host never gave a GUID, or a GUID of one character (which no
// reader takes as a form's GUID): the households list the GUIDs that the
// declarations walk then writes, so one export is enough to read them back.
TEST(FormsOfAStudy, FormsWithoutGuidAreReadBackAfterOneExport) {
  Etude source;
  source.Remplit();
  source.foyer(0).Donnee2044()->Set(2001, "12000");
  source.foyer(1).getDonnee2074()->Set(3949, "2500");
  source.foyer(1).getDonnee2074()->setGuid("X");
  source.foyer(1).getBouclierN()->setGuid("Y");
  std::string texte;
  {
    TEchangeXml facade(source.donnee);
    ASSERT_TRUE(facade.exportXml(texte, 0));
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(source.foyer(i).Donnee2044()->getGuid().empty());
    EXPECT_EQ(Compte(texte, source.foyer(i).Donnee2044()->getGuid()), 2u);  // listed and declared
    EXPECT_EQ(Compte(texte, source.foyer(i).getBouclierN()->getGuid()), 2u);
  }
  Etude lu;
  {
    TEchangeXml facade(lu.donnee);
    ASSERT_TRUE(facade.importXml(texte, false));
  }
  EXPECT_EQ(Valeur(*lu.foyer(0).Donnee2044(), 2001), "12000");
  EXPECT_EQ(Valeur(*lu.foyer(1).getDonnee2074(), 3949), "2500");
  EXPECT_GT(source.foyer(1).getDonnee2074()->getGuid().size(), 1u);
  EXPECT_EQ(lu.foyer(1).getDonnee2074()->getGuid(), source.foyer(1).getDonnee2074()->getGuid());
  EXPECT_EQ(lu.foyer(1).getBouclierN()->getGuid(), source.foyer(1).getBouclierN()->getGuid());
}

// Two forms under one GUID could not be told apart by the households that
// list them, which read every declaration of an id. A study the host gave
// two (a household copied, a GUID set twice) is written all the same: the
// form the walk writes first keeps the GUID, the other gets one of its own,
// and each comes back in its own place.
// A GUID as the text carries it: up to its first NUL, control characters
// written as spaces.
std::string Ecrit(const std::string& guid) {
  std::string ecrit = guid.c_str();
  for (char& c : ecrit) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return ecrit;
}

TEST(FormsOfAStudy, TwoFormsUnderOneGuidAreWrittenEachUnderItsOwn) {
  const struct {
    const char* nom;
    void (*partage)(Etude&);
    std::string (*garde)(Etude&);   // the form that keeps the GUID
    std::string (*change)(Etude&);  // the form that gets another
  } cas[] = {
      {"2042 and 2044 of one household",
       [](Etude& e) { e.foyer(0).Donnee2044()->setGuid(e.foyer(0).getDonnee2042()->getGuid()); },
       [](Etude& e) { return std::string(e.foyer(0).getDonnee2042()->getGuid().c_str()); },
       [](Etude& e) { return std::string(e.foyer(0).Donnee2044()->getGuid().c_str()); }},
      {"the 2074 of two households",
       [](Etude& e) { e.foyer(1).getDonnee2074()->setGuid(e.foyer(0).getDonnee2074()->getGuid()); },
       [](Etude& e) { return std::string(e.foyer(0).getDonnee2074()->getGuid().c_str()); },
       [](Etude& e) { return std::string(e.foyer(1).getDonnee2074()->getGuid().c_str()); }},
      {"a household's shield and the wealth tax",
       [](Etude& e) { e.record().getDonnee2725()->setGuid(e.foyer(1).getBouclierN()->getGuid()); },
       [](Etude& e) { return std::string(e.foyer(1).getBouclierN()->getGuid().c_str()); },
       [](Etude& e) { return std::string(e.record().getDonnee2725()->getGuid().c_str()); }},
      {"2042 and 2047 whose GUIDs differ only by control characters, both written as a space",
       [](Etude& e) {
         e.foyer(0).getDonnee2042()->setGuid("{A}\x01");
         e.foyer(0).Declaration2047()->setGuid("{A}\x1F");
       },
       [](Etude& e) { return std::string(e.foyer(0).getDonnee2042()->getGuid().c_str()); },
       [](Etude& e) { return std::string(e.foyer(0).Declaration2047()->getGuid().c_str()); }},
      {"a household copied by the host",
       [](Etude& e) { e.ir().getListeDonneeIR().push_back(e.ir().getListeDonneeIR()[0]); },
       [](Etude& e) { return std::string(e.foyer(0).getBouclierN()->getGuid().c_str()); },
       [](Etude& e) { return std::string(e.foyer(2).getBouclierN()->getGuid().c_str()); }},
  };
  for (const auto& c : cas) {
    for (const int32_t racine : {0, TEchangeXmlImpl::kRacineFiscalite}) {
      SCOPED_TRACE(std::string(c.nom) + (racine == 0 ? ", whole study" : ", fiscal save"));
      Etude source;
      RemplitTout(source, 2);
      c.partage(source);
      const std::string avant = c.garde(source);
      std::string texte;
      ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, racine));
      EXPECT_EQ(c.garde(source), avant);
      EXPECT_NE(Ecrit(c.change(source)), Ecrit(avant));
      EXPECT_EQ(Compte(texte, "<id>" + c.change(source) + "</id>"), 1u);

      // Read back, each form in its place: the text written again is the same.
      Etude lu;
      ASSERT_TRUE(lu.impl.importXml(texte, false)) << lu.impl.getMessageRefus();
      EXPECT_EQ(lu.ir().getListeDonneeIR().size(), source.ir().getListeDonneeIR().size());
      EXPECT_EQ(c.change(lu), c.change(source));
      std::string encore;
      ASSERT_TRUE(TEchangeXml(lu.donnee).exportXml(encore, racine));
      EXPECT_EQ(vtqtransfer::test::SansMotDePasse(encore), vtqtransfer::test::SansMotDePasse(texte));
    }
  }
}

}  // namespace
