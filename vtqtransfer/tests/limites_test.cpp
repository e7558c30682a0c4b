// The household forms, the civil status, the households and the wealth-tax
// form taken to their limits: awkward texts in every letter, doubles at their
// extremes, full fixed-size texts, empty and missing elements. Whatever the
// export writes, a new study reads back and writes again the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ltr42/ltr42.h"
#include "support/etude_remplie.h"
#include "support/formulaires.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Compte;
using vtqtransfer::test::Etude;
using vtqtransfer::test::RemplitTout;
using vtqtransfer::test::SansMotDePasse;

// Exports `source`, reads the text into a new study and exports that: both
// texts are the same. Gives the study read.
std::string AllerRetour(Etude& source, Etude& lu) {
  std::string premier;
  EXPECT_TRUE(TEchangeXml(source.donnee).exportXml(premier, 0));
  TEchangeXml lecture(lu.donnee);
  EXPECT_TRUE(lecture.importXml(premier, false)) << lecture.getMessageRefus();
  std::string second;
  EXPECT_TRUE(TEchangeXml(lu.donnee).exportXml(second, 0));
  EXPECT_EQ(SansMotDePasse(second), SansMotDePasse(premier));
  return premier;
}

// Texts a letter may hold that the XML text must carry as they are: blanks
// at the ends, line ends of every kind, markup characters, the end of a
// CDATA section, the euro sign and the bytes Windows-1252 leaves undefined,
// a text of 20 000 bytes.
std::vector<std::string> TextesDifficiles() {
  return {"  deux blancs devant et derrière  ",
          "ligne 1\r\nligne 2\rligne 3\nligne 4",
          "\ttabulation\t",
          "<a href=\"x\">&amp; 'é'</a> ]]> &#65;",
          "€ \x81\x8D\x8F\x90\x9D ÿ",
          std::string(20000, 'x') + "fin"};
}

TEST(Limits, AwkwardLetterTextsComeBackInEverySectionOfAHousehold) {
  for (const std::string& texte : TextesDifficiles()) {
    Etude source;
    RemplitTout(source, 2);
    TDonneeIR& foyer = source.foyer(1);
    TDonnee2042& f42 = *foyer.getDonnee2042();
    f42.Set(StringAsId42("SALAIRES_V"), texte);
    f42.getRevenusDifferes()[0].Set(StringAsId42("REVDIFF_Montant"), texte);
    f42.getListePercha()->getListePersCharge().front().Set(StringAsId42("PCH_Prenom"), texte);
    foyer.Donnee2044()->Set(2001, texte);
    foyer.Donnee2044()->GetListeProp()[0].getEmprunts()[0].Set(2005, texte);
    foyer.Declaration2047()->getGeneral2047()->Set(2501, texte);
    foyer.getDonnee2074()->getTitres().getPEA()[0].Set(3700, texte);
    foyer.getBouclierN1()->Set(4502, texte);
    source.record().getEtatCivilDossier()->Set(5009, texte);
    source.record().getDonneeFiscaleISF()->getDonnee2725()->DonneeImpotISF()->getImpot()[1].Set(3103, texte);
    source.foyer(0).getIdentDonnee()->ajoutePersonne(texte);

    Etude lu;
    AllerRetour(source, lu);
    TDonneeIR& relu = lu.foyer(1);
    const auto valeur = [](const std::string* v) { return v != nullptr ? *v : std::string("(aucune)"); };
    const std::string nom = texte.substr(0, 40);
    EXPECT_EQ(valeur(relu.getDonnee2042()->Get(StringAsId42("SALAIRES_V"))), texte) << nom;
    EXPECT_EQ(valeur(relu.Donnee2044()->GetListeProp()[0].getEmprunts()[0].Get(2005)), texte) << nom;
    EXPECT_EQ(valeur(relu.getBouclierN1()->Get(4502)), texte) << nom;
    EXPECT_EQ(valeur(lu.record().getEtatCivilDossier()->Get(5009)), texte) << nom;
    EXPECT_EQ(lu.foyer(0).getIdentDonnee()->getListePersonnes().back(), texte) << nom;
  }
}

// Doubles compared bit for bit.
bool MemeDouble(double lu, double attendu) { return std::memcmp(&lu, &attendu, sizeof(double)) == 0; }

// The amounts of the IFU items (fourteen each), of the property records
// carried from the 2044 (twenty-seven each) and of the foreign incomes are
// doubles: every amount of every record comes back bit for bit, whatever its
// size. Each record takes the values from its own place in the table, so that
// every amount of a record sees several of them.
TEST(Limits, EveryAmountOfEveryRecordComesBackBitForBit) {
  using L = std::numeric_limits<double>;
  const std::vector<double> valeurs = {0.0,           -0.0,        L::denorm_min(), -L::denorm_min(), L::min(),
                                       L::max(),      -L::max(),   L::epsilon(),    0.1,              1e22,
                                       123456789.125, 1e-300,      9007199254740993.0, -L::min(),     -L::epsilon(),
                                       -1e-300};
  const auto valeur = [&](size_t record, size_t montant) { return valeurs[(record * 5 + montant) % valeurs.size()]; };
  constexpr size_t kRecords = 3;
  Etude source;
  RemplitTout(source, 1);
  TDonneeIR& foyer = source.foyer(0);
  foyer.getDonneeIFU()->clear();
  foyer.getDonnee2042()->getPropriete2044Reports().clear();
  for (size_t r = 0; r < kRecords; ++r) {
    TDonneeUnIFU ifu{};
    std::memset(ifu.etablissement, 'E', sizeof ifu.etablissement - 1);  // the longest name the record holds
    ifu.etablissement[0] = '\xC9';
    for (size_t m = 0; m < std::size(ifu.montants); ++m) ifu.montants[m] = valeur(r, m);
    foyer.getDonneeIFU()->push_back(ifu);
    TPropriete2044Pour2042 report{};
    for (size_t m = 0; m < std::size(report.montants); ++m) report.montants[m] = valeur(r, m);
    foyer.getDonnee2042()->getPropriete2044Reports().push_back(report);
  }
  // Foreign incomes with a tax credit, one per value but the zeros (an
  // income without foreign amount is not kept on reading).
  dmqfiscal2047::TListeRevenuAvecCreditImpot& revenus = *foyer.Declaration2047()->getListeRevenuAvecCreditImpot();
  revenus = dmqfiscal2047::TListeRevenuAvecCreditImpot();
  for (size_t i = 2; i < valeurs.size(); ++i) {
    dmqfiscal2047::TRevenuAvecCreditImpot revenu;
    revenu.setMontantRevenuEtranger(valeurs[i]);
    revenu.setImpotEtranger(valeurs[valeurs.size() + 1 - i]);
    revenus.AjouteElement(revenu);
  }
  Etude lu;
  AllerRetour(source, lu);
  TDonneeIR& relu = lu.foyer(0);
  ASSERT_EQ(relu.getDonneeIFU()->size(), kRecords);
  ASSERT_EQ(relu.getDonnee2042()->getPropriete2044Reports().size(), kRecords);
  for (size_t r = 0; r < kRecords; ++r) {
    const TDonneeUnIFU& ifu = (*relu.getDonneeIFU())[r];
    EXPECT_EQ(std::string(ifu.etablissement), "\xC9" + std::string(sizeof ifu.etablissement - 2, 'E'));
    for (size_t m = 0; m < std::size(ifu.montants); ++m) {
      EXPECT_TRUE(MemeDouble(ifu.montants[m], valeur(r, m))) << "IFU " << r << ", amount " << m + 1 << ": "
                                                              << ifu.montants[m];
    }
    const TPropriete2044Pour2042& report = relu.getDonnee2042()->getPropriete2044Reports()[r];
    for (size_t m = 0; m < std::size(report.montants); ++m) {
      EXPECT_TRUE(MemeDouble(report.montants[m], valeur(r, m))) << "record " << r << ", amount " << m + 1 << ": "
                                                                 << report.montants[m];
    }
  }
  dmqfiscal2047::TListeRevenuAvecCreditImpot& revenusLus = *relu.Declaration2047()->getListeRevenuAvecCreditImpot();
  ASSERT_EQ(revenusLus.GetNbElement(), static_cast<int32_t>(valeurs.size() - 2));
  for (int32_t i = 0; i < revenusLus.GetNbElement(); ++i) {
    const size_t v = static_cast<size_t>(i) + 2;
    EXPECT_TRUE(MemeDouble(revenusLus.GetElement(i).getMontantRevenuEtranger(), valeurs[v])) << i;
    EXPECT_TRUE(MemeDouble(revenusLus.GetElement(i).getImpotEtranger(), valeurs[valeurs.size() + 1 - v])) << i;
  }
}

// A number no letter carries as one (an infinity, a NaN), in a place where a
// letter reads its text as a number, refuses the export, naming the value; the
// text is left alone. The study's rate of change is written in a whole-study
// text only: a fiscal text does without it.
TEST(Limits, ANumberThatIsNotFiniteRefusesTheExport) {
  using L = std::numeric_limits<double>;
  const struct {
    const char* nom;
    std::function<void(Etude&)> pose;
    const char* refus;  // in the refusal's text
    bool fiscalEcrit;   // a fiscal text is written all the same
  } cas[] = {
      {"IFU amount 14", [](Etude& e) { (*e.foyer(0).getDonneeIFU())[0].montants[13] = L::infinity(); },
       "le montant n° 14 de l'élément n° 1 de l'IFU du foyer fiscal n° 1", false},
      {"carried amount 27",
       [](Etude& e) { e.foyer(1).getDonnee2042()->getPropriete2044Reports()[0].montants[26] = L::quiet_NaN(); },
       "le montant n° 27 de l'élément n° 1 du report de propriété du foyer fiscal n° 2", false},
      {"foreign income",
       [](Etude& e) {
         e.foyer(0).Declaration2047()->getListeRevenuAvecCreditImpot()->GetElement(0).setMontantRevenuEtranger(
             -L::infinity());
       },
       "le montant du revenu n° 1 de la 2047 du foyer fiscal n° 1 (« -infini »)", false},
      {"foreign tax",
       [](Etude& e) {
         e.foyer(1).Declaration2047()->getListeRevenuAvecCreditImpot()->GetElement(0).setImpotEtranger(-L::quiet_NaN());
       },
       "l'impôt du revenu n° 1 de la 2047 du foyer fiscal n° 2 (« NaN »)", false},
      {"income-tax adjustment", [](Etude& e) { e.foyer(0).setAjustementIR(L::infinity()); },
       "l'ajustement « AjustementIR » du complément d'étude (« +infini »)", false},
      {"second household's adjustment", [](Etude& e) { e.foyer(1).setAjustementIR(L::quiet_NaN()); },
       "l'ajustement « AjustementIRConcubin »", false},
      {"wealth-tax adjustment", [](Etude& e) { e.record().SetAjustISF(-L::infinity()); },
       "l'ajustement « AjustementISF »", false},
      {"rate of change", [](Etude& e) { e.record().SetTauxEvolutionIR(L::infinity()); }, "TauxEvolutionIR", true},
  };
  for (const auto& c : cas) {
    for (const int32_t racine : {0, TEchangeXmlImpl::kRacineFiscalite}) {
      Etude source;
      RemplitTout(source, 2);
      c.pose(source);
      std::string texte = "inchangé";
      if (racine != 0 && c.fiscalEcrit) {
        EXPECT_TRUE(TEchangeXml(source.donnee).exportXml(texte, racine)) << c.nom;
        continue;
      }
      try {
        TEchangeXml(source.donnee).exportXml(texte, racine);
        ADD_FAILURE() << c.nom << " written, root " << racine;
      } catch (const altova::CXmlException& refus) {
        EXPECT_NE(refus.GetInfo().find(c.refus), std::string::npos) << refus.GetInfo();
      }
      EXPECT_EQ(texte, "inchangé") << c.nom;
    }
  }
}

// Empty households: no persons, no dates, no GUIDs, no form values. The
// sections are written with their empty lists and come back the same.
TEST(Limits, EmptyHouseholdsAndFormsComeBackEmpty) {
  for (int foyers = 1; foyers <= 3; ++foyers) {
    Etude source;
    source.donnee.GetParamVestra()->setTypeDossier("IR");
    for (int i = 0; i < foyers; ++i) source.ir().ajouteDonneeIR();
    Etude lu;
    const std::string texte = AllerRetour(source, lu);
    EXPECT_EQ(Compte(texte, "<donneeir>"), static_cast<size_t>(foyers));
    EXPECT_EQ(Compte(texte, "<declaration_2042>"), static_cast<size_t>(foyers));
    ASSERT_EQ(lu.ir().getListeDonneeIR().size(), static_cast<size_t>(foyers));
    for (int i = 0; i < foyers; ++i) {
      EXPECT_TRUE(lu.foyer(i).getIdentDonnee()->getListePersonnes().empty()) << i;
      EXPECT_TRUE(lu.foyer(i).getIdentDonnee()->getDateDebut().IsNull()) << i;
    }
  }
}

// The host keeps some texts in strings of its own: a household's GUID and
// persons, the study's GUID, the codes of a partner's free use. Such a text
// ends at its first NUL: it is written and read back so, and the text
// written from the study read back is the same.
TEST(Limits, HostTextsEndAtTheirFirstNul) {
  using namespace std::string_literals;
  for (const char* type : {"IR", "SCI"}) {
    Etude source;
    const bool sci = std::string(type) == "SCI";
    RemplitTout(source, sci ? 0 : 2);  // the text of a company has no household
    source.donnee.GetParamVestra()->setTypeDossier(type);
    source.donnee.setGuid("{ETUDE}\0suite"s);
    if (!sci) {
      source.foyer(0).setGuid("\0{FOYER}"s);
      source.foyer(1).setGuid("{FOYER-1}\0suite"s);
      source.foyer(1).getIdentDonnee()->ajoutePersonne("Zoé\0suite"s);
    }
    dmqfiscal2072::TAssocie2072 associe;
    associe.Set(2701, "Associé");
    for (const auto& [propriete, code] : {std::pair("P1\0x"s, "A1"s), std::pair("\0P2"s, "A2"s)}) {
      dmqfiscal2072::TListeProprieteJouissanceGratuite jouissance;
      jouissance.setCodePropriete(propriete);
      jouissance.setCodeAssocie(code);
      associe.getListeProprieteJouissanceGratuite().push_back(jouissance);
    }
    source.donnee.GetDonnee2072()->getAssocie2072().push_back(associe);
    Etude lu;
    lu.donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
    AllerRetour(source, lu);
    EXPECT_EQ(lu.donnee.getGuid(), "{ETUDE}") << type;
    if (!sci) {
      EXPECT_EQ(lu.foyer(0).getGuid(), "") << type;
      EXPECT_EQ(lu.foyer(1).getGuid(), "{FOYER-1}") << type;
      EXPECT_EQ(lu.foyer(1).getIdentDonnee()->getListePersonnes().back(), "Zoé") << type;
      continue;
    }
    ASSERT_EQ(lu.donnee.GetDonnee2072()->getAssocie2072().size(), 1u);
    const auto& jouissances = lu.donnee.GetDonnee2072()->getAssocie2072()[0].getListeProprieteJouissanceGratuite();
    ASSERT_EQ(jouissances.size(), 1u);  // a code that ends at once is no code: its entry is not written
    EXPECT_EQ(jouissances[0].getCodePropriete(), "P1");
  }
}

// The year of the 2042 names the two shields; a year at either end of its
// 16-bit range, or none, still gives both entries, read back by position.
// A year that is no number, which the reader would refuse, refuses the
// export, naming the letter.
TEST(Limits, ShieldsOfAYearAtItsEndsComeBackByPosition) {
  for (const char* annee : {"32767", "-32768", "0", ""}) {
    Etude source;
    RemplitTout(source, 1);
    source.foyer(0).getDonnee2042()->Set(ltr42::kLettreAnnee, annee);
    Etude lu;
    const std::string texte = AllerRetour(source, lu);
    EXPECT_EQ(Compte(texte, "<bouclier>"), 2u) << annee;
    ASSERT_NE(lu.foyer(0).getBouclierN1()->Get(4502), nullptr) << annee;
    EXPECT_EQ(*lu.foyer(0).getBouclierN1()->Get(4502), "14000") << annee;
  }
  for (const char* annee : {"pas une année", "32768"}) {
    Etude source;
    RemplitTout(source, 1);
    source.foyer(0).getDonnee2042()->Set(ltr42::kLettreAnnee, annee);
    std::string texte = "inchangé";
    try {
      TEchangeXml(source.donnee).exportXml(texte, 0);
      ADD_FAILURE() << annee;
    } catch (const altova::CXmlException& refus) {
      EXPECT_EQ(refus.GetInfo(),
                std::string("la valeur « ") + annee + " » de la lettre « ANNEEREVENUS » n'est pas un nombre");
    }
    EXPECT_EQ(texte, "inchangé");
  }
}

// A household's dates come back as they were from one end of the calendar
// to the other; a date outside it (which its reader would read as no date)
// refuses the export, naming the household, and the text is left alone.
TEST(Limits, HouseholdDatesOutsideTheCalendarRefuseTheExport) {
  const struct {
    wyq::Date date;
    bool ecrite;
  } cas[] = {
      {wyq::Date(1, 1, 1, true), true},          {wyq::Date(9999, 12, 31, true), true},
      {wyq::Date(2024, 2, 29, true), true},      {wyq::Date(), true},
      {wyq::Date(0, 1, 1, false), false},        {wyq::Date(10000, 1, 1, false), false},
      {wyq::Date(2023, 2, 29, false), false},    {wyq::Date(2011, 13, 1, false), false},
      {wyq::Date(-44, 3, 15, false), false},
  };
  for (const auto& c : cas) {
    for (const bool debut : {true, false}) {
      Etude source;
      RemplitTout(source, 2);
      dmqfiscal::TIdentDonnee* identite = source.foyer(1).getIdentDonnee();
      debut ? identite->setDateDebut(c.date) : identite->setDateFin(c.date);
      const std::string nom = c.date.str(wyq::Date::kFormatISO) + (debut ? " (début)" : " (fin)");
      if (c.ecrite) {
        Etude lu;
        AllerRetour(source, lu);
        const dmqfiscal::TIdentDonnee* relue = lu.foyer(1).getIdentDonnee();
        EXPECT_EQ(debut ? relue->getDateDebut() : relue->getDateFin(), c.date) << nom;
        continue;
      }
      std::string texte = "inchangé";
      try {
        TEchangeXml(source.donnee).exportXml(texte, 0);
        ADD_FAILURE() << nom << " written";
      } catch (const altova::CXmlException& refus) {
        EXPECT_NE(refus.GetInfo().find("foyer fiscal n° 2"), std::string::npos) << refus.GetInfo();
      }
      EXPECT_EQ(texte, "inchangé") << nom;
    }
  }
}

}  // namespace
