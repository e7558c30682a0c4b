// The print client window's document list: filled from the report root, the
// selected row turned into the page shown, rows expanded on double click.
#include <optional>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/ListeElements.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/lignes_liste.h"
#include "dialogs_OWL/trace_values.h"
#include "dialogs_OWL/waiting_cursor.h"
#include "vrdpagefmt/global_config.h"
#include "wyq/trace.h"

TElementPrn* FirstDocValideSansSelection::operator()(TElementPrn* element) const {
  wyq::Trace trace("FirstDocValideSansSelection::operator()", "element", element);
  if (!element) return trace.result<TElementPrn*>(nullptr);
  if (element->GetType() == TElementPrn::DOCUMENT && element->IsDocumentValide() &&
      (element->EstAffichable() || vrd::GlobalConfig::GetInstance().getPagesIntercalaires()))
    return trace.result(element);
  for (TElementPrn* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    if (TElementPrn* found = (*this)(child)) return trace.result(found);
  return trace.result<TElementPrn*>(nullptr);
}

namespace {

// True while a selected table of contents is made again: the selection
// changes its rebuilding causes are not followed.
bool bRecreationEnCours = false;

struct RecreationEnCours {
  RecreationEnCours() { bRecreationEnCours = true; }
  ~RecreationEnCours() { bRecreationEnCours = false; }
  RecreationEnCours(const RecreationEnCours&) = delete;
  RecreationEnCours& operator=(const RecreationEnCours&) = delete;
};

void NotifySelection(TClientPrint* window, TListBoxPrint* list, uint32_t code) {
  OWL::SendMessage(window, WM_COMMAND, OWL::MakeCommandWParam(list->GetId(), code),
                   reinterpret_cast<intptr_t>(list->GetHandle()));
}

}  // namespace

void TClientPrint::RemplirListBox() {
  wyq::Trace trace("TClientPrint::RemplirListBox");
  if (!ListBox || !ListBox->GetHandle()) return;
  if (TElementPrn* root = GetRoot())
    PourChaqueEnfant(root, AjouteElement{ListBox, GetPositionBoutonToutVoir() == 1}, true);
  ListBox->SetSelIndex(0);
  NotifySelection(this, ListBox, LBN_SELCHANGE);
}

void TClientPrint::ResetListeBoxEtChargementListeBox() {
  wyq::Trace trace("TClientPrint::ResetListeBoxEtChargementListeBox");
  MiseAJourbDocVisible();
  if (ListBox && ListBox->GetHandle()) {
    ListBox->ClearList();
    RemplirListBox();
  }
  // The open print and export dialog lists the tree again too.
  if (Dialogue) Dialogue->RemplirListBox();
}

void TClientPrint::HandleSelChngFromListBox() {
  wyq::Trace trace("TClientPrint::HandleSelChngFromListBox");
  ChgtCBFromListBox2();
  if (!ListBox || !ListBox->GetHandle() || bRecreationEnCours) return;
  WaitingCursor waiting;
  const int32_t index = ListBox->GetSelIndex();
  if (index < 0) {
    SetPagePrevNumber(nullptr);
    return;
  }
  TElementPrn* element = ListBox->ElementAt(index);
  if (element && element->IsSommaire()) {
    // The table of contents is made again, with this window's print
    // parameters, before it is shown.
    {
      RecreationEnCours recreation;
      TZelParam param;
      MiseAJourTZelParam(&param);
      if (TElementPrn* root = GetRoot()) root->AppliqueParam(&param);
      CreeSommaire();
      TElementPrn* selected = element;
      int32_t numPage = 0;
      ListBox->LocaliseSelection(selected, numPage);
      ReinitialiseDonneesApercu();
      RecreeElement(element);
      RecreeListeElement(selected, numPage);
      ListBox->Invalidate();
    }
    element = ListBox->ElementAt(index);
  }
  if (element && element->GetType() == TElementPrn::PAGE) {
    SetPagePrevNumber(element);
    return;
  }
  TElementPrn* document = element;
  if (element && element->GetType() == TElementPrn::CHAPITRE) {
    document = nullptr;
    const FirstDocValideSansSelection premierDocument;
    for (TElementPrn* c = element->GetFirstChild(); c && !document; c = c->GetNextSibling())
      document = premierDocument(c);
  }
  if (!document) {
    SetPagePrevNumber(nullptr);
    return;
  }
  // The engine makes the pages with the print flags of the window that
  // published them (TElementPrn::parentPrintParams).
  if (auto* doc = dynamic_cast<TDocumentPrn*>(document); doc && !doc->PagesCreees()) {
    doc->PrepareCreationPages(false);
    if (doc->GetNombrePages(false) >= 2) ListBox->Invalidate();
  }
  SetPagePrevNumber(document->GetFirstPage(false));
}

void TClientPrint::RepositionneSelection(TElementPrn* element, int32_t numPage) {
  wyq::Trace trace("TClientPrint::RepositionneSelection", "element", element, "numPage", numPage);
  if (!ListBox) return;
  ListBox->RepositionneSelection(element, numPage);
  NotifySelection(this, ListBox, LBN_SELCHANGE);
}

void TClientPrint::HandleSelChngFromListBoxEx() {
  wyq::Trace trace("TClientPrint::HandleSelChngFromListBoxEx");
  if (TElementPrn* root = GetRoot()) SetPositionBoutonToutVoir(root->IsPersonalised() ? 1 : 0);
  HandleSelChngFromListBox();
}

void TClientPrint::HandleDblClickFromListBox() {
  wyq::Trace trace("TClientPrint::HandleDblClickFromListBox");
  if (!ListBox) return;
  int32_t index = ListBox->GetSelIndex();
  TElementPrn* element = ListBox->ElementAt(index);
  if (index < 0 || !element) return;
  const bool expand = !element->GetDeveloppe();
  {
    // The rows put in go at the end while the ones below are set aside.
    std::optional<vrdscreens::SuiteMiseDeCote> suite;
    if (expand) suite.emplace(*ListBox, index);
    PourChaqueEnfant(element, DeveloppeElement{ListBox, element->GetIndentLevel(), index, expand}, true);
  }
  element->SetDeveloppe(expand);
  ListBox->Invalidate();
}
