// Report lists and manual reports.
#include <gtest/gtest.h>

#include "assert_reports.h"
#include "recording_visitor.h"
#include "suite/log_capture.h"
#include "vrd_logger.h"
#include "vrd/assertion_error.h"
#include "vrd/rapport_manuel.h"
#include "wyq/assert.h"

namespace vrd::test {
namespace {

// An index out of range both stores a report in wyq::Assert and throws AssertionError, so the test
// checks the two: the thrown text, then the expression, level and named value kept in the report.
TEST(ListeRapport, IndexesTheReportsItHoldsAndRefusesOthers) {
  ListeRapport liste;
  EXPECT_EQ(liste.size(), 0u);
  EXPECT_EQ(liste.get_file(), "");
  EXPECT_EQ(liste.get_current_index(), 0u);
  // The reports are kept statically, outside the list; one left by earlier code would break the
  // count of exactly one checked below.
  wyq::Assert::ClearReports();
  try {
    liste[0];
    ADD_FAILURE() << "index 0 of an empty list";
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "Indice hors limite");
  }
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "index < size()");
  EXPECT_EQ(wyq::Assert::Reports()[0].level, 2);
  EXPECT_EQ(NamedValues(wyq::Assert::Reports()[0]), std::vector<std::string>{"index = 0"});

  for (const char* nom : {"Bilan", "Succession"}) {
    auto rapport = std::make_unique<Rapport>(nom);
    // push_back takes the pointer by reference and empties it: ownership passes to the list, and
    // the caller's variable is null afterwards.
    liste.push_back(rapport);
    EXPECT_EQ(rapport, nullptr);
  }
  // Reading through a const reference checks const access too. With two reports, index 1 is the
  // last valid one and 2, equal to the size, is already refused.
  const ListeRapport& lecture = liste;
  EXPECT_EQ(lecture.size(), 2u);
  EXPECT_EQ(lecture[1].get_name(), "Succession");
  EXPECT_THROW(lecture[2], AssertionError);
  // The report for index 0 was not cleared, so the new one is looked for at the back.
  EXPECT_EQ(NamedValues(wyq::Assert::Reports().back()), std::vector<std::string>{"index = 2"});

  liste.set_file("profils/bilan.prf");
  EXPECT_EQ(liste.get_file(), "profils/bilan.prf");
  liste.set_current_index(9);  // nothing compares it with the size
  EXPECT_EQ(liste.get_current_index(), 9u);
}

// Walk flattens the report into one text per element. The three numbers after the module are the
// document number, the title setting and the print setting: "Détail" gives 7, then 2 for cache,
// then 0 for toujours.
TEST(RapportManuel, EachDocumentGetsAChapterOfItsOwnWithMappedSettings) {
  RapportManuel manuel("Graphique");
  EXPECT_TRUE(manuel.add_document("Répartition", "vrdgraphs.dll", 0, RapportManuel::integre, RapportManuel::toujours));
  EXPECT_TRUE(manuel.add_document("Évolution", "vrdgraphs.dll", 1, RapportManuel::isole, RapportManuel::conditionel));
  EXPECT_TRUE(manuel.add_document("Détail", "autre.dll", 7, RapportManuel::cache, RapportManuel::toujours));
  ASSERT_EQ(manuel.get_rapports().size(), 1u);
  EXPECT_EQ(Walk(manuel.rapports()[0]),
            (std::vector<std::string>{"rapport Graphique", "chapitre Répartition",
                                      "document Répartition vrdgraphs.dll 0 0 0", "chapitre Évolution",
                                      "document Évolution vrdgraphs.dll 1 1 1", "chapitre Détail",
                                      "document Détail autre.dll 7 2 0"}));
  EXPECT_EQ(manuel.get_rapports().get_file(), "");  // a manual edition
}

TEST(RapportManuel, RefusedDocumentsAddNothingAndSayWhy) {
  struct Case {
    const char* what;
    const char* titre;
    const char* dll;
    int32_t model;
    int32_t impression;
    std::vector<std::string> errors;
  };
  // Errors are listed in the order logged: the mapping function names the bad value first, then
  // add_document reports the refusal. In the case with model 5 and print condition 2 only the 2 is
  // reported, as the print condition is mapped first and its failure ends the call.
  const Case cases[] = {
      {"empty title", "", "m.dll", 0, 0,
       {"RapportManuel::add_document : Le titre d'un document doit être définit."}},
      {"empty module", "T", "", 0, 0,
       {"RapportManuel::add_document : Le nom de la dll d'un document doit être définit."}},
      {"title model 5", "T", "m.dll", 5, 0,
       {"titre_facade_to_doc : Element inconnu : 5", "RapportManuel::add_document : Element inconnu"}},
      {"print condition mapped first", "T", "m.dll", 5, 2,
       {"type_facade_to_doc : Element inconnu : 2", "RapportManuel::add_document : Element inconnu"}},
      {"print condition -1", "T", "m.dll", 0, -1,
       {"type_facade_to_doc : Element inconnu : -1", "RapportManuel::add_document : Element inconnu"}},
  };
  for (const Case& c : cases) {
    // A new report and a new capture for each case, so that neither elements nor log lines of one
    // case reach the next.
    RapportManuel manuel("Graphique");
    suite::test::LogCapture cap;
    // The casts let values without an enumerator, such as 5 or -1, reach the mapping.
    EXPECT_FALSE(manuel.add_document(c.titre, c.dll, 0, static_cast<RapportManuel::model_titre>(c.model),
                                     static_cast<RapportManuel::type_impression>(c.impression)))
        << c.what;
    std::vector<std::string> errors;
    for (const auto& line : cap.Lines(kLogger, "ERROR")) {
      errors.push_back(line.text);
      EXPECT_EQ(line.file, "src/vrd/rapport_manuel") << c.what << ": " << line.text;
    }
    EXPECT_EQ(errors, c.errors) << c.what;
    // The report must stay bare: a chapter added before the refusal would show here as a second
    // entry.
    EXPECT_EQ(Walk(manuel.rapports()[0]), std::vector<std::string>{"rapport Graphique"}) << c.what;
  }
}

}  // namespace
}  // namespace vrd::test
