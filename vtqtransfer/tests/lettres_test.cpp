// Letter-list sections and the migration of letter names retired by past
// releases.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "dictionnaires_formulaires.h"
#include "reprise_lettrage.h"
#include "support/etude.h"
#include "support/etude_remplie.h"
#include "vtqtransfer/TEchangeXml.h"
#include "vtqtransfer/TRepriseLettrage.h"

namespace {

using vtqtransfer::test::Compte;
using vtqtransfer::test::Etude;
using vtqtransfer::test::RemplitTout;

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

// A letter's value and a note's title and body travel through the text
// unchanged, whatever they hold: markup, line ends of every kind, blanks at
// either end, tabs, the code page's upper half. Only control characters,
// which XML cannot carry, come back as spaces.
TEST(LetterSection, ValuesAndNotesComeBackThroughTheTextAsWritten) {
  const struct {
    std::string ecrit, relu;
  } cas[] = {
      {"<&>\"' ]]>", "<&>\"' ]]>"},
      {"a\r\nb\rc\nd", "a\r\nb\rc\nd"},
      {"  deux blancs  ", "  deux blancs  "},
      {" ", " "},
      {"\t", "\t"},
      {"€ Œ é ÿ", "€ Œ é ÿ"},
      {std::string("\x81\x8D\x8F\x90\x9D"), std::string("\x81\x8D\x8F\x90\x9D")},
      {"a\x01" "b\x1F", "a b "},
  };
  for (const auto& c : cas) {
    Etude source;
    source.Remplit();
    source.foyer(0).getDonnee2042()->Set(StringAsId42("SALAIRES_C"), c.ecrit);
    source.AjouteNote(0, c.ecrit, c.ecrit);
    std::string texte;
    source.impl.exportXml(texte, 0);
    Etude lu;
    ASSERT_TRUE(lu.impl.importXml(texte, false)) << c.ecrit << ": " << lu.impl.getMessageRefus();
    const std::string* valeur = lu.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_C"));
    ASSERT_NE(valeur, nullptr) << c.ecrit;
    EXPECT_EQ(*valeur, c.relu);
    const TListeFeuillet& notes = *lu.record().getListeFeuillets(0);
    ASSERT_EQ(notes.size(), 2u) << c.ecrit;
    EXPECT_EQ(std::string(notes[1].titre), c.relu);
    EXPECT_EQ(std::string(notes[1].corps), c.relu);
  }
}

// Amounts held as doubles are written as plain decimals, never with an
// exponent, and come back bit for bit, whatever their size, sign or digits.
TEST(LetterSection, DoublesAreWrittenPlainAndComeBackBitForBit) {
  const double valeurs[] = {1.0 / 3, 0.1,   1.7976931348623157e308, 4.9406564584124654e-324,
                            -0.0,    2.5e-300, 123456789.98765433,  -1e22,
                            100000,  1e7,   0.0001,                  1e-5};
  Etude source;
  RemplitTout(source, 1);
  TDonneeIFU& ifu = *source.foyer(0).getDonneeIFU();
  ifu.assign(3, TDonneeUnIFU{});
  for (size_t i = 0; i < std::size(valeurs); ++i) ifu[i / 4].montants[i % 4] = valeurs[i];
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  for (const char* ecrite : {">0.3333333333333333<", ">100000<", ">10000000<", ">0.0001<", ">0.00001<",
                             ">-10000000000000000000000<"}) {
    EXPECT_EQ(Compte(texte, ecrite), 1u) << ecrite;  // the shortest plain decimal that reads back the same
  }
  EXPECT_FALSE(std::regex_search(texte, std::regex(">-?[0-9.]+[eE][-+]?[0-9]+<"))) << "a number with an exponent";

  Etude lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  const TDonneeIFU& relu = *lu.foyer(0).getDonneeIFU();
  ASSERT_EQ(relu.size(), 3u);
  for (size_t i = 0; i < std::size(valeurs); ++i) {
    const double valeur = relu[i / 4].montants[i % 4];
    EXPECT_EQ(std::memcmp(&valeur, &valeurs[i], sizeof valeur), 0) << valeurs[i] << " came back as " << valeur;
  }
}

// The releases in the reader's calling order.
const char* const kReleases[] = {"PLF2008", "LF2008", "PLF2009", "LF2010", "2011_1", "2011_2", "2012_2"};
constexpr int kNombreReleases = static_cast<int>(std::size(kReleases));

// The letters one release's search adds for a full name.
std::vector<std::pair<int16_t, std::string>> Reprend(int release, const std::string& nom) {
  TListeLettres liste;
  void** adresse = reinterpret_cast<void**>(liste.address());
  auto reprise = std::make_unique<TRepriseLettrage>();
  switch (release) {
    case 0: reprise->RepriseLettragePLF2008(nom, "v", adresse); break;
    case 1: reprise->RepriseLettrageLF2008(nom, "v", adresse); break;
    case 2: reprise->RepriseLettragePLF2009(nom, "v", adresse); break;
    case 3: reprise->RepriseLettrageLF2010(nom, "v", adresse); break;
    case 4: reprise->RepriseLettrage2011_1(nom, "v", adresse); break;
    case 5: reprise->RepriseLettrage2011_2(nom, "v", adresse); break;
    case 6: reprise->RepriseLettrage2012_2(nom, "v", adresse); break;
  }
  return Lettres(liste.get());
}

// A host that loads the library by name creates and deletes the migrator
// through the constructor and destructor the library exports.
TEST(ReleaseMigration, ConstructorAndDestructorComeFromTheLibrary) {
  for (const char* symbole : {"_ZN16TRepriseLettrageC1Ev", "_ZN16TRepriseLettrageD1Ev"}) {
    void* adresse = dlsym(RTLD_DEFAULT, symbole);
    ASSERT_NE(adresse, nullptr) << symbole;
    Dl_info info{};
    ASSERT_NE(dladdr(adresse, &info), 0) << symbole;
    EXPECT_NE(std::string(info.dli_fname).find("libvtqtransfer"), std::string::npos)
        << symbole << " in " << info.dli_fname;
  }
}

// One retired letter as the release tables give it (tests/data): its
// release, its full name and the number of the current letter that took its
// place.
struct LettreRetiree {
  int release;
  std::string nom;
  int16_t numero;
};

std::vector<LettreRetiree> LettresRetirees() {
  std::ifstream fichier(std::string(VTQTRANSFER_TEST_DATA) + "/lettres_retirees.txt");
  std::vector<LettreRetiree> lettres;
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    if (ligne.empty() || ligne[0] == '#') continue;
    std::istringstream champs(ligne);
    std::string release;
    LettreRetiree lettre{};
    champs >> release >> lettre.nom >> lettre.numero;
    lettre.release = static_cast<int>(std::find(std::begin(kReleases), std::end(kReleases), release) - kReleases);
    lettres.push_back(lettre);
  }
  return lettres;
}

// The name of a letter number in the dictionary of a full name's form.
std::string NomActuel(const std::string& nomComplet, int16_t numero) {
  const vtqtransfer::DictionnaireFormulaire* dictionnaire = vtqtransfer::DictionnaireParPrefixe(nomComplet);
  char nom[80] = {};
  if (dictionnaire == nullptr || dictionnaire->nom(numero, nom, sizeof nom) == 0) return "<aucune lettre>";
  return nom;
}

// Retired letters whose number in the release's table holds, in these
// dictionaries, a letter of another meaning (or none): the letter each of
// them lands on instead.
const std::map<std::string, std::string> kNumeroteesAutrement = {
    {"ID44_EmpDate3", "DateEmprunt3"},                  // 2010 is a property's address
    {"ID44_EmpMontant3", "MontantEmprunt3"},            // 2011 its rent
    {"ID44_EmpEntr3", "OrganismeEmprunt3"},             // 2012 the nature of works
    {"ID42_RENTEVIAGER1", "RENTESVIAGERES_MOINS50"},    // 4205 to 4208 are no letters
    {"ID42_RENTEVIAGER2", "RENTESVIAGERES_50A59"},
    {"ID42_RENTEVIAGER3", "RENTESVIAGERES_60A69"},
    {"ID42_RENTEVIAGER4", "RENTESVIAGERES_PLUS69"},
    {"ID42_FONDEFANT", "DEFICITSANTERIEURS"},           // 116 is no letter
    {"ID42_BICDEFSIMPLIF_P", "BIC_DEFICITSIMPLIFIE_P"},  // 200 is an actual-expense item's beneficiary
};

// Every retired letter of every release, as the release tables give them,
// lands through its own release and no other on the letter of the number
// its table gives, or, where that number means another letter here, on the
// letter of its meaning; its old code is no longer a current letter, and no
// two retired letters share a current one. The library's tables hold the
// same letters in the same order.
TEST(ReleaseMigration, EveryRetiredLetterLandsOnTheLetterOfItsMeaning) {
  const std::vector<LettreRetiree> lettres = LettresRetirees();
  ASSERT_EQ(lettres.size(), 375u);
  std::vector<std::vector<std::string>> parRelease(kNombreReleases);
  std::set<std::pair<std::string, int16_t>> prises;
  for (const LettreRetiree& lettre : lettres) {
    ASSERT_LT(lettre.release, kNombreReleases) << lettre.nom;
    parRelease[static_cast<size_t>(lettre.release)].push_back(lettre.nom);
    const vtqtransfer::DictionnaireFormulaire* dictionnaire = vtqtransfer::DictionnaireParPrefixe(lettre.nom);
    ASSERT_NE(dictionnaire, nullptr) << lettre.nom;
    const std::string code = lettre.nom.substr(std::string(dictionnaire->prefixe).size());
    EXPECT_EQ(dictionnaire->numero(code.c_str()), 0) << lettre.nom << " is still a current letter";
    for (int release = 0; release < kNombreReleases; ++release) {
      const auto ajoutees = Reprend(release, lettre.nom);
      if (release != lettre.release) {
        EXPECT_TRUE(ajoutees.empty()) << lettre.nom << " through release " << kReleases[release];
        continue;
      }
      ASSERT_EQ(ajoutees.size(), 1u) << lettre.nom;
      EXPECT_EQ(ajoutees[0].second, "v");
      const auto autrement = kNumeroteesAutrement.find(lettre.nom);
      if (autrement == kNumeroteesAutrement.end()) {
        EXPECT_EQ(ajoutees[0].first, lettre.numero) << lettre.nom << " lands on " << NomActuel(lettre.nom, ajoutees[0].first);
      } else {
        EXPECT_EQ(NomActuel(lettre.nom, ajoutees[0].first), autrement->second) << lettre.nom;
        EXPECT_NE(NomActuel(lettre.nom, lettre.numero).rfind(autrement->second, 0), 0u) << lettre.nom;
      }
      EXPECT_TRUE(prises.insert({dictionnaire->prefixe, ajoutees[0].first}).second)
          << lettre.nom << " lands on a letter already taken";
    }
  }
  for (int release = 0; release < kNombreReleases; ++release) {
    std::vector<std::string> noms;
    for (const auto& retiree : vtqtransfer::LettresRetirees(static_cast<vtqtransfer::Release>(release))) {
      noms.push_back(retiree.nom);
    }
    EXPECT_EQ(noms, parRelease[static_cast<size_t>(release)]) << kReleases[release];
  }
}

// Retired letters that a current letter of another meaning could be taken
// for (by its number elsewhere, or its name): each lands on the letter of its
// own meaning. Names no table holds add nothing.
TEST(ReleaseMigration, RetiredLettersLandOnTheLetterOfTheirMeaning) {
  const struct {
    int release;
    const char* nom;
    const char* actuelle;
  } cas[] = {
      {4, "ID44_EmpDate3", "DateEmprunt3"},  // not the property's address
      {4, "ID44_EmpMontant3", "MontantEmprunt3"},  // nor its rent
      {4, "ID44_EmpEntr1", "OrganismeEmprunt"},  // the first loan's letters were a loan item's
      {4, "ID44_EmpDate8", "DateEmprunt8"},
      {3, "ID44_JOURSIGNATURE", "JourSignature"},
      {5, "ID42_BICDEFSIMPLIF_P", "BIC_DEFICITSIMPLIFIE_P"},  // not an actual-expense item's beneficiary
      {2, "ID42_FONDEFANT", "DEFICITSANTERIEURS"},
      {2, "ID42_RENTEVIAGER1", "RENTESVIAGERES_MOINS50"},
      {2, "ID42_RENTEVIAGER4", "RENTESVIAGERES_PLUS69"},
      {1, "ID42_RES_ReportDons5", "RES_ReportDonsAnnee5"},
      {6, "ID42_INVLOG_Investissement15Montant", "INVLOG_Montant15"},
      {5, "ID74_LIGNE911", "Ligne911"},
      {6, "ID74_TotalCessions", "MontantTotalCessions"},
      {6, "ID74_PertePS_VMRestant_Annee10", "PS_PerteRestanteAnnee10"},
  };
  for (const auto& c : cas) {
    const auto ajoutees = Reprend(c.release, c.nom);
    ASSERT_EQ(ajoutees.size(), 1u) << c.nom;
    EXPECT_EQ(NomActuel(c.nom, ajoutees[0].first), c.actuelle) << c.nom;
  }
  for (const char* inconnu : {"ID44_EmpDate9", "ID42_fondefant", "", "ID74_FONDEFANT", "ID44_DateEmprunt3"}) {
    for (int release = 0; release < kNombreReleases; ++release) {
      EXPECT_TRUE(Reprend(release, inconnu).empty()) << '"' << inconnu << "\" through release " << release;
    }
  }
}

// The letters of a loan item (date, amount, lender) and those of the form's
// first loan.
const std::map<std::string, std::string> kPremierEmprunt = {
    {"DateEmprunt", "DateEmprunt1"}, {"MontantEmprunt", "MontantEmprunt1"}, {"OrganismeEmprunt", "OrganismeEmprunt1"}};

// A file of an earlier release of this year whose forms 2042, 2044 and 2074
// hold every retired letter of the tables, and whose 2044 has a loan holding
// every retired letter of that form: each value is read where it lives, into
// the form under its current letter, into the loan under the loan's letter of
// that meaning, and written back under that letter's name. The first loan's
// letters were a loan item's: in the form they are the form's first loan's.
// A loan has no letter of any other: those are not written back. The results
// of form 2042 are read only.
TEST(ReleaseMigration, RetiredLettersOfAFileComeBackWhereTheirValuesLive) {
  struct Ligne {
    std::string nom;
    std::string code;      // the retired code, as the file has it
    std::string actuelle;  // the current letter's name
    std::string valeur;
  };
  std::map<std::string, std::vector<Ligne>> parPrefixe;
  int n = 0;
  for (int release = 0; release < kNombreReleases; ++release) {
    for (const auto& lettre : vtqtransfer::LettresRetirees(static_cast<vtqtransfer::Release>(release))) {
      const std::string prefixe = lettre.nom.substr(0, 5);
      parPrefixe[prefixe].push_back({lettre.nom, lettre.nom.substr(5), lettre.actuelle, "valeur " + std::to_string(n++)});
    }
  }
  ASSERT_EQ(parPrefixe.size(), 3u);  // forms 2042, 2044 and 2074
  auto elements = [&](const char* prefixe, bool resultats, const std::string& enPlus) {
    std::string texte;
    for (const Ligne& l : parPrefixe[prefixe]) {
      if ((l.actuelle.rfind("RES_", 0) == 0) != resultats) continue;
      texte += "<lettre code=\"" + l.code + "\">" + l.valeur + enPlus + "</lettre>";
    }
    return texte;
  };
  const std::string texte =
      "<fiscalite><version>1</version><versionDossier>2012.1</versionDossier><declarations>"
      "<declaration><id>{G42}</id><code>2042</code><formulaire_principal>" + elements("ID42_", false, "") +
      "</formulaire_principal><resultat>" + elements("ID42_", true, "") + "</resultat></declaration>"
      "<declaration><id>{G44}</id><code>2044</code><formulaire_principal>" + elements("ID44_", false, "") +
      "</formulaire_principal><declaration_2044><proprietes><propriete><id>0</id>"
      "<base><lettre code=\"AdresseBien\">1 rue Haute</lettre></base><emprunts><emprunt><id>0</id><base>" +
      elements("ID44_", false, " emprunt") + "</base></emprunt></emprunts></propriete></proprietes></declaration_2044>"
      "</declaration>"
      "<declaration><id>{G74}</id><code>2074</code><formulaire_principal>" + elements("ID74_", false, "") +
      "</formulaire_principal></declaration></declarations></fiscalite>";

  Etude e;
  e.FoyersJusquA(0);
  TEchangeXml echange(e.donnee);
  ASSERT_TRUE(echange.importXml(texte, false)) << echange.getMessageRefus();
  TDonneeIR& foyer = e.foyer(0);
  const std::map<std::string, std::pair<TValeursLettres*, int16_t (*)(const char*)>> formulaires = {
      {"ID42_", {foyer.getDonnee2042(), StringAsId42}},
      {"ID44_", {foyer.Donnee2044(), StringAsId44}},
      {"ID74_", {foyer.getDonnee2074(), StringAsId74}},
  };
  std::string ecrit;
  ASSERT_TRUE(echange.exportXml(ecrit, 1));
  ASSERT_EQ(foyer.Donnee2044()->GetListeProp().size(), 1u);
  ASSERT_EQ(foyer.Donnee2044()->GetListeProp()[0].getEmprunts().size(), 1u);
  const TEmprunt& emprunt = foyer.Donnee2044()->GetListeProp()[0].getEmprunts()[0];
  const size_t emprunts = ecrit.find("<emprunts>");
  ASSERT_NE(emprunts, std::string::npos);
  const std::string formulaire2044 = ecrit.substr(0, emprunts);
  const std::string pret = ecrit.substr(emprunts, ecrit.find("</emprunts>") - emprunts);
  size_t lues = 0;
  for (const auto& [prefixe, lignes] : parPrefixe) {
    for (const Ligne& l : lignes) {
      const bool resultat = l.actuelle.rfind("RES_", 0) == 0;
      const auto& [objet, numero] = formulaires.at(prefixe);
      const auto premier = kPremierEmprunt.find(l.actuelle);
      const std::string actuelle = prefixe == "ID44_" && premier != kPremierEmprunt.end() ? premier->second : l.actuelle;
      const TValeursLettres* lu = resultat ? static_cast<TValeursLettres*>(foyer.getResultat2042Sauvegarde()) : objet;
      const std::string* valeur = lu->Get(numero(actuelle.c_str()));
      ASSERT_NE(valeur, nullptr) << l.nom;
      EXPECT_EQ(*valeur, l.valeur) << l.nom;
      ++lues;
      if (resultat) continue;
      const std::string& dans = prefixe == "ID44_" ? formulaire2044 : ecrit;
      EXPECT_EQ(Compte(dans, "<lettre code=\"" + actuelle + "\">" + l.valeur + "</lettre>"), 1u) << l.nom;
      EXPECT_EQ(Compte(ecrit, "code=\"" + l.code + "\""), 0u) << l.nom;
      if (prefixe != "ID44_") continue;
      // The loan's letter of that meaning, if the loan has one.
      const bool duPret = premier != kPremierEmprunt.end();
      EXPECT_EQ(Compte(pret, "<lettre code=\"" + l.actuelle + "\">" + l.valeur + " emprunt</lettre>"), duPret ? 1u : 0u)
          << l.nom;
      if (duPret) {
        ASSERT_NE(emprunt.Get(StringAsId44(l.actuelle.c_str())), nullptr) << l.nom;
        EXPECT_EQ(*emprunt.Get(StringAsId44(l.actuelle.c_str())), l.valeur + " emprunt") << l.nom;
      }
    }
  }
  EXPECT_EQ(lues, 375u);
  EXPECT_EQ(Compte(pret, "<lettre "), 3u) << pret;
}

}  // namespace
