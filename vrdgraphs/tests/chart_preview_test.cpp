// A chart previewed by a host: the report component stores the figure, writes
// a one-document report naming the plug-in and runs the preview, in which the
// plug-in builds the page holding the figure's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "vrd/vrdteechart.h"
#include "vrdgraphs/page_graphique.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/assert.h"
#include "wyq/loader.h"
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
  VRDCHART::PreviewChart(nullptr, figure, "Graphique des revenus");
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(built);
  EXPECT_EQ(figure.use_count(), 1);
  const auto& updates = vrd::GlobalConfig::GetInstance().updates();
  EXPECT_EQ(std::count(updates.begin(), updates.end(), "vrd_config"), 1);
}

TEST_F(ChartPreviewTest, WithoutTheRegistryNothingIsPreviewed) {
  int previews = 0;
  vrdscreens::dialogs::SetPreviewScript([&](vrdscreens::dialogs::Preview&) { ++previews; });
  wyq::loader::HideLibraryForTests("ywnkeeper");
  EXPECT_ANY_THROW(VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "T"));
  EXPECT_EQ(previews, 0);
}

}  // namespace
