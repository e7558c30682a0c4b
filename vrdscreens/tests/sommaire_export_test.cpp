// The table of contents around an RTF export of the print client window: the
// pages written carry the printed numbers of this file, the titles carry the
// numbers of their pages, and the table-of-contents element is made again
// once the file is written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"
#include "sommaire_helpers.h"
#include "vrdpagefmt/global_config.h"
#include "wyq/assert.h"

namespace {

using namespace sommaire_test;

class SommaireExport : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vrdsommaireXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    vrd::GlobalConfig::GetInstance().reset();
    vrd::GlobalConfig::GetInstance().dossier_rtf.set(dir_ + "/");
    vrd::GlobalConfig::GetInstance().extension_rtf.set("rtf");
    TDocumentProperties::getInstance().set_start_page_number(3);
    TocItemList::GetInstance().clear();
    wyq::Assert::ClearReports();
    root_ = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Dossier Dupont");
    client_.SetRoot(root_.get());
    client_.NomClient = "Dupont";
    client_.bExportRtf = true;
  }
  void TearDown() override {
    client_.SetRoot(nullptr);
    TDocumentProperties::getInstance().set_start_page_number(1);
    vrd::GlobalConfig::GetInstance().reset();
    std::filesystem::remove_all(dir_);
  }
  int64_t SommaireRecreations() const {
    const auto& events = vrdengine::Events();
    return std::count(events.begin(), events.end(), std::string("CreeLesPages Sommaire"));
  }

  std::string dir_;
  std::unique_ptr<TElementPrn> root_;
  TClientPrint client_{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
};

TEST_F(SommaireExport, ExportNumbersTheContentsAndMakesThemAgainAfterTheFile) {
  struct Case {
    bool interleaved;
    // Once before the pages are written when interleaved, once for the
    // file (from the list numbered for it), always once after.
    int64_t recreations;
  };
  for (const Case c : {Case{false, 2}, Case{true, 3}}) {
    TearDown();  // a fresh tree and folder for each case
    SetUp();
    vrd::GlobalConfig::GetInstance().pages_intercalaires = c.interleaved;
    auto* sommaire = AddDocument(root_.get(), "Sommaire", {false}, {});
    sommaire->SetSommaire(true);
    auto* chapitre = root_->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Fiscalité"));
    auto* bilan = AddDocument(chapitre, "Bilan", {true, true}, {{"Actif", 0}, {"Passif", 1}});
    auto* etude = AddDocument(root_.get(), "Etude", {true, false, true}, {{"Synthèse", 0}, {"Annexe", 2}});
    etude->SetEtatSelection(0);  // the direct export ticks the whole tree first
    vrdengine::Events().clear();

    client_.CmExportRtfDirect(true);

    EXPECT_TRUE(std::filesystem::exists(dir_ + "/Dupont.rtf")) << c.interleaved;
    EXPECT_EQ(PrintedNumbers(bilan), (std::vector<int32_t>{3, 4})) << c.interleaved;
    EXPECT_EQ(PrintedNumbers(etude), (std::vector<int32_t>{5, 0, 6})) << c.interleaved;
    EXPECT_EQ(TocList(), (Items{{"Actif", 3}, {"Passif", 4}, {"Synthèse", 5}, {"Annexe", 6}})) << c.interleaved;
    EXPECT_EQ(SommaireRecreations(), c.recreations) << c.interleaved;
    EXPECT_TRUE(wyq::Assert::Reports().empty()) << c.interleaved;
  }
}

TEST_F(SommaireExport, ReportWithoutContentsIsWrittenAndTheMissingElementLogged) {
  AddDocument(root_.get(), "Bilan", {true}, {{"Actif", 0}});
  client_.CmExportRtfDirect(true);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/Dupont.rtf"));
  EXPECT_EQ(TocList(), (Items{{"Actif", 3}}));
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "sommaire");
}

}  // namespace
