// Letter-list sections and the migration of letter names retired by past
// releases.
#include <gtest/gtest.h>

#include "support/etude.h"
#include "vtqtransfer/TRepriseLettrage.h"

namespace {

using vtqtransfer::test::Etude;

// The letters of a list as (number, text) pairs.
std::vector<std::pair<int16_t, std::string>> Lettres(structListeLettres* liste) {
  std::vector<std::pair<int16_t, std::string>> lettres;
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    lettres.emplace_back(l->numero, l->texte != nullptr ? l->texte : "<null>");
  }
  return lettres;
}

vestra::Clistelettre_type Element(std::initializer_list<std::pair<const char*, const char*>> lettres) {
  vestra::Clistelettre_type element;
  for (const auto& [code, texte] : lettres) {
    vestra::ClettreType lettre{std::string(texte)};
    if (code != nullptr) lettre.Addcode(altova::CSchemaString(code));
    element.Addlettre(lettre);
  }
  return element;
}

TEST(LetterSection, WritesNamedLettersWithValuesOrAllWithSetting49) {
  TListeLettres liste;
  AjouteLettre(liste.address(), 20, "1000", 0, 0, 1, 1);   // SALAIRES_V
  AjouteLettre(liste.address(), 21, "", 0, 0, 1, 1);       // SALAIRES_C, empty
  AjouteLettre(liste.address(), 22, nullptr, 0, 0, 1, 0);  // no text at all
  AjouteLettre(liste.address(), 9999, "5", 0, 0, 1, 1);    // not a 2042 letter
  for (const bool vides : {false, true}) {
    Etude e;
    EcritureItemOuiNon(49, vides);
    vestra::Clistelettre_type element;
    EXPECT_TRUE(e.impl.ExportXMLLettreGenerique(element, liste.get(), 1));
    ASSERT_EQ(element.GetlettreCount(), vides ? 2 : 1);
    EXPECT_EQ(static_cast<std::string>(element.GetlettreAt(0).Getcode()), "SALAIRES_V");
    EXPECT_EQ(static_cast<std::string>(element.GetlettreAt(0)), "1000");
    if (vides) {
      EXPECT_EQ(static_cast<std::string>(element.GetlettreAt(1).Getcode()), "SALAIRES_C");
    }
  }
  Etude e;
  for (const int formulaire : {-1, 8}) {
    vestra::Clistelettre_type element;
    EXPECT_TRUE(e.impl.ExportXMLLettreGenerique(element, liste.get(), formulaire));
    EXPECT_EQ(element.GetlettreCount(), 0);
  }
}

TEST(LetterSection, ReadsKnownCodesRetiredNamesAndDropsTheRest) {
  Etude e;
  TListeLettres liste;
  EXPECT_TRUE(e.impl.ImportXMLLettreGenerique(
      Element({{"SALAIRES_V", "1000"},
               {"SALAIRES_V", "2000"},              // both handed over, in order
               {nullptr, "sans code"},              // skipped
               {"INCONNU", "x"},                    // in no dictionary nor table: dropped
               {"ID42_SALAIRES_V", "y"},            // already prefixed: dropped
               {"BAPV16_C", "181 attendu"},         // retired in LF2008
               {"ReportExcedentRedSCELLIERDOM_Avant2010_6", "8472 attendu"}}),
      liste.address(), 1));
  EXPECT_EQ(Lettres(liste.get()), (std::vector<std::pair<int16_t, std::string>>{
                                      {20, "1000"}, {20, "2000"}, {181, "181 attendu"}, {8472, "8472 attendu"}}));

  TListeLettres autres;
  e.impl.ImportXMLLettreGenerique(Element({{"LIGNE911", "74"}, {"JOURSIGNATURE", "44"}, {"Ligne902Gain", "cur"}}),
                                  autres.address(), 5);  // 2074: the 2044 name has another prefix
  EXPECT_EQ(Lettres(autres.get()),
            (std::vector<std::pair<int16_t, std::string>>{{3708, "74"}, {3600, "cur"}}));

  TListeLettres rien;
  e.impl.ImportXMLLettreGenerique(Element({{"SALAIRES_V", "1"}, {"BAPV16_C", "2"}}), rien.address(), 9);
  EXPECT_EQ(rien.get(), nullptr);
}

TEST(LetterSection, RoundTripThroughTheWealthTaxDictionary) {
  Etude e;
  EcritureItemOuiNon(49, true);
  TListeLettres liste;
  TCreerLettrage_Don2725().Execute(liste.address(), false);
  TDonnee2725 isf;
  isf.Set(3001, "450000");
  isf.Set(3009, "");
  isf.TransfertLettres(liste.get(), 1);
  vestra::Clistelettre_type element;
  e.impl.ExportXMLLettreGenerique(element, liste.get(), 6);
  TListeLettres relue;
  e.impl.ImportXMLLettreGenerique(element, relue.address(), 6);
  TDonnee2725 lu;
  lu.TransfertLettres(relue.get(), 0);
  ASSERT_NE(lu.Get(3001), nullptr);
  EXPECT_EQ(*lu.Get(3001), "450000");
  ASSERT_NE(lu.Get(3009), nullptr);
  EXPECT_EQ(*lu.Get(3009), "");
}

// Each retired name is taken by the table of its own release and by no other;
// the first and the last row of every table are among the cases.
TEST(ReleaseMigration, RetiredNamesAddOneLetterThroughTheirReleaseOnly) {
  using Reprise = void (TRepriseLettrage::*)(const std::string&, const std::string&, void**);
  const Reprise reprises[] = {&TRepriseLettrage::RepriseLettragePLF2008, &TRepriseLettrage::RepriseLettrageLF2008,
                              &TRepriseLettrage::RepriseLettragePLF2009, &TRepriseLettrage::RepriseLettrageLF2010,
                              &TRepriseLettrage::RepriseLettrage2011_1,  &TRepriseLettrage::RepriseLettrage2011_2,
                              &TRepriseLettrage::RepriseLettrage2012_2};
  const struct {
    const char* nom;
    int release;     // index in `reprises`; -1: no table holds it
    int16_t numero;
  } cas[] = {
      {"ID42_PretsEtudiantNouveauFoyer", 0, 6944},
      {"ID42_INVDOMTOMLOGTTAUXRP", 0, 5838},
      {"ID42_BARSIMULATIONLIBELLE", 1, 6100},
      {"ID42_RES_ReportDons1", 1, 6869},
      {"ID42_RES_ReportReductionMecenatEntreprisesOut5", 1, 6878},
      {"ID42_RENTEVIAGER1", 2, 4205},
      {"ID42_FONDEFANT", 2, 116},
      {"ID42_REPORTREDUCTIONUI", 2, 6163},
      {"ID42_MICROBICLOG_V", 3, 126},
      {"ID42_BICNPREELSSABAT_PQ2", 3, 656},
      {"ID42_PECULEFOOTBALLEURQUOTIENT_C", 3, 5695},
      {"ID42_NBREANNEEFONCQUOTIENT15", 3, 6317},
      {"ID44_ANNEESIGNATURE", 3, 2318},
      {"ID44_EmpDate1", 4, 2004},
      {"ID44_EmpEntr3", 4, 2012},
      {"ID44_EmpDate4", 4, 2188},
      {"ID44_EmpEntr8", 4, 2202},
      {"ID42_TRAVAUX4", 5, 6847},
      {"ID42_BICNPDEFSIMPLIFSSABAT_P", 5, 495},
      {"ID74_LIGNE903_2PERTE", 5, 3816},
      {"ID74_LIGNE911", 5, 3708},
      {"ID42_ReportExcedentReductionSCELLIERDOM_1", 6, 7838},
      {"ID42_INVLOG_Investissement15Montant", 6, 10274},
      {"ID74_PertePS_VMRestant_Annee10", 6, 4148},
      {"ID74_Report42_ImpatrieExoMV", 6, 4119},
      {"ID44_EmpDate9", -1, 0},
      {"ID42_fondefant", -1, 0},
      {"", -1, 0},
      {"ID74_FONDEFANT", -1, 0},
  };
  for (const auto& c : cas) {
    for (int release = 0; release < 7; ++release) {
      TListeLettres liste;
      auto reprise = std::make_unique<TRepriseLettrage>();
      (reprise.get()->*reprises[release])(c.nom, "v", reinterpret_cast<void**>(liste.address()));
      if (release == c.release) {
        EXPECT_EQ(Lettres(liste.get()), (std::vector<std::pair<int16_t, std::string>>{{c.numero, "v"}})) << c.nom;
      } else {
        EXPECT_EQ(liste.get(), nullptr) << c.nom << " through release " << release;
      }
    }
  }
}

}  // namespace
