// The document tree of the print and export dialog: listing the client's
// report tree, expanding in place, preparing a document's pages when it is
// selected, and following a report-type change.
#include <optional>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ListeElements.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/lignes_liste.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyq/trace.h"

void TApercuVRDForm::RemplirListBox() {
  wyq::Trace trace("TApercuVRDForm::RemplirListBox");
  if (!_liste || !_liste->IsCreated()) return;
  _liste->ClearList();
  if (_client) _client->MiseAJourbDocVisible();
  AjouteElements();
  _liste->SetSelIndex(0);
  _liste->SetFocus();
}

void TApercuVRDForm::AjouteElements() {
  wyq::Trace trace("TApercuVRDForm::AjouteElements");
  if (!_liste || !_liste->IsCreated()) return;
  const bool showAll = _client && _client->GetPositionBoutonToutVoir() == 1;
  PourChaqueEnfant(_listed_root, AjouteElement{_liste.get(), showAll}, true);
}

void TApercuVRDForm::HandleDblClickFromListBox() {
  wyq::Trace trace("TApercuVRDForm::HandleDblClickFromListBox");
  const int32_t index = _liste ? _liste->GetSelIndex() : OWL::TListBox::LB_ERR;
  if (index < 0) return;
  TElementPrn* element = _liste->ElementAt(index);
  if (!element) return;
  const bool expand = !element->GetDeveloppe();
  {
    // The rows put in go at the end while the ones below are set aside.
    std::optional<vrdscreens::SuiteMiseDeCote> suite;
    if (expand) suite.emplace(*_liste, index);
    int32_t position = index;
    PourChaqueEnfant(element, DeveloppeElement{_liste.get(), element->GetIndentLevel(), position, expand}, true);
  }
  element->SetDeveloppe(!element->GetDeveloppe());
  _liste->Invalidate(true);
}

void TApercuVRDForm::HandleSelChngFromListBox() {
  wyq::Trace trace("TApercuVRDForm::HandleSelChngFromListBox");
  if (!_liste || !_liste->IsCreated()) return;
  // The pages a print of the dialog is printing are not made again meanwhile.
  if (_client && _client->SortieEnCours()) return;
  const int32_t index = _liste->GetSelIndex();
  if (index < 0) return;
  auto* document = dynamic_cast<TDocumentPrn*>(_liste->ElementAt(index));
  if (!document) return;
  if (document->IsSommaire() && _client) {
    TZelParam param;
    _client->MiseAJourTZelParam(&param);
    if (_listed_root) _listed_root->AppliqueParam(&param);
    _client->CreeSommaire();
    _client->RecreeElement(document);
    _liste->Invalidate(true);
  } else if (!document->PagesCreees()) {
    document->PrepareCreationPages(true);
    if (document->GetNombrePages(false) >= 2) _liste->Invalidate(true);
  }
}

intptr_t TApercuVRDForm::HandleChgtTypeRapport(intptr_t index) {
  wyq::Trace trace("TApercuVRDForm::HandleChgtTypeRapport", "index", index);
  // The report a print of the dialog is printing stays: the combos show it
  // again.
  if (_client && _client->SortieEnCours()) {
    _client->ChgtCBFromListBox2();
    return trace.result(0);
  }
  if (_client) {
    intptr_t value = index;
    if (_combo) value = static_cast<intptr_t>(_combo->GetItemData(static_cast<int32_t>(index)));
    _client->ReInitListeDoc(static_cast<int32_t>(value));
  }
  // The list shows the client's report from now on (the engine's current
  // report, unless host code run meanwhile made windows of its own).
  _listed_root = _client ? _client->GetRoot() : ::GetRoot();
  RemplirListBox();
  return trace.result(0);
}
