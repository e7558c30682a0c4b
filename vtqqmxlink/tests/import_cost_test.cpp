// The work of an export and of an import grows with the study, no faster:
// the blocks of the link's code, of the letter lists and of the 2042
// dictionary run for a study of n letters and for one of 2n, counted
// (suite/work_count.h). The letters are the heaviest case for a placement
// that looks for each letter's place in the whole list: most of one number,
// a table of another, with empty letters among them.
#include <gtest/gtest.h>

#include "etude_test_support.h"
#include "mappingqmx/servicemixte.h"
#include "suite/work_count.h"
#include "suite/xml_work.h"

namespace {

using linktest::Etude;
using linktest::Numero;
using suite::test::WorkOf;

void Remplit(Etude& e, int n) {
  e.Identifie();
  e.Ajoute2042(Numero("DIVIDENDES"), "1");
  for (int i = 0; i < n; ++i) {
    const std::string texte = i % 5 == 0 ? "" : std::to_string(i);
    if (i % 4 == 3) {
      AjouteTabLettre(e.lettrage2042, i % 7, Numero("PERP_V"), texte.c_str(), 0);
    } else {
      e.Ajoute2042(Numero("SALAIRES_V"), texte.c_str());
    }
  }
}

TEST(ImportCost, ExportAndImportGrowLinearlyWithTheStudy) {
  linktest::Dossier d;
  const std::string fichier = d.Fichier("etude.qmx");
  {
    // The dictionary and the loggers are made at their first use, not counted.
    Etude e;
    Remplit(e, 10);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &e));
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &e, false));
  }
  uint64_t exporte[2] = {0, 0};
  uint64_t importe[2] = {0, 0};
  for (int fois = 0; fois < 2; ++fois) {
    const int n = 2000 << fois;
    Etude e;
    Remplit(e, n);
    const auto avant = linktest::Lettres(e.lettrage2042);
    bool ecrit = false;
    bool lu = false;
    exporte[fois] = WorkOf([&] { ecrit = LanceExportXMLFile(fichier.c_str(), &e); });
    importe[fois] = WorkOf([&] { lu = LanceMappingXMLFile(fichier.c_str(), &e, false); });
    ASSERT_TRUE(ecrit && lu) << n;
    EXPECT_EQ(linktest::Lettres(e.lettrage2042), avant) << n;
  }
  EXPECT_TRUE(suite::test::GrowsLinearly(exporte[0], exporte[1])) << exporte[0] << " then " << exporte[1];
  EXPECT_TRUE(suite::test::GrowsLinearly(importe[0], importe[1])) << importe[0] << " then " << importe[1];
}

}  // namespace
