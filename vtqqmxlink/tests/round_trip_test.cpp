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
