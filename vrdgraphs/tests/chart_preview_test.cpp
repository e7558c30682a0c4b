// A chart previewed by a host: the report component stores the figure, writes
// a one-document report naming the plug-in and runs the preview, in which the
// plug-in builds the page holding the figure's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "suite/log_capture.h"
#include "vrd/vrdteechart.h"
#include "vrdgraphs/page_graphique.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/assert.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"
#include "ywnkeeper/data_registry.h"

namespace {

class Figure : public WYQCHART::TFigure {
 public:
  intptr_t GetImageChart(double, int32_t, double, int32_t, int32_t) const override { return 0x77; }
};

class ChartPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateYwnstore());
    ASSERT_TRUE(GetYwnstore(&reg));
    vrd::GlobalConfig::GetInstance().reset();
    int32_t edition = -1;  // the host's registry holds the report component's key
    reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
    reg->CloseDomain(edition);
  }
  void TearDown() override {
    vrdscreens::dialogs::ResetScripts();
    wyq::loader::ClearHiddenForTests();
    vrd::GlobalConfig::GetInstance().reset();
    DestroyYwnstore();
  }
  std::string ItemText(int32_t list, const char* path) {
    char buffer[256] = {};
    reg->GetDataString(list, path, buffer);
    return buffer;
  }
  IDataRegistry* reg = nullptr;
};

TEST_F(ChartPreviewTest, PreviewShowsThePageThePluginBuildsFromTheStoredFigure) {
  auto figure = boost::shared_ptr<const WYQCHART::TFigure>(new Figure);
  int previews = 0;
  bool built = false;
  vrdscreens::dialogs::SetPreviewScript([&](vrdscreens::dialogs::Preview&) {
    ++previews;
    int32_t list = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &list), YWN_OK);
    int32_t items = 0;
    reg->GetNbItems(list, &items);
    EXPECT_EQ(items, 2);  // the head item and the one document
    ASSERT_EQ(reg->SetPosition(list, 1), YWN_OK);
    EXPECT_EQ(ItemText(list, "Chapitre/Titre"), "Graphique des revenus");
    EXPECT_EQ(ItemText(list, "Chapitre/Identifiant/NomDll"), "vrdgraphs.dll");
    int32_t numero = 0;
    reg->GetDataInteger(list, "Chapitre/Identifiant/Numero", &numero);
    EXPECT_EQ(numero, 1);
    reg->CloseDomain(list);

    // What the report engine does with that document: load the plug-in by
    // name and have it build the page.
    auto* init = reinterpret_cast<TZelDocInfos* (*)(TZelParam*)>(
        wyq::loader::Symbol(wyq::loader::Load("vrdgraphs.dll"), "EventDocInit"));
    ASSERT_NE(init, nullptr);
    TZelParam param;
    param.chart_page = 1;
    std::unique_ptr<TZelDocInfos> infos(init(&param));
    ASSERT_NE(infos, nullptr);
    IDocumentRTF* document = nullptr;
    infos->Build(&param, document, infos.get());
    std::unique_ptr<IDocumentRTF> owner(document);
    ASSERT_EQ(document->pages().size(), 1u);
    ASSERT_EQ(document->pages()[0]->pictures.size(), 1u);
    EXPECT_EQ(document->pages()[0]->pictures[0].picture, 0x77);
    built = true;
  });
  suite::test::LogCapture cap;
  VRDCHART::PreviewChart(nullptr, figure, "Graphique des revenus");
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(built);
  EXPECT_EQ(figure.use_count(), 1);
  // The session closed brought the configuration up to date, once.
  int updates = 0;
  for (const auto& line : cap.Lines("tessaly.vrd", "DEBUG"))
    updates += line.text == "Enter GlobalConfig::update : name = vrd_config";
  EXPECT_EQ(updates, 1);
}

TEST_F(ChartPreviewTest, WithoutTheRegistryNothingIsPreviewed) {
  int previews = 0;
  vrdscreens::dialogs::SetPreviewScript([&](vrdscreens::dialogs::Preview&) { ++previews; });
  wyq::loader::HideLibraryForTests("ywnkeeper");
  wyq::Assert::ClearReports();
  EXPECT_ANY_THROW(VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "T"));
  EXPECT_EQ(previews, 0);
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  const wyq::AssertReport& report = wyq::Assert::Reports()[0];
  EXPECT_EQ(report.expression, "ywn_store");
  EXPECT_EQ(report.severity, "error");
  EXPECT_EQ(report.level, 1);
  EXPECT_EQ(report.message, "DataRegistry is untraceable");
  ASSERT_EQ(report.values.size(), 1u);
  EXPECT_EQ(report.values[0].name, "ywn_store");
  EXPECT_EQ(report.values[0].value, "Null");
}

TEST_F(ChartPreviewTest, FigureThatCannotBeStoredIsWarnedAboutAndThePreviewRuns) {
  // Each warning as its message and its named values ("name=value", after a "|").
  const std::string kNotStored = "Impossible d'enregistrer le pointeur de données|entry_name=FigurePtr";
  const struct {
    const char* what;
    bool edition;          // the host's registry holds "Edition"
    bool figure_key_open;  // "Edition/FigurePtr" is a text the host holds open
    std::vector<std::string> warnings;
    int32_t closes_refused;  // "Edition" closed with the handle its failed open gave
  } cases[] = {
      {"no Edition key", false, false, {"Domaine introuvable|", kNotStored}, 1},
      {"FigurePtr held open",
       true,
       true,
       {kNotStored, "Impossible de retirer le pointeur de données|entry_name=FigurePtr"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition");
    int32_t held = -1;
    if (c.edition) {
      ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Edition/FigurePtr", "texte"), YWN_OK);
      if (c.figure_key_open) {
        ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/FigurePtr", &held), YWN_OK);
      }
    }
    int previews = 0;
    vrdscreens::dialogs::SetPreviewScript([&](vrdscreens::dialogs::Preview&) { ++previews; });
    wyq::Assert::ClearReports();
    suite::test::LogCapture cap;
    VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "T");
    EXPECT_EQ(previews, 1);
    int32_t closes_refused = 0;
    for (const auto& line : cap.Lines("tessaly.ywnstore", "DEBUG"))
      closes_refused += line.text.find("HANDLE N° -1  ==> CloseDomain") != std::string::npos;
    EXPECT_EQ(closes_refused, c.closes_refused);
    // (The page built in the preview then fails on what "FigurePtr" holds.)
    std::vector<std::string> warnings;
    for (const wyq::AssertReport& r : wyq::Assert::Reports()) {
      if (r.severity != "warn") continue;
      EXPECT_EQ(r.expression, "result == 0L");
      EXPECT_EQ(r.level, 1);
      std::string warning = r.message + "|";
      for (const auto& value : r.values) warning += value.name + "=" + value.value;
      warnings.push_back(warning);
    }
    EXPECT_EQ(warnings, c.warnings);
    if (held >= 0) reg->CloseDomain(held);
  }
}

}  // namespace
