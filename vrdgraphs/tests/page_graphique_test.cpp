// The chart page built by the plug-in, loaded by name as the report engine
// does, from the figure whose address the registry holds as "FigurePtr".
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vrdgraphs/page_graphique.h"
#include "wyq/assert.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"
#include "wyqchart/figure.h"
#include "ywnkeeper/data_registry.h"

namespace {

// A figure that answers a fixed picture and remembers what it was asked.
class FigureTest : public WYQCHART::TFigure {
 public:
  // `picture` is what each request answers; 0 stands for a figure that has nothing to draw, and
  // BuildChartDocument then adds no picture.
  explicit FigureTest(intptr_t picture) : _picture(picture) {}
  intptr_t GetImageChart(double width, int32_t width_unit, double height, int32_t height_unit,
                         int32_t page_value) const override {
    // The integers are widened to double so that one vector holds all five arguments and a test
    // compares them at once. Each call overwrites the last, and a vector still empty means the
    // figure was never asked.
    asked = {width, static_cast<double>(width_unit), height, static_cast<double>(height_unit),
             static_cast<double>(page_value)};
    return _picture;
  }
  // Mutable because GetImageChart is const and still has to record its arguments.
  mutable std::vector<double> asked;

 private:
  intptr_t _picture;
};

// Gives each test a registry of its own and the plug-in's entry point. The plug-in reaches that
// same registry by itself, through ywnkeeper's GetYwnstore, so what StoreFigure writes is what the
// page build reads.
class ChartPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateYwnstore());
    ASSERT_TRUE(GetYwnstore(&reg));
    wyq::Assert::ClearReports();
    wyq::loader::Handle plugin = wyq::loader::Load("vrdgraphs.dll");
    ASSERT_NE(plugin, nullptr);
    // The symbol comes back untyped: this signature has to follow the declaration of EventDocInit
    // by hand, as the compiler cannot compare them.
    event_doc_init = reinterpret_cast<TZelDocInfos* (*)(TZelParam*)>(wyq::loader::Symbol(plugin, "EventDocInit"));
    ASSERT_NE(event_doc_init, nullptr);
    param.chart_page = 1;
    param.titre_document = "Répartition du patrimoine";
  }
  void TearDown() override {
    // Hiding outlasts the test that asked for it; left in place, it would make the next page build
    // miss its registry.
    wyq::loader::ClearHiddenForTests();
    DestroyYwnstore();
  }
  // As the report component stores it: an older "FigurePtr" is removed first.
  void StoreFigure(const void* figure) {
    int32_t edition = -1;
    // SetUp makes no "Edition", so the first call in a test creates it and a later one opens it;
    // either way `edition` holds the handle closed below.
    if (reg->OpenDomain(DN_SETUP_HANDLE, "Edition", &edition) != YWN_OK)
      reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
    if (reg->ExistKey(edition, "FigurePtr") == YWN_OK) reg->RemoveKey(edition, "FigurePtr");
    // The registry keeps only the address, so the figure must outlive the Build that follows. A
    // failed ASSERT here leaves this helper only, not the calling test.
    ASSERT_EQ(reg->SetDataPointer(edition, "FigurePtr", const_cast<void*>(figure)), YWN_OK);
    reg->CloseDomain(edition);
  }
  // Builds the page through what EventDocInit answered.
  std::unique_ptr<IDocumentRTF> Build() {
    std::unique_ptr<TZelDocInfos> infos(event_doc_init(&param));
    // EXPECT and an explicit return, since ASSERT_* cannot be used in a function that returns a
    // value.
    EXPECT_NE(infos, nullptr);
    if (!infos) return nullptr;
    EXPECT_TRUE(infos->ModuleDocument);
    EXPECT_EQ(infos->Param, &param);
    EXPECT_EQ(infos->Status(&param, infos.get()), 1);
    // Build fills this raw pointer by reference, and it does so before looking for the figure.
    // When that search throws, a document already exists: it is deleted here and the exception
    // passed on for the test to see.
    IDocumentRTF* document = nullptr;
    std::unique_ptr<IDocumentRTF> owner;
    try {
      infos->Build(&param, document, infos.get());
    } catch (...) {
      delete document;
      throw;
    }
    owner.reset(document);
    return owner;
  }

  IDataRegistry* reg = nullptr;
  TZelDocInfos* (*event_doc_init)(TZelParam*) = nullptr;
  TZelParam param;
};

TEST_F(ChartPageTest, OnlyAChartPageRequestMakesAnything) {
  // The two neighbours of 1, the one kind EventDocInit answers.
  for (int32_t kind : {0, 2}) {
    param.chart_page = kind;
    EXPECT_EQ(event_doc_init(&param), nullptr) << kind;
  }
}

TEST_F(ChartPageTest, PageHoldsTheTitleThreeEmptyLinesAndTheStoredFiguresPicture) {
  FigureTest first(0x1234), second(0x5678);
  StoreFigure(&first);
  // This second call finds "FigurePtr" present and goes through the removal in StoreFigure.
  StoreFigure(&second);  // a later preview replaces the figure
  auto document = Build();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pages().size(), 1u);
  const IPageRTF& page = *document->pages()[0];
  // Two texts, not four: the three empty lines are added as one text of three line feeds.
  ASSERT_EQ(page.texts.size(), 2u);
  EXPECT_EQ(page.texts[0].text, "Répartition du patrimoine");
  EXPECT_EQ(page.texts[1].text, "\n\n\n");
  EXPECT_EQ(page.texts[1].style, "Corps de Texte");
  ASSERT_EQ(page.pictures.size(), 1u);
  EXPECT_EQ(page.pictures[0].picture, 0x5678);
  EXPECT_EQ(page.pictures[0].placement, 3);
  EXPECT_TRUE(first.asked.empty());
  // The first four numbers are the constants BuildChartDocument passes; 1900 is the document's
  // PageValue for this page.
  EXPECT_EQ(second.asked, (std::vector<double>{100, 7, 14, 3, 1900}));
}

TEST_F(ChartPageTest, FigureWithoutPictureOrNoFigureGivesTheTitleOnly) {
  FigureTest blank(0);
  // Two ways to the same page: the blank figure is asked and answers 0, while a stored null is
  // read back successfully and ends the build before any request. The casts give both items one
  // type, which the braced list needs.
  for (const void* figure : {static_cast<const void*>(&blank), static_cast<const void*>(nullptr)}) {
    StoreFigure(figure);
    auto document = Build();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->pages()[0]->texts.size(), 2u);
    EXPECT_TRUE(document->pages()[0]->pictures.empty());
  }
}

TEST_F(ChartPageTest, MissingRegistryEditionOrFigureFailsThePageWithItsAssertion) {
  // Each row breaks one step of the plug-in's search, in the order it takes them: library, entry
  // point, "Edition", "FigurePtr". The first two give the same report because LoadYwnstore leaves
  // the registry null in both cases.
  const struct {
    const char* hide;         // library hidden, or null
    const char* hide_symbol;  // its entry point hidden, or null
    bool edition;
    const char* expression;
    std::string value;  // the one value named, as "name = value"
    const char* message;
  } cases[] = {
      {"ywnkeeper", nullptr, true, "ywnstore", "ywnstore = Null", "DataRegistry is untraceable"},
      {nullptr, "GetYwnstore", true, "ywnstore", "ywnstore = Null", "DataRegistry is untraceable"},
      {nullptr, nullptr, false, "result == 0L", "result = " + std::to_string(YWN_KEY_MISSING),
       "Erreur lors de l'ouverture du domaine \"Edition\"."},
      {nullptr, nullptr, true, "result == 0L", "result = " + std::to_string(YWN_KEY_MISSING),
       "Erreur lors de la récupération du pointeur des données FigurePtr."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    wyq::Assert::ClearReports();
    wyq::loader::ClearHiddenForTests();
    // Rows share one registry, so "Edition" left by the row before must go. On the first row there
    // is none to remove, and the result is not looked at.
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition");
    if (c.edition) {
      int32_t edition = -1;
      reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
      reg->CloseDomain(edition);
    }
    if (c.hide) wyq::loader::HideLibraryForTests(c.hide);
    if (c.hide_symbol) wyq::loader::HideSymbolForTests(c.hide_symbol);
    // EventDocInit still answers in every row, as it never touches the registry; the exception
    // comes from the page build.
    EXPECT_THROW(Build(), std::runtime_error);
    ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
    const wyq::AssertReport& report = wyq::Assert::Reports()[0];
    EXPECT_EQ(report.expression, c.expression);
    EXPECT_EQ(report.severity, "error");
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.level, 1);
    ASSERT_EQ(report.values.size(), 1u);
    EXPECT_EQ(report.values[0].name + " = " + report.values[0].value, c.value);
  }
}

TEST_F(ChartPageTest, EngineLoadsThePluginByModuleNameAndTheChartGetsItsPage) {
  FigureTest figure(0x77);
  StoreFigure(&figure);
  TDocumentPrn document("Répartition du patrimoine", 0);
  document.SetModule("vrdgraphs.dll", 1);
  // Left unfilled, unlike the fixture's `param`: the request kind and the title must come from the
  // document through CreeLesPages.
  TZelParam engine;
  document.CreeLesPages(engine, false);
  ASSERT_EQ(document.GetNombrePages(false), 1);
  const auto* page = dynamic_cast<const TPagePrn*>(document.GetFirstChild());
  ASSERT_NE(page, nullptr);
  // Here the three line feeds count as three empty paragraphs after the title, so four entries in
  // all.
  EXPECT_EQ(page->ParagraphesExport(), (std::vector<std::string>{"Répartition du patrimoine", "", "", ""}));
  ASSERT_EQ(page->GetContent().images.size(), 1u);
  EXPECT_EQ(page->GetContent().images[0].image, 0x77);
  ASSERT_NE(document.GetDocInfos(), nullptr);
  EXPECT_TRUE(document.GetDocInfos()->ModuleDocument);

  TDocumentPrn autre("Autre", 0);  // another number of the module is no chart page
  autre.SetModule("vrdgraphs.dll", 2);
  // The same `engine` serves again, so the kind 1 of the first document must not carry over to
  // this one.
  autre.CreeLesPages(engine, false);
  EXPECT_EQ(autre.GetNombrePages(false), 0);
  EXPECT_EQ(autre.GetDocInfos(), nullptr);
}

}  // namespace
