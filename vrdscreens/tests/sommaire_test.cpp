// Table of contents: printed page numbers of the selected pages and the
// titles carrying them; re-creation of the table-of-contents element.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"
#include "sommaire_helpers.h"
#include "wyq/assert.h"

namespace {

using namespace sommaire_test;

class SommaireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDocumentProperties::getInstance().set_start_page_number(3);
    TocItemList::getInstance().clear();
    wyq::Assert::ClearReports();
    root = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Rapport");
    client.SetRoot(root.get());
  }
  void TearDown() override {
    client.SetRoot(nullptr);
    TDocumentProperties::getInstance().set_start_page_number(1);
  }
  std::unique_ptr<TElementPrn> root;
  TClientPrint client;
};

TEST_F(SommaireTest, NumbersSelectedPagesInTreeOrderFromTheFirstPageNumber) {
  auto* chapter = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  chapter->SetEtatSelection(0);  // a chapter's children are walked whatever its state
  auto* a = AddDocument(chapter, "A", {true, true}, {{"Actif", 0}, {"Passif", 1}});
  auto* b = AddDocument(root.get(), "B", {true, false, true, true}, {{"B0", 0}, {"B1", 1}, {"B2", 2}, {"B9", 9}});
  static_cast<TPagePrn*>(b->GetFirstChild()->GetNextSibling()->GetNextSibling()->GetNextSibling())
      ->SetEtatSelection(0);
  client.CreeSommaire();
  EXPECT_EQ(PrintedNumbers(a), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(PrintedNumbers(b), (std::vector<int32_t>{5, 0, 6, 0}));
  // B1 sits on an unnumbered page and is dropped when page 2 comes; B9 is
  // beyond the document's pages.
  EXPECT_EQ(TocList(), (Items{{"Actif", 3}, {"Passif", 4}, {"B0", 5}, {"B2", 6}}));
}

TEST_F(SommaireTest, SkippedDocumentsGiveNeitherNumbersNorItems) {
  struct Case {
    const char* name;
    void (*skip)(TElementPrn*);
  };
  const Case cases[] = {
      {"not selected", [](TElementPrn* d) { d->SetEtatSelection(0); }},
      {"not present", [](TElementPrn* d) { d->SetPresent(false); }},
      {"not visible", [](TElementPrn* d) { d->SetVisible(false); }},
  };
  for (const auto& c : cases) {
    SetUp();
    auto* skipped = AddDocument(root.get(), "X", {true}, {{"X0", 0}});
    c.skip(skipped);
    auto* kept = AddDocument(root.get(), "Y", {true}, {{"Y0", 0}});
    client.CreeSommaire();
    EXPECT_EQ(PrintedNumbers(skipped), (std::vector<int32_t>{0})) << c.name;
    EXPECT_EQ(PrintedNumbers(kept), (std::vector<int32_t>{3})) << c.name;
    EXPECT_EQ(TocList(), (Items{{"Y0", 3}})) << c.name;
  }
}

TEST_F(SommaireTest, RecreatesOnlyATopLevelTableOfContents) {
  auto* chapter = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  AddDocument(chapter, "Sommaire", {true}, {})->SetSommaire(true);
  vrdengine::Events().clear();
  EXPECT_FALSE(client._recree_sommaire());
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "sommaire");
  EXPECT_TRUE(vrdengine::Events().empty());

  AddDocument(root.get(), "Table", {true}, {})->SetSommaire(true);
  EXPECT_TRUE(client._recree_sommaire());
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages Table"}));
}

}  // namespace
