// The report engine's making of a document's pages again, when its module's
// pages changed since the last making: each page keeps the tick the user
// gave that page (known by what the module shows and numbers), never by its
// rank; a new page takes the document's tick; a page gone keeps its tick for
// when it comes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "profil_fixture.h"
#include "vrdengine/element_prn.h"
#include "wyq/loader.h"

namespace vrd::test {
namespace {

// Page name and tick, in page order.
using Coches = std::vector<std::pair<std::string, int32_t>>;

void PagesDuModule(const std::string& noms) {
  auto definir =
      reinterpret_cast<void (*)(const char*)>(wyq::loader::Symbol(wyq::loader::Load(kModule), "DefinirPages"));
  ASSERT_NE(definir, nullptr);
  definir(noms.c_str());
}

// The name a page shows ("Feuillet X" gives "X").
std::string Feuillet(const TElementPrn* element) {
  const auto* page = dynamic_cast<const TPagePrn*>(element);
  if (!page) return "?";
  for (const PageContent::Ligne& ligne : page->GetContent().lignes)
    if (ligne.texte.rfind("Feuillet ", 0) == 0) return ligne.texte.substr(9);
  return "?";
}

class CochesPagesTest : public ::testing::Test {
 protected:
  CochesPagesTest() {
    document = chapitre->Add(std::make_unique<TDocumentPrn>("Annexes", 0));
    document->SetModule(kModule, 5);
    chapitre->Add(std::make_unique<TDocumentPrn>("Autre", 0))->AddPage("Page 1");
  }
  ~CochesPagesTest() override { PagesDuModule("A,B,C"); }

  // The host's data asks for `noms`; the document makes its pages again.
  void Fait(const std::string& noms) {
    PagesDuModule(noms);
    TZelParam param;
    document->CreeLesPages(param, false);
  }
  Coches Lues() const {
    Coches coches;
    for (const TElementPrn* page = document->GetFirstChild(); page; page = page->GetNextSibling())
      coches.emplace_back(Feuillet(page), page->GetEtatSelectionEx(true));
    return coches;
  }
  // The user unticks the page at `rang` (from 0), as the list does.
  void Decoche(int32_t rang) {
    TElementPrn* page = document->GetFirstChild();
    for (int32_t i = 0; i < rang && page; ++i) page = page->GetNextSibling();
    ASSERT_NE(page, nullptr);
    page->SetEtatSelection(0);
    page->SetEtatSelectionArbre(false, false);
    page->CoherenceSuperieure(false);
  }

  std::unique_ptr<TElementPrn> chapitre = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre");
  TDocumentPrn* document = nullptr;
};

TEST_F(CochesPagesTest, EachPageKeepsItsOwnTickWhateverMovesAroundIt) {
  const struct {
    const char* nom;
    const char* pages;
    int32_t decoche;  // the rank of the page the user unticks
    std::vector<std::pair<const char*, Coches>> ensuite;
  } cas[] = {
      {"a page in front", "A,B,C", 1, {{"X,A,B,C", {{"X", 1}, {"A", 1}, {"B", 0}, {"C", 1}}}}},
      {"a page gone, then back",
       "A,B,C",
       2,
       {{"A,B", {{"A", 1}, {"B", 1}}}, {"A,B,C", {{"A", 1}, {"B", 1}, {"C", 0}}}}},
      {"pages reordered", "A,B,C", 0, {{"C,B,A", {{"C", 1}, {"B", 1}, {"A", 0}}}}},
      {"a page replaced by another", "A,B,C", 0, {{"X,B,C", {{"X", 1}, {"B", 1}, {"C", 1}}}}},
      // Pages that show the same, numbered by their rank: told apart by
      // their order among themselves.
      {"same texts, numbered by rank",
       "A,A,B",
       1,
       {{"A,A,B", {{"A", 1}, {"A", 0}, {"B", 1}}}, {"X,A,A,B", {{"X", 1}, {"A", 1}, {"A", 0}, {"B", 1}}}}},
      // Numbered by the module: told apart by their numbers.
      {"same texts, numbered by the module",
       "A#10,A#20,B#30",
       1,
       {{"A#5,A#20,A#10,B#30", {{"A", 1}, {"A", 0}, {"A", 1}, {"B", 1}}}}},
      {"no page for a while", "A,B,C", 1, {{"", {}}, {"A,B,C", {{"A", 1}, {"B", 0}, {"C", 1}}}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    document->SetEtatSelectionArbre(true, false);
    Fait("");  // a fresh start: nothing remembered but what the document had
    Fait(c.pages);
    Decoche(c.decoche);
    for (const auto& [pages, attendu] : c.ensuite) {
      SCOPED_TRACE(pages);
      Fait(pages);
      EXPECT_EQ(Lues(), attendu);
    }
    // Whatever happened, once the user ticks the whole document everything
    // is ticked, remembered pages too.
    document->SetEtatSelectionArbre(true, false);
    Fait("");
    Fait(c.pages);
    for (const auto& [nom, coche] : Lues()) EXPECT_EQ(coche, 1) << nom;
  }
}

// A module that names its pages by their numbers, which at one making happen
// to read 1, 2, 3 in page order: once its numbers showed they are not ranks,
// they still tell apart pages that show the same.
TEST_F(CochesPagesTest, NumbersThatOnceToldPagesApartStillDoWhenTheyReadAsRanks) {
  Fait("A#1,A#2,A#3");
  Decoche(1);
  Fait("A#2,A#3");
  EXPECT_EQ(Lues(), (Coches{{"A", 0}, {"A", 1}}));
  Fait("A#1,A#2,A#3");
  EXPECT_EQ(Lues(), (Coches{{"A", 1}, {"A", 0}, {"A", 1}}));
  Fait("A#3,A#1");
  EXPECT_EQ(Lues(), (Coches{{"A", 1}, {"A", 1}}));
  Fait("A#1,A#2");
  EXPECT_EQ(Lues(), (Coches{{"A", 1}, {"A", 0}}));
}

// The pages an output destroys and makes again keep their ticks, also when
// the module's pages changed meanwhile.
TEST_F(CochesPagesTest, PagesDestroyedThenMadeAgainKeepTheirTicks) {
  Fait("A,B,C");
  Decoche(1);
  document->DetruitLesPages();
  EXPECT_EQ(document->GetFirstChild(), nullptr);
  Fait("B,C,A");
  EXPECT_EQ(Lues(), (Coches{{"B", 0}, {"C", 1}, {"A", 1}}));
}

// The document unticked as a whole, a page gone meanwhile: that page comes
// back unticked, and so does a new one (ticked as its document is).
TEST_F(CochesPagesTest, AWholeDocumentUntickedReachesItsPagesGoneAndNew) {
  Fait("A,B,C");
  Fait("A,C");
  document->SetEtatSelectionArbre(false, false);
  document->CoherenceSuperieure(false);
  Fait("A,B,C,X");
  EXPECT_EQ(Lues(), (Coches{{"A", 0}, {"B", 0}, {"C", 0}, {"X", 0}}));
  EXPECT_EQ(document->GetEtatSelectionEx(true), 0);
}

// The document and its chapter show what the pages made now hold: the only
// unticked page gone, they are ticked again; back, partly ticked.
TEST_F(CochesPagesTest, TheDocumentAndItsChapterFollowThePagesMade) {
  Fait("A,B,C");
  Decoche(1);
  EXPECT_EQ(document->GetEtatSelectionEx(true), 2);
  EXPECT_EQ(chapitre->GetEtatSelectionEx(true), 2);
  Fait("A,C");
  EXPECT_EQ(document->GetEtatSelectionEx(true), 1);
  EXPECT_EQ(chapitre->GetEtatSelectionEx(true), 1);
  Fait("A,B,C");
  EXPECT_EQ(document->GetEtatSelectionEx(true), 2);
  EXPECT_EQ(chapitre->GetEtatSelectionEx(true), 2);
}

// The ticks kept for pages gone are bounded: a module whose pages never come
// back twice keeps at most kCochesRetenues of them, the most recent.
TEST_F(CochesPagesTest, TheTicksOfPagesGoneAreBounded) {
  const size_t kMax = TDocumentPrn::kCochesRetenues;
  for (size_t tour = 0; tour < 3; ++tour) {
    std::string noms;
    for (size_t i = 0; i < kMax; ++i) noms += (i ? "," : "") + std::to_string(tour) + "_" + std::to_string(i);
    Fait(noms);
  }
  Fait("");
  ASSERT_EQ(document->CochesRetenues().size(), kMax);
  EXPECT_NE(document->CochesRetenues().front().texte.find("Feuillet 2_0"), std::string::npos);
}

// A document longer than that bound: every page finds its tick again after
// its pages were destroyed, or were gone for a making.
TEST_F(CochesPagesTest, ALongDocumentsPagesAllFindTheirTicksAgain) {
  const size_t kPages = TDocumentPrn::kCochesRetenues + 44;
  std::string noms;
  for (size_t i = 0; i < kPages; ++i) noms += (i ? "," : "") + std::to_string(i);
  Fait(noms);
  Decoche(static_cast<int32_t>(kPages) - 20);
  const auto decochees = [&] {
    std::vector<std::string> lues;
    for (const auto& [nom, coche] : Lues())
      if (coche == 0) lues.push_back(nom);
    return lues;
  };
  const std::vector<std::string> attendu{std::to_string(kPages - 20)};
  document->DetruitLesPages();
  Fait(noms);
  EXPECT_EQ(decochees(), attendu);
  Fait("");
  Fait(noms);
  EXPECT_EQ(decochees(), attendu);
}

}  // namespace
}  // namespace vrd::test

