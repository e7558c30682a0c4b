// The report model: checks on construction, ownership, and the order in
// which a visitor sees a report.
#include <gtest/gtest.h>

#include <boost/ptr_container/exception.hpp>
#include <functional>

#include "assert_reports.h"
#include "recording_visitor.h"
#include "suite/log_capture.h"
#include "vrd/assertion_error.h"
#include "vrd/document_dll.h"
#include "vrd/rapport.h"
#include "wyq/assert.h"

namespace vrd::test {
namespace {

// The title and index vary; the module, title model and print condition are fixed. A document
// built with the default index is therefore recorded as "document Immobilier vrdgraphs.dll 1 0 0".
// The return type is the base pointer, which is also what the chapter's push_back is handed below.
std::unique_ptr<Document> Doc(const std::string& titre, int32_t index = 1) {
  return std::make_unique<DocumentDll>(titre, "vrdgraphs.dll", index, true, Document::integre, Document::toujours);
}

std::unique_ptr<Chapitre> Chap(const std::string& titre, std::vector<std::string> documents) {
  auto chapitre = std::make_unique<Chapitre>(titre, true);
  for (const std::string& d : documents) {
    // Needs a named variable made anew on each turn, because push_back takes the pointer over and
    // leaves the variable null.
    auto document = Doc(d);
    chapitre->push_back(document);
  }
  return chapitre;
}

// Each case builds a report from a table of chapter titles and document titles, walks it, and
// compares the whole recorded sequence. A chapter without documents must still be seen, in its own
// place.
TEST(ReportModel, VisitorSeesEachChapterBeforeItsDocumentsInInsertionOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::string>>> chapitres;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"no chapter", {}, {"rapport Bilan"}},
      {"empty chapter", {{"Vide", {}}, {"Actif", {"Immobilier"}}},
       {"rapport Bilan", "chapitre Vide", "chapitre Actif", "document Immobilier vrdgraphs.dll 1 0 0"}},
      {"two by two",
       {{"Actif", {"Immobilier", "Financier"}}, {"Passif", {"Emprunts", "Dettes"}}},
       {"rapport Bilan", "chapitre Actif", "document Immobilier vrdgraphs.dll 1 0 0",
        "document Financier vrdgraphs.dll 1 0 0", "chapitre Passif", "document Emprunts vrdgraphs.dll 1 0 0",
        "document Dettes vrdgraphs.dll 1 0 0"}},
  };
  for (const Case& c : cases) {
    Rapport rapport("Bilan");
    for (const auto& [titre, documents] : c.chapitres) {
      auto chapitre = Chap(titre, documents);
      rapport.push_back(chapitre);
    }
    // Comparing whole vectors catches a missing, extra or misplaced element alike; c.what names
    // the case, since all of them share this line.
    EXPECT_EQ(Walk(rapport), c.seen) << c.what;
  }
}

TEST(ReportModel, DocumentKeepsWhatItWasGiven) {
  // The arguments differ from those of Doc(), so a constructor that ignored one in favour of such
  // a default would show up. The negative index is accepted and kept with its sign.
  DocumentDll document("Synthèse", "vrdgraphs.dll", -7, false, Document::cache, Document::conditionel);
  EXPECT_EQ(document.get_titre(), "Synthèse");
  EXPECT_EQ(document.get_nom_dll(), "vrdgraphs.dll");
  EXPECT_EQ(document.get_index(), -7);
  EXPECT_FALSE(document.is_selected());
  EXPECT_EQ(document.get_model_titre(), Document::cache);
  EXPECT_EQ(document.get_type_impression(), Document::conditionel);
  document.set_selected(true);
  EXPECT_TRUE(document.is_selected());
}

// Each case makes one invalid object and follows the failure through three places: the exception
// thrown, the single assertion report, and the single line logged for it.
TEST(ReportModel, ConstructionChecksFailWithTheirAssertion) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* expression;
    int level;
    const char* message;  // also the exception's text, or the expression when empty
    // Written as NamedValues gives them, for example "model = 3"; empty when the check reports no
    // values. The log check below uses the first one only.
    std::vector<std::string> values;
  };
  // The casts let a case pass a number that is not an enumerator, such as 3 or -1 for the title
  // model, which the constructor's range check has to refuse.
  const auto model = [](int32_t v) { return static_cast<Document::model_titre>(v); };
  const auto impression = [](int32_t v) { return static_cast<Document::type_impression>(v); };
  const Case cases[] = {
      {"empty title", [] { Chapitre("", true); }, "_titre.size() > 0", 1, "", {}},
      {"model 3", [&] { DocumentDll("T", "m.dll", 0, true, model(3), Document::toujours); },
       "model >= Document::integre && model <= Document::cache", 1, "Model de titre inconnu.", {"model = 3"}},
      {"model -1", [&] { DocumentDll("T", "m.dll", 0, true, model(-1), Document::toujours); },
       "model >= Document::integre && model <= Document::cache", 1, "Model de titre inconnu.", {"model = -1"}},
      {"impression 2", [&] { DocumentDll("T", "m.dll", 0, true, Document::isole, impression(2)); },
       "impression >= Document::toujours && impression <= Document::conditionel", 1, "Type d'impression inconnu.",
       {"impression = 2"}},
      {"empty module", [] { DocumentDll("T", "", 0, true, Document::isole, Document::toujours); },
       "_nom_dll.size() > 0", 1, "", {}},
      {"empty report name", [] { Rapport(""); }, "_name.size() > 0", 1, "Un rapport doit avoir un nom.", {}},
  };
  for (const Case& c : cases) {
    // Reports outlive the case that made them, so they are cleared here for the count of one below
    // to hold. The log capture is likewise opened anew for each case, before the object is made.
    wyq::Assert::ClearReports();
    suite::test::LogCapture cap;
    try {
      c.make();
      // Marks the test as failed without leaving it, so a constructor that does not throw still
      // goes on to the report checks below.
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const AssertionError& e) {
      // An empty message makes the exception carry the expression instead: the empty title gives
      // "_titre.size() > 0", while model 3 gives "Model de titre inconnu."
      EXPECT_STREQ(e.what(), *c.message ? c.message : c.expression) << c.what;
    }
    // ASSERT rather than EXPECT, because element 0 is read next. A wrong count ends the whole
    // test, and the remaining cases do not run.
    ASSERT_EQ(wyq::Assert::Reports().size(), 1u) << c.what;
    const wyq::AssertReport& report = wyq::Assert::Reports()[0];
    EXPECT_EQ(report.expression, c.expression) << c.what;
    EXPECT_EQ(report.severity, "error") << c.what;
    EXPECT_EQ(report.message, c.message) << c.what;
    EXPECT_EQ(report.level, c.level) << c.what;
    EXPECT_EQ(NamedValues(report), c.values) << c.what;
    // The logged report names the values after the expression.
    const std::string named = c.values.empty() ? "" : " (" + c.values[0] + ")";
    const auto lines = cap.Lines("tessaly.assert", "ERROR");
    ASSERT_EQ(lines.size(), 1u) << c.what;
    // For model 3 the text looked for is "): model >= Document::integre && model <=
    // Document::cache (model = 3)". What comes before the closing parenthesis is left open.
    EXPECT_NE(lines[0].text.find("): " + std::string(c.expression) + named), std::string::npos) << lines[0].text;
    // ... and is written from the unit and line of the report.
    EXPECT_EQ(lines[0].file, report.unit) << c.what;
    EXPECT_EQ(lines[0].line, report.line) << c.what;
  }
}

TEST(ReportModel, SetNameRefusesAnEmptyNameAndKeepsTheOldOne) {
  Rapport rapport("Bilan");
  // The inner catch checks the text and then rethrows; without the rethrow EXPECT_THROW would see
  // no exception and fail.
  EXPECT_THROW(
      try { rapport.set_name(""); } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "Un rapport doit avoir un nom.");
        throw;
      },
      AssertionError);
  ASSERT_FALSE(wyq::Assert::Reports().empty());
  // Reads the last report and not a count, since this test does not clear earlier ones. The
  // expression and level 2 tell this check from the constructor's, which reports "_name.size() >
  // 0" at level 1.
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "name.size() > 0");
  EXPECT_EQ(wyq::Assert::Reports().back().level, 2);
  EXPECT_EQ(rapport.get_name(), "Bilan");
  rapport.set_name("Patrimoine");
  EXPECT_EQ(rapport.get_name(), "Patrimoine");
}

// Counts its destructions, to see that each element is destroyed exactly once.
int g_destroyed = 0;
// The count is a global because it has to be read after the objects are gone.
class CountedDocument : public DocumentDll {
 public:
  explicit CountedDocument(const std::string& titre)
      : DocumentDll(titre, "m.dll", 0, true, Document::integre, Document::toujours) {}
  ~CountedDocument() override { ++g_destroyed; }
};

TEST(ReportModel, ContainersTakeWhatTheyAreGivenAndDestroyItOnce) {
  // Reset here so that the counts also hold when the test is repeated in the same process.
  g_destroyed = 0;
  {
    Rapport rapport("Bilan");
    for (const char* titre : {"Actif", "Passif"}) {
      auto chapitre = std::make_unique<Chapitre>(titre, true);
      for (const char* d : {"un", "deux"}) {
        // Typed as the base class, so the count also shows that destruction through a Document
        // pointer reaches the derived destructor.
        std::unique_ptr<Document> document = std::make_unique<CountedDocument>(d);
        chapitre->push_back(document);
        EXPECT_EQ(document, nullptr);
      }
      rapport.push_back(chapitre);
      EXPECT_EQ(chapitre, nullptr);
    }
    // One report, two chapters and two documents in each: 1 + 2 + 4 = 7 lines.
    EXPECT_EQ(Walk(rapport).size(), 7u);
    // Neither handing the elements over nor walking them may destroy one.
    EXPECT_EQ(g_destroyed, 0);
  }
  // The report went out of scope with the inner block. A leaked document would leave the count
  // under 4, and one destroyed twice would push it over.
  EXPECT_EQ(g_destroyed, 4);
}

// Both containers refuse a null pointer by throwing. The walk at the end shows that neither kept a
// null element and that both still work after the refusal.
TEST(ReportModel, AppendingAnEmptyPointerFailsAndAppendsNothing) {
  Rapport rapport("Bilan");
  std::unique_ptr<Chapitre> aucun_chapitre;
  EXPECT_THROW(
      try { rapport.push_back(aucun_chapitre); } catch (const boost::bad_pointer& e) {
        EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
        throw;
      },
      boost::bad_pointer);
  auto chapitre = std::make_unique<Chapitre>("Actif", true);
  std::unique_ptr<Document> aucun_document;
  EXPECT_THROW(chapitre->push_back(aucun_document), boost::bad_pointer);
  // The same chapter that refused the null document is appended, so the walk covers both
  // containers at once.
  rapport.push_back(chapitre);
  EXPECT_EQ(Walk(rapport), (std::vector<std::string>{"rapport Bilan", "chapitre Actif"}));
}

}  // namespace
}  // namespace vrd::test
