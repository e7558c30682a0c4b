// Table of contents: printed page numbers of the selected pages and the
// titles carrying them; re-creation of the table-of-contents element.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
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

// Each test builds a report under root, and client.CreeSommaire numbers its selected pages and
// fills the process-wide TocItemList with titles and printed numbers. _recree_sommaire then
// rebuilds the contents page from that list, so it has to run second. The helpers read back the
// page numbers and the list. The first page number, the list and the assert reports outlive a
// test, which is why SetUp resets them.
class SommaireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDocumentProperties::getInstance().set_start_page_number(3);
    TocItemList::GetInstance().clear();
    wyq::Assert::ClearReports();
    // Replacing root frees the tree of an earlier SetUp in the same test, so the client must be
    // given the new root before it is used again.
    root = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Rapport");
    client.SetRoot(root.get());
  }
  void TearDown() override {
    client.SetRoot(nullptr);
    TDocumentProperties::getInstance().set_start_page_number(1);
  }
  std::unique_ptr<TElementPrn> root;
  // Declared after root, so it is destroyed before the tree it points to.
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
};

TEST_F(SommaireTest, NumbersSelectedPagesInTreeOrderFromTheFirstPageNumber) {
  auto* chapter = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  chapter->SetEtatSelection(0);  // a chapter's children are walked whatever its state
  auto* a = AddDocument(chapter, "A", {true, true}, {{"Actif", 0}, {"Passif", 1}});
  // The second number of each item is a page index within the document, counted from 0, and not a
  // printed number.
  auto* b = AddDocument(root.get(), "B", {true, false, true, true}, {{"B0", 0}, {"B1", 1}, {"B2", 2}, {"B9", 9}});
  // Three steps from the first child reach page 3, which is numbered but unticked: it ends with 0.
  static_cast<TPagePrn*>(b->GetFirstChild()->GetNextSibling()->GetNextSibling()->GetNextSibling())
      ->SetEtatSelection(0);
  client.CreeSommaire();
  EXPECT_EQ(PrintedNumbers(a), (std::vector<int32_t>{3, 4}));
  // A used 3 and 4, so B goes on at 5. The unnumbered page 1 uses up no number, and page 2 gets 6.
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
    // Starts each case with an empty tree and list; otherwise the documents of the previous case
    // would be numbered too.
    SetUp();
    auto* skipped = AddDocument(root.get(), "X", {true}, {{"X0", 0}});
    c.skip(skipped);
    auto* kept = AddDocument(root.get(), "Y", {true}, {{"Y0", 0}});
    client.CreeSommaire();
    EXPECT_EQ(PrintedNumbers(skipped), (std::vector<int32_t>{0})) << c.name;
    // X comes first in the tree, yet Y still gets the first number, 3: a skipped document uses
    // none up.
    EXPECT_EQ(PrintedNumbers(kept), (std::vector<int32_t>{3})) << c.name;
    EXPECT_EQ(TocList(), (Items{{"Y0", 3}})) << c.name;
  }
}

TEST_F(SommaireTest, RecreatesOnlyATopLevelTableOfContents) {
  auto* chapter = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  AddDocument(chapter, "Sommaire", {true}, {})->SetSommaire(true);
  vrdengine::Events().clear();
  // The only contents element sits inside a chapter, and the search covers just the direct
  // children of the root, so the call fails, logs one report and rebuilds nothing.
  EXPECT_FALSE(client._recree_sommaire());
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "sommaire");
  EXPECT_TRUE(vrdengine::Events().empty());

  AddDocument(root.get(), "Table", {true}, {})->SetSommaire(true);
  EXPECT_TRUE(client._recree_sommaire());
  // The event list was cleared before the first call, so this single entry also shows that the
  // nested element is still left alone.
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages Table"}));
}

// The contents page's paragraphs with the dot leaders taken out.
std::vector<std::string> PageSommaire(TElementPrn* sommaire) {
  std::vector<std::string> lignes;
  // Turns "Actif ..... 4" into "Actif 4", so the expected lines don't depend on how many dots fill
  // the row.
  for (const std::string& p : static_cast<TPagePrn*>(sommaire->GetFirstChild())->ParagraphesExport())
    lignes.push_back(std::regex_replace(p, std::regex(" \\.{3,} "), " "));
  return lignes;
}

TEST_F(SommaireTest, ContentsPageShowsNumberedTitlesFromTheFirstPageNumber) {
  auto* table = AddDocument(root.get(), "Table", {true}, {});
  table->SetSommaire(true);
  auto* a = AddDocument(root.get(), "A", {true, true}, {{"Actif", 0}, {"Passif", 1}});
  AddDocument(root.get(), "B", {false, true}, {{"B0", 0}, {"B1", 1}});
  // Kept from before the loop to show that making the contents again reuses this page object
  // instead of replacing it.
  TElementPrn* page = table->GetFirstChild();
  struct Case {
    int32_t premier;
    ModeleTitre modele;
    std::vector<std::string> lignes;
  };
  // The contents page takes the first number itself: from 3, A's pages get 4 and 5 and B's second
  // page 6. B0 is on an unnumbered page and is not listed. With cache the page loses its own title
  // line.
  const Case cases[] = {
      {3, ModeleTitre::integre, {"Table", "Actif 4", "Passif 5", "B1 6"}},
      {10, ModeleTitre::isole, {"Table", "Actif 11", "Passif 12", "B1 13"}},
      {1, ModeleTitre::cache, {"Actif 2", "Passif 3", "B1 4"}},
  };
  for (const Case& c : cases) {
    TDocumentProperties::getInstance().set_start_page_number(c.premier);
    table->SetModeleTitre(c.modele);
    client.CreeSommaire();
    ASSERT_TRUE(client._recree_sommaire());
    // The page is the same one, numbered first, with the list as numbered.
    EXPECT_EQ(table->GetFirstChild(), page) << c.premier;
    EXPECT_EQ(table->GetNombrePages(false), 1) << c.premier;
    EXPECT_EQ(static_cast<TPagePrn*>(page)->get_num_page_imprime(), c.premier);
    EXPECT_EQ(PrintedNumbers(a), (std::vector<int32_t>{c.premier + 1, c.premier + 2}));
    EXPECT_EQ(PageSommaire(table), c.lignes) << c.premier;
  }
  // A print-out about to print the page shows the list as it is then.
  TocItemList::GetInstance().clear();
  TZelParam param;
  table->ReCreeLeDocument(param);
  // The title model is still cache from the last case, so with an empty list not even the title
  // line remains.
  EXPECT_EQ(PageSommaire(table), std::vector<std::string>{});
}

}  // namespace
