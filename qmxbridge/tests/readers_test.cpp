// Readers of evaluations and models; the compartment writer.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "QMX_mapping/Cvaleur_stock_type.h"
#include "QMX_mapping/Cvaleur_stocksType.h"
#include "test_qmx.h"
#include "wyqmisc/wyqmisc.h"

using qmxtest::Adaptateur;

namespace {

// Wraps the fragment in one study holding one flow and returns that flow's evaluation node, so a
// test writes only the children it cares about. The indexes 0 hold because the wrapper has exactly
// one etude and one flux.
QMX_mapping::Cevaluation_type evaluation(const std::string& inner) {
  return qmxtest::Lire("<qmx><etudes><etude id=\"E\"><fluxs><flux id=\"F\"><evaluation>" + inner +
                       "</evaluation></flux></fluxs></etude></etudes></qmx>")
      .Getetudes().GetetudeAt(0).Getfluxs().GetfluxAt(0).Getevaluation();
}

// The same six variables go through three calls without being reset, so the order of the calls
// matters: what the second call reads is what the third must leave alone.
TEST(GetEvaluation, ReadsOnlyWhatIsThere) {
  Adaptateur manager("");
  // No fragment below contains -1, so a variable still at -1 was not written by the call.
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

  // The six values all differ, so two outputs swapped inside GetEvaluation would show. The
  // indexation rate sits inside montant, while the other two rates have elements of their own.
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
  // Here montant exists but has no valeur attribute. An output reset to zero or to -1 for such a
  // member would lose the 10, 0.02 or 0.015 left by the previous call.
  manager.GetEvaluation(creuse, montant, valeur, indexation, precompte, moisPrecompte, moisDiffere);
  EXPECT_DOUBLE_EQ(montant, 10.0);
  EXPECT_DOUBLE_EQ(valeur, 0.02);
  EXPECT_DOUBLE_EQ(indexation, 0.015);
}

// Amounts at their limits are read as written; a member present without a
// value (an empty element or attribute) reads nothing, like an absent one.
TEST(GetEvaluation, LimitsAndEmptyValues) {
  // Only three of the six outputs vary between cases; the loop expects the other three to stay at
  // -1 throughout.
  struct Case {
    const char* inner;
    double montant;
    double taux;
    int32_t mois;
  };
  const double k = -1;  // the caller's values, kept
  // The limits each catch a different loss: 6000000000 does not fit in 32 bits, 12345678.004999
  // would become 12345678.00 if reading rounded to two decimals, and 2147483647 is the largest
  // int32_t. A written 0 must come back as 0, which sets it apart from an empty value, where the
  // caller's -1 stays.
  const Case cases[] = {
      {"<montant valeur=\"6000000000.00\"/>", 6000000000.0, k, -1},
      {"<montant valeur=\"-99999999999999.99\"/>", -99999999999999.99, k, -1},
      {"<montant valeur=\"12345678.004999\"/>", 12345678.004999, k, -1},
      {"<montant valeur=\"100000000000000000000.00\"/>", 1e20, k, -1},
      {"<montant valeur=\"0.01\"/>", 0.01, k, -1},
      {"<montant valeur=\"0\"/>", 0.0, k, -1},
      {"<taux_valeur><taux>0.00000000001</taux></taux_valeur>", k, 1e-11, -1},
      {"<nb_mois_precompte>2147483647</nb_mois_precompte>", k, k, 2147483647},
      {"<nb_mois_precompte>0</nb_mois_precompte>", k, k, 0},
      {"<montant valeur=\"\"><indexation><taux></taux></indexation></montant>", k, k, -1},
      {"<taux_valeur><taux/></taux_valeur><nb_mois_precompte/><nb_mois_differe_frais_vp/>", k, k, -1},
  };
  Adaptateur manager("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    // Declared inside the loop so that a value read by one case cannot pass for the result of the
    // next.
    double montant = -1, valeur = -1, indexation = -1, precompte = -1;
    int32_t moisPrecompte = -1, moisDiffere = -1;
    QMX_mapping::Cevaluation_type e = evaluation(c.inner);
    manager.GetEvaluation(e, montant, valeur, indexation, precompte, moisPrecompte, moisDiffere);
    // Exact equality, not EXPECT_DOUBLE_EQ with its few units of tolerance: the text must give the
    // very double that the same literal gives in C++.
    EXPECT_EQ(montant, c.montant);
    EXPECT_EQ(valeur, c.taux);
    EXPECT_EQ(moisPrecompte, c.mois);
    EXPECT_EQ(indexation, -1);
    EXPECT_EQ(precompte, -1);
    EXPECT_EQ(moisDiffere, -1);
  }
}

// A code comes back only from the model element of the right kind. An empty modeles (S2), no
// modeles at all (S3, F3) and a model of another kind (F2, whose modele_ir has code X) each give
// an empty string.
TEST(Modeles, FlowAndStockCodes) {
  Adaptateur manager("");
  QMX_mapping::Cetude_type etude = qmxtest::Lire(
      "<qmx><etudes><etude id=\"E\">"
      "<stocks><stock id=\"S1\"><modeles><modele_financier code=\"ACTIONS\"/></modeles></stock>"
      "<stock id=\"S2\"><modeles/></stock><stock id=\"S3\"/></stocks>"
      "<fluxs><flux id=\"F1\"><modeles><modele_flux code=\"REVEX\"/></modeles></flux>"
      "<flux id=\"F2\"><modeles><modele_ir code=\"X\"/></modeles></flux><flux id=\"F3\"/></fluxs>"
      "</etude></etudes></qmx>").Getetudes().GetetudeAt(0);
  // Expected codes in document order: entry i belongs to the stock and the flow at index i.
  const char* stocks[] = {"ACTIONS", "", ""};
  const char* fluxs[] = {"REVEX", "", ""};
  for (int i = 0; i < 3; ++i) {
    QMX_mapping::Cstock_type stock = etude.Getstocks().GetstockAt(i);
    QMX_mapping::Cflux_type flux = etude.Getfluxs().GetfluxAt(i);
    EXPECT_EQ(manager.getModeleFinancier(stock), stocks[i]) << i;
    EXPECT_EQ(manager.getModeleFlux(flux), fluxs[i]) << i;
  }
}

// The compartiments element is present but empty, so compartimentsDe finds a node to add to and
// the count starts at 0.
const std::string kCompartiments =
    "<qmx version=\"2.4\"><services><service id=\"S1\"/></services><etudes><etude id=\"E\"><stocks><stock id=\"S\">"
    "<valeur_stocks><valeur_stock><compartiments/></valeur_stock></valeur_stocks></stock></stocks></etude></etudes></qmx>";

// Serves both directions: the writing run adds to this node of its input document, and the reading
// run finds the same path in the saved text.
QMX_mapping::CcompartimentsType compartimentsDe(QMX_mapping::Cqmx_type& root) {
  return root.Getetudes().GetetudeAt(0).Getstocks().GetstockAt(0).Getvaleur_stocks().Getvaleur_stockAt(0).Getcompartiments();
}

// Gives -1 when the value has no numeric interface. No amount written below rounds to 1 or -1, so
// that result cannot be mistaken for a correct one.
double montantDe(const QMX_mapping::Cmontant_type& value) {
  const altova::CSchemaTypeNumber* number = value.GetNumberInterface();
  return number != nullptr ? number->ToDouble() : -1;
}

// Compartments written by a run, at the limits of their amounts, and read
// back from the saved text by another run: each amount is the one given,
// rounded to two decimals, and nothing else moves.
TEST(AddCompartiment, AmountsRoundedToTwoDecimalsReadBack) {
  struct Case {
    double montant;
    const char* texte;
  };
  // Halves move away from zero: 10.005 gives 10.01 and -12345678.005 gives -12345678.01, while
  // 12345678.004999 falls short of the half and gives 12345678.00. A negative amount that rounds
  // to zero loses its sign, so -0.004 gives 0.00. Large amounts keep all their digits, with no
  // exponent: 1e20 is written in full.
  const Case cases[] = {
      {10.005, "10.01"},
      {3.333, "3.33"},
      {-2.5, "-2.50"},
      {0.0, "0.00"},
      {-0.0, "0.00"},
      {-0.004, "0.00"},
      {1e-300, "0.00"},
      {0.005, "0.01"},
      {-12345678.005, "-12345678.01"},
      {12345678.004999, "12345678.00"},
      {6000000000.0, "6000000000.00"},
      {-6000000000.0, "-6000000000.00"},
      {600000000000.0, "600000000000.00"},
      {1e13, "10000000000000.00"},
      {9999999999999.99, "9999999999999.99"},
      {1e15, "1000000000000000.00"},
      {1e20, "100000000000000000000.00"},
  };
  Adaptateur writer(kCompartiments, [&](Adaptateur& self, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
    QMX_mapping::CcompartimentsType compartiments = compartimentsDe(in);
    // The opposite amount goes in as the premium total, so each magnitude is written with both
    // signs. The shared code also shows that compartments with equal codes stay separate entries.
    for (const Case& c : cases) self.AddCompartiment(compartiments, "757B", c.montant, -c.montant);
  });
  const std::string text = writer.Execute();
  // An empty status code means the writing run reported no error; without this stop the reader
  // would be given a failed response as its request.
  ASSERT_EQ(qmxtest::StatutDe(text).code, "");

  Adaptateur reader(text, [&](Adaptateur&, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
    QMX_mapping::CcompartimentsType compartiments = compartimentsDe(in);
    // The loop indexes cases by compartment, so the counts must match first. A fatal assertion
    // here leaves only the lambda, not the test.
    ASSERT_EQ(compartiments.GetcompartimentCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < compartiments.GetcompartimentCount(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.texte);
      QMX_mapping::CcompartimentType compartiment = compartiments.GetcompartimentAt(i);
      EXPECT_EQ(std::string(compartiment.Getcode()), "757B");
      // The text is compared as well as the number because 0.0 == -0.0: only the string would show
      // a "-0.00".
      EXPECT_EQ(std::string(compartiment.Getmontant()), c.texte);
      EXPECT_EQ(montantDe(compartiment.Getmontant()), KLB::Arrondi(c.montant, 2));
      EXPECT_EQ(montantDe(compartiment.Getcumul_primes()), KLB::Arrondi(-c.montant, 2));
    }
  });
  reader.Execute();
  // The checks above live in the lambda, so the test would pass without checking anything if the
  // Mapping were not called.
  EXPECT_EQ(reader.appels, 1);
}

// An amount that is no number cannot be written as a decimal: the run
// reports it, and the compartment is not added.
TEST(AddCompartiment, AnAmountThatIsNoNumberIsReported) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double montant;
    double cumulPrimes;
  } cases[] = {{inf, 0}, {-inf, 0}, {0, std::nan("")}};
  // The last case has a valid amount and a NaN premium total, so a failure on the second value
  // must leave no half-filled compartment either.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.montant);
    // Starts at -1 so that the 0 expected below also proves that AddCompartiment threw and the
    // handler ran.
    int ajoutes = -1;
    Adaptateur adapter(kCompartiments, [&](Adaptateur& self, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
      QMX_mapping::CcompartimentsType compartiments = compartimentsDe(in);
      try {
        self.AddCompartiment(compartiments, "EXO", c.montant, c.cumulPrimes);
      } catch (...) {
        ajoutes = compartiments.GetcompartimentCount();
        // Rethrown so that Execute meets the exception and turns it into the status checked below;
        // the count had to be taken first, while the input document was at hand.
        throw;
      }
    });
    const qmxtest::Statut statut = qmxtest::StatutDe(adapter.Execute());
    EXPECT_EQ(ajoutes, 0);
    EXPECT_EQ(statut.code, "ERR");
    EXPECT_EQ(statut.messages,
              (std::vector<qmxtest::Message>{{"ERR", "Problème sur le parsing du flux xml : Out of range!"}}));
  }
}

}  // namespace
