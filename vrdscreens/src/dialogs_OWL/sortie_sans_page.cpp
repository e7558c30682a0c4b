#include "dialogs_OWL/sortie_sans_page.h"

#include "vrdengine/issue_sortie.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens {

bool DocumentsNonConstruits(const TElementPrn* root) {
  for (const TElementPrn* e = root ? root->GetFirstChild() : nullptr; e; e = e->GetNextSibling()) {
    if (e->GetEtatSelectionEx(true) == 0) continue;
    const auto* document = dynamic_cast<const TDocumentPrn*>(e);
    if (document ? document->IsVisible() && document->ConstructionManquee() : DocumentsNonConstruits(e)) return true;
  }
  return false;
}

void SignaleSortieSansPage() {
  vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
  WYQ_STATEMENT("Aucune page n'a été produite : les documents choisis n'ont pas pu être construits.", 2, "");
}

}  // namespace vrdscreens
