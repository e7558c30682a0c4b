/*
 * Walks the element tree depth first for ticked documents that could not be built, and words what
 * the user is told about them. An output without pages also sets the run's outcome to failure; one
 * that merely lacks some documents gets a message listing their titles, and its outcome is left
 * untouched here.
 */
#include "dialogs_OWL/sortie_sans_page.h"

#include "vrdengine/issue_sortie.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens {
namespace {

void AjouteNonConstruits(const TElementPrn* parent, std::vector<std::string>& titres) {
  for (const TElementPrn* e = parent ? parent->GetFirstChild() : nullptr; e; e = e->GetNextSibling()) {
    // Selection state 0 prunes the whole subtree, so nothing below this element is listed.
    if (e->GetEtatSelectionEx(true) == 0) continue;
    // A document ends the descent: its own children are not searched.
    if (const auto* document = dynamic_cast<const TDocumentPrn*>(e)) {
      if (document->IsVisible() && document->ConstructionManquee()) titres.push_back(document->SupprCaracEchappement());
    } else {
      AjouteNonConstruits(e, titres);
    }
  }
}

}  // namespace

bool PageDeDocument(const TElementPrn* page) {
  // dynamic_cast turns a null parent, or one that is not a document, into null, which answers
  // false.
  const auto* document = page ? dynamic_cast<const TDocumentPrn*>(page->GetParent()) : nullptr;
  return document && !document->IsSommaire() && !document->IsPageUtilisateur();
}

std::vector<std::string> DocumentsNonConstruits(const TElementPrn* root) {
  std::vector<std::string> titres;
  AjouteNonConstruits(root, titres);
  return titres;
}

void SignaleSortieSansPage() {
  vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
  WYQ_STATEMENT("Aucune page n'a été produite : les documents choisis n'ont pas pu être construits.", 2, "");
}

void SignaleDocumentsAbsents(const std::vector<std::string>& titres) {
  if (titres.empty()) return;
  std::string texte =
      "Les documents suivants n'ont pas pu être construits et ne figurent pas dans le document produit :";
  for (const std::string& titre : titres) texte += "\n" + titre;
  WYQ_STATEMENT(texte, 1, "");
}

}  // namespace vrdscreens
