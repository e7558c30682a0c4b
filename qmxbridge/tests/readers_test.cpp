// Readers of evaluations and models; the compartment writer.
#include <gtest/gtest.h>

#include "test_qmx.h"

using qmxtest::Adaptateur;

namespace {

TEST(GetEvaluation, ReadsOnlyWhatIsThere) {
  Adaptateur manager("");
  auto evaluation = [](const std::string& inner) {
    return qmxtest::Lire("<qmx><etudes><etude id=\"E\"><fluxs><flux id=\"F\"><evaluation>" + inner +
                         "</evaluation></flux></fluxs></etude></etudes></qmx>")
        .Getetudes().GetetudeAt(0).Getfluxs().GetfluxAt(0).Getevaluation();
  };
  double montant = -1, valeur = -1, indexation = -1, precompte = -1;
  int32_t moisPrecompte = -1, moisDiffere = -1;
  QMX_mapping::Cevaluation_type seul = evaluation("<montant valeur=\"1234.5\"/>");
  manager.GetEvaluation(seul, montant, valeur, indexation, precompte, moisPrecompte, moisDiffere);
  EXPECT_DOUBLE_EQ(montant, 1234.5);
  EXPECT_EQ(valeur, -1);
  EXPECT_EQ(indexation, -1);
  EXPECT_EQ(precompte, -1);
  EXPECT_EQ(moisPrecompte, -1);
  EXPECT_EQ(moisDiffere, -1);

  QMX_mapping::Cevaluation_type complete = evaluation(
      "<taux_valeur><taux>0.02</taux></taux_valeur>"
      "<montant valeur=\"10\"><indexation><taux>0.015</taux></indexation></montant>"
      "<taux_precompte_valeur><taux>0.1</taux></taux_precompte_valeur>"
      "<nb_mois_precompte>6</nb_mois_precompte><nb_mois_differe_frais_vp>3</nb_mois_differe_frais_vp>");
  manager.GetEvaluation(complete, montant, valeur, indexation, precompte, moisPrecompte, moisDiffere);
  EXPECT_DOUBLE_EQ(montant, 10.0);
  EXPECT_DOUBLE_EQ(valeur, 0.02);
  EXPECT_DOUBLE_EQ(indexation, 0.015);
  EXPECT_DOUBLE_EQ(precompte, 0.1);
  EXPECT_EQ(moisPrecompte, 6);
  EXPECT_EQ(moisDiffere, 3);

  // Members present without their value read nothing either.
  QMX_mapping::Cevaluation_type creuse = evaluation("<taux_valeur/><montant><indexation/></montant>");
  manager.GetEvaluation(creuse, montant, valeur, indexation, precompte, moisPrecompte, moisDiffere);
  EXPECT_DOUBLE_EQ(montant, 10.0);
  EXPECT_DOUBLE_EQ(valeur, 0.02);
  EXPECT_DOUBLE_EQ(indexation, 0.015);
}

TEST(Modeles, FlowAndStockCodes) {
  Adaptateur manager("");
  QMX_mapping::Cetude_type etude = qmxtest::Lire(
      "<qmx><etudes><etude id=\"E\">"
      "<stocks><stock id=\"S1\"><modeles><modele_financier code=\"ACTIONS\"/></modeles></stock>"
      "<stock id=\"S2\"><modeles/></stock><stock id=\"S3\"/></stocks>"
      "<fluxs><flux id=\"F1\"><modeles><modele_flux code=\"REVEX\"/></modeles></flux>"
      "<flux id=\"F2\"><modeles><modele_ir code=\"X\"/></modeles></flux><flux id=\"F3\"/></fluxs>"
      "</etude></etudes></qmx>").Getetudes().GetetudeAt(0);
  const char* stocks[] = {"ACTIONS", "", ""};
  const char* fluxs[] = {"REVEX", "", ""};
  for (int i = 0; i < 3; ++i) {
    QMX_mapping::Cstock_type stock = etude.Getstocks().GetstockAt(i);
    QMX_mapping::Cflux_type flux = etude.Getfluxs().GetfluxAt(i);
    EXPECT_EQ(manager.getModeleFinancier(stock), stocks[i]) << i;
    EXPECT_EQ(manager.getModeleFlux(flux), fluxs[i]) << i;
  }
}

TEST(AddCompartiment, AmountsRoundedToTwoDecimals) {
  Adaptateur manager("");
  QMX_mapping::CcompartimentsType compartiments;
  manager.AddCompartiment(compartiments, "757B", 10.005, 3.333);
  manager.AddCompartiment(compartiments, "EXO", -2.5, 0);
  ASSERT_EQ(compartiments.GetcompartimentCount(), 2);
  QMX_mapping::CcompartimentType first = compartiments.GetcompartimentAt(0);
  EXPECT_EQ(std::string(first.Getcode()), "757B");
  EXPECT_EQ(std::string(first.Getcumul_primes()), "3.33");
  EXPECT_EQ(std::string(first.Getmontant()), "10.01");
  EXPECT_EQ(std::string(compartiments.GetcompartimentAt(1).Getmontant()), "-2.50");
}

}  // namespace
