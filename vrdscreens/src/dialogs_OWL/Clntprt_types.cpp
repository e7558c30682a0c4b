// The print client window's report types and the edition state it keeps in
// the data registry: the report type chosen in the preview or in the
// printed-file preferences, the combos that follow it, and the saving of the
// user's selection when the window is left.
#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"

namespace {

// The child at `index` (from 0) of `parent`, null when there is none.
TElementPrn* EnfantNumero(TElementPrn* parent, int32_t index) {
  if (!parent || index < 0) return nullptr;
  TElementPrn* child = parent->GetFirstChild();
  for (int32_t i = 0; child && i < index; ++i) child = child->GetNextSibling();
  return child;
}

// The combo hands over the current root and the report-type root.
void ChgtSelectCBNew(TComboBoxGadget1* combo, TElementPrn* root, TElementPrn* types) {
  if (combo) combo->SetElements(root, types);
}

}  // namespace

bool TClientPrint::PresenceTypeRapport() {
  wyq::Trace trace("TClientPrint::PresenceTypeRapport");
  return false;
}

void TClientPrint::ReInitListeDoc(int32_t index) {
  wyq::Trace trace("TClientPrint::ReInitListeDoc", "index", index);
  SaveCompleteElementEdition();
  IndexTypeRapport = index;
  if (TElementPrn* root = EnfantNumero(ListeTypes, index)) SetRoot(root);
  CreeLesPages();
}

void TClientPrint::SaveCompleteElementEdition() {
  wyq::Trace trace("TClientPrint::SaveCompleteElementEdition");
  SaveListeDocumentPerso();
  SauverSelectedDoc();
}

void TClientPrint::SaveListeDocumentPerso() { wyq::Trace trace("TClientPrint::SaveListeDocumentPerso"); }

void TClientPrint::SauverSelectedDoc() { EcritureSelectTypeRapport(); }

void TClientPrint::EcritureSelectTypeRapport() {
  wyq::Trace trace("TClientPrint::EcritureSelectTypeRapport");
}

void TClientPrint::ChgtCBFromListBox() {
  wyq::Trace trace("TClientPrint::ChgtCBFromListBox");
  TComboBoxGadget1* combo = EditionParam ? EditionParam->ComboTypeRap : nullptr;
  if (RacinePerso && RacinePerso != GetRoot()) SetRoot(RacinePerso);
  ChgtSelectCBNew(combo, GetRoot(), ListeTypes);
  if (Dialogue && Dialogue->Combo()) ChgtSelectCBNew(Dialogue->Combo(), GetRoot(), ListeTypes);
}

void TClientPrint::EcritureListeElementsPropriete() {
  wyq::Trace trace("TClientPrint::EcritureListeElementsPropriete");
}

TElementPrn* TClientPrint::ReinitRapportArborescence() {
  wyq::Trace trace("TClientPrint::ReinitRapportArborescence");
  return nullptr;
}

void TClientPrint::ReInitTypeDeRapportPropriete(int32_t index) {
  wyq::Trace trace("TClientPrint::ReInitTypeDeRapportPropriete", "index", index);
  if (!ListeTypes) return;  // a report without types keeps its root
  SetRoot(EnfantNumero(ListeTypes, index));
}

void TClientPrint::RecreeListeIniPrincipalChgtTypeRapport() {
  wyq::Trace trace("TClientPrint::RecreeListeIniPrincipalChgtTypeRapport");
}
