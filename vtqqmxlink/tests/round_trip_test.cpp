// A study exported by the link and read back by it.
#include <gtest/gtest.h>

#include "etude_test_support.h"
#include "mappingqmx/servicemixte.h"
#include "suite/files.h"
#include "suite/log_capture.h"

namespace {

using linktest::Etude;
using linktest::Numero;
using Lettres = std::vector<std::pair<int16_t, std::string>>;

TEST(RoundTrip, IdsAndNamedLettersComeBack) {
  Etude source;
  source.Ajoute2042(Numero("SALAIRES_V"), "30000");
  source.Ajoute2042(999, "perdue");  // no name: not exported
  source.Ajoute2042(Numero("PENSIONS_C"), "");  // no value: not exported
  source.Ajoute2042(Numero("PERP_V"), "1500,25");
  source.Ajoute2042(Numero("SITUATIONFAMILLE"), "M");
  source.AjouteResultat(Numero("RES_ImpotNet"), "1234");
  source.civilitePersonne = 2;
  Etude::Texte(source.nomPersonne, "Lefèvre");
  Etude::Texte(source.idEtude, "ETUDE-2024");
  Etude::Texte(source.idClient, "CLIENT");
  Etude::Texte(source.idFoyerFiscal, "FOYER-IR");
  Etude::Texte(source.idDeclaration, "DECL-2042");

  linktest::Dossier d;
  const std::string fichier = d.Fichier("aller-retour.qmx");
  ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &source));

  for (bool validate : {false, true}) {
    Etude lue;
    lue.lireFoyerFiscal = 1;
    EXPECT_TRUE(LanceMappingXMLFile(fichier.c_str(), &lue, validate)) << validate;
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idEtude), "ETUDE-2024");
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idFoyerFiscal), "FOYER-IR");
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idClient), "CLIENT");
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idClientCopie), "CLIENT");
    EXPECT_EQ(lue.clientTrouve, 1);
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idDeclaration), "DECL-2042");
    EXPECT_EQ(linktest::Lettres(lue.lettrage2042),
              (Lettres{{Numero("SALAIRES_V"), "30000"}, {Numero("PERP_V"), "1500,25"}, {Numero("SITUATIONFAMILLE"), "M"}}));
    // The results, the identity and the birth date are not read back.
    EXPECT_EQ(lue.lettrageResultat, nullptr);
    EXPECT_EQ(lue.civilitePersonne, 0);
    EXPECT_EQ(mappingqmx::TexteChamp(lue.nomPersonne), "");
  }
}

TEST(RoundTrip, ControlCharactersDoNotCostTheStudy) {
  Etude source;
  source.Ajoute2042(Numero("SALAIRES_V"), "300\x01" "00");
  source.Ajoute2042(Numero("PERP_V"), "1500");
  Etude::Texte(source.nomPersonne, "Du\x0C" "pré");
  Etude::Texte(source.idEtude, "ETUDE-1");
  Etude::Texte(source.idClient, "CLIENT");
  Etude::Texte(source.idFoyerFiscal, "FOYER-IR");
  Etude::Texte(source.idDeclaration, "DECL-2042");

  linktest::Dossier d;
  const std::string fichier = d.Fichier("controle.qmx");
  suite::test::LogCapture log;
  ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &source));
  EXPECT_TRUE(log.Lines("tessaly.mappingxml", "ERROR").empty());
  EXPECT_FALSE(log.Lines("altova.xml", "WARN").empty());
  const std::vector<std::string> dump = linktest::Dump(suite::test::ReadWholeFile(fichier));
  EXPECT_NE(std::find(dump.begin(), dump.end(), "/qmx/etudes/etude/personnes/personne/personne_physique/nom \"Du pré\""),
            dump.end());

  Etude lue;
  lue.lireFoyerFiscal = 1;
  EXPECT_TRUE(LanceMappingXMLFile(fichier.c_str(), &lue, true));
  EXPECT_EQ(mappingqmx::TexteChamp(lue.idEtude), "ETUDE-1");
  EXPECT_EQ(linktest::Lettres(lue.lettrage2042), (Lettres{{Numero("SALAIRES_V"), "300 00"}, {Numero("PERP_V"), "1500"}}));
}

}  // namespace

namespace {

// A study exported and read back into itself, again and again, stays as it
// was: its letters neither grow nor move, its ids keep their texts.
TEST(RoundTrip, AStudyReadBackIntoItselfStaysAsItWas) {
  Etude etude;
  etude.lireFoyerFiscal = 1;
  etude.Ajoute2042(Numero("SALAIRES_V"), "30000");
  etude.Ajoute2042(999, "sans nom");
  etude.Ajoute2042(Numero("PENSIONS_C"), "");
  etude.Ajoute2042(Numero("PERP_V"), "1500,25");
  Etude::Texte(etude.idEtude, "ETUDE-2024");
  Etude::Texte(etude.idClient, "CLIENT");
  Etude::Texte(etude.idClientCopie, "CLIENT");
  Etude::Texte(etude.idFoyerFiscal, "FOYER-IR");
  Etude::Texte(etude.idDeclaration, "DECL-2042");
  etude.clientTrouve = 1;
  std::vector<const structListeLettres*> noeuds;
  for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
    noeuds.push_back(l);
  }
  const Lettres lettres = linktest::Lettres(etude.lettrage2042);
  const structEtudeFiscale avant = etude;

  linktest::Dossier d;
  const std::string fichier = d.Fichier("cycle.qmx");
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, cycle == 1));
    EXPECT_EQ(linktest::Lettres(etude.lettrage2042), lettres);
    std::vector<const structListeLettres*> apres;
    for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
      apres.push_back(l);
    }
    EXPECT_EQ(apres, noeuds);
    const auto champ = [](const char (&c)[21]) { return std::string(c, sizeof c); };
    EXPECT_EQ(champ(etude.idEtude), champ(avant.idEtude));
    EXPECT_EQ(champ(etude.idClient), champ(avant.idClient));
    EXPECT_EQ(champ(etude.idClientCopie), champ(avant.idClientCopie));
    EXPECT_EQ(champ(etude.idFoyerFiscal), champ(avant.idFoyerFiscal));
    EXPECT_EQ(champ(etude.idDeclaration), champ(avant.idDeclaration));
    EXPECT_EQ(etude.clientTrouve, 1);
  }
}

}  // namespace

namespace {

// A record that holds a letter number twice (as records an older release
// doubled do), exported and read back into itself: each letter keeps its
// own text, the record is as the host set it.
TEST(RoundTrip, ALetterNumberHeldTwiceKeepsBothTexts) {
  Etude etude;
  etude.Identifie();
  etude.Ajoute2042(Numero("SALAIRES_V"), "100");
  etude.Ajoute2042(Numero("DIVIDENDES"), "7");
  etude.Ajoute2042(Numero("SALAIRES_V"), "200");
  const Lettres hote{{Numero("SALAIRES_V"), "100"}, {Numero("DIVIDENDES"), "7"}, {Numero("SALAIRES_V"), "200"}};
  linktest::Dossier d;
  const std::string fichier = d.Fichier("double.qmx");
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, false));
    EXPECT_EQ(linktest::Lettres(etude.lettrage2042), hote);
  }
}

}  // namespace

namespace {

// number=text[index][index] of each letter, from the first.
std::vector<std::string> Decrites(structListeLettres* liste) {
  std::vector<std::string> out;
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    out.push_back(std::to_string(l->numero) + "=" + (l->texte != nullptr ? l->texte : "<null>") + "[" +
                  std::to_string(l->indice) + "][" + std::to_string(l->indice2) + "]");
  }
  return out;
}

// A record whose list holds tables (of one index and of two), empty letters
// beside filled ones of the same number and table, letters without a name
// and a letter without value, exported and read back into itself three
// times: each time the list is as the host made it, letter for letter, node
// for node. A letter of a table travels as a `lettre` whose `type` names its
// table.
TEST(RoundTrip, TablesAndEmptyLettersComeBackAsTheyWere) {
  Etude etude;
  etude.Identifie();
  const int16_t s = Numero("SALAIRES_V");
  const int16_t p = Numero("PERP_V");
  etude.Ajoute2042(s, "");
  etude.Ajoute2042(s, "100");
  etude.Ajoute2042(Numero("DIVIDENDES"), nullptr);
  etude.Ajoute2042(Numero("DIVIDENDES"), "7");
  etude.Ajoute2042(999, "sans nom");
  AjouteTabLettre(etude.lettrage2042, 0, p, "10", 0);
  AjouteTabLettre(etude.lettrage2042, 1, p, "", 0);
  AjouteTabLettre(etude.lettrage2042, 1, p, "11", 0);
  AjouteTabLettre(etude.lettrage2042, 2, s, "12", 0);
  AjouteTabTabLettre(etude.lettrage2042, 0, 1, p, "13", 0);
  AjouteTabTabLettre(etude.lettrage2042, 3, 0, s, "14", 0);
  AjouteTabLettre(etude.lettrage2042, 0, 999, "sans nom", 0);
  etude.Ajoute2042(s, "200");
  const std::vector<std::string> hote = Decrites(etude.lettrage2042);
  std::vector<const structListeLettres*> noeuds;
  for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
    noeuds.push_back(l);
  }

  linktest::Dossier d;
  const std::string fichier = d.Fichier("tables.qmx");
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
    if (cycle == 0) {
      std::vector<std::string> lettres;
      for (const std::string& ligne : linktest::Dump(suite::test::ReadWholeFile(fichier))) {
        const size_t at = ligne.find("/formulaire_principal/lettre ");
        if (at != std::string::npos) lettres.push_back(ligne.substr(at + 29));
      }
      EXPECT_EQ(lettres, (std::vector<std::string>{
                             "@code=SALAIRES_V \"100\"", "@code=DIVIDENDES \"7\"", "@code=PERP_V @type=[0] \"10\"",
                             "@code=PERP_V @type=[1] \"11\"", "@code=SALAIRES_V @type=[2] \"12\"",
                             "@code=PERP_V @type=[0][1] \"13\"", "@code=SALAIRES_V @type=[3][0] \"14\"",
                             "@code=SALAIRES_V \"200\""}));
    }
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, cycle == 1));
    EXPECT_EQ(Decrites(etude.lettrage2042), hote);
    std::vector<const structListeLettres*> apres;
    for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
      apres.push_back(l);
    }
    EXPECT_EQ(apres, noeuds);
  }
}

}  // namespace
