/*
 * Lays out the table-of-contents page from the process-wide item list. ConstruitSommaire gathers
 * an optional title and one formatted line per item, in list order, then replaces the page's
 * content in a single call. The page receives finished text, so items added to the list later
 * appear only after another call.
 */
#include "sommaire.h"

#include <string>
#include <utility>

TocItemList& TocItemList::GetInstance() {
  static TocItemList* const list = new TocItemList;  // never destroyed
  return *list;
}

namespace vrdengine {
namespace {

// Lines are filled with leader dots up to this many characters.
constexpr size_t kLargeurLigne = 60;
constexpr size_t kPointsMinimum = 3;
constexpr size_t kRetraitParNiveau = 4;

}  // namespace

std::string LigneSommaire(const TocItem& item) {
  const size_t niveau = item.get_level() > 0 ? static_cast<size_t>(item.get_level()) : 0;
  std::string ligne(niveau * kRetraitParNiveau, ' ');
  ligne += item.get_title();
  // At level 1 a 6-character title makes 10 characters and gets 48 dots, so the page number
  // follows column 60. From 55 characters on it gets three dots; the test also keeps the unsigned
  // subtraction from wrapping.
  const size_t points = ligne.size() + kPointsMinimum + 2 < kLargeurLigne ? kLargeurLigne - ligne.size() - 2
                                                                           : kPointsMinimum;
  ligne += ' ';
  ligne.append(points, '.');
  ligne += ' ';
  ligne += std::to_string(item.get_page());
  return ligne;
}

void ConstruitSommaire(TDocumentPrn& document) {
  document.MakeDocInfos();
  PageContent contenu;
  if (document.GetModeleTitre() != ModeleTitre::cache)
    contenu.lignes.push_back({document.SupprCaracEchappement(), "Titre"});
  for (const TocItem& item : TocItemList::GetInstance().items())
    contenu.lignes.push_back({LigneSommaire(item), "Sommaire"});
  // A page with nothing to show stays empty rather than showing its name.
  if (contenu.lignes.empty()) contenu.lignes.push_back({"", "Sommaire"});
  // The cast gives null both when there is no child and when the first one is not a page.
  auto* page = dynamic_cast<TPagePrn*>(document.GetFirstChild());
  if (!page) page = document.AddPage("Page 1");
  page->SetContent(std::move(contenu));
}

}  // namespace vrdengine
