// The print client window's report types and the edition state it keeps in
// the data registry: the report type chosen in the preview or in the
// printed-file preferences, the combos that follow it, and the saving of the
// user's selection when the window is left.
#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/trace_units.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/logger.h"
#include "wyq/assert.h"
#include "wyq/trace.h"

namespace {

// The child at `index` (from 0) of `parent`, null when there is none.
TElementPrn* EnfantNumero(TElementPrn* parent, int32_t index) {
  if (!parent || index < 0) return nullptr;
  return index == 0 ? parent->GetFirstChild() : EnfantApres(parent, index);
}

// The position (from 0) of `root` among the report types of `liste`, -1
// when it is not one of them.
int32_t PositionTypeRapport(const TGestionListEdition& liste, const TElementPrn* root) {
  if (!liste.ListeTypes || !root) return -1;
  int32_t index = 0;
  for (TElementPrn* type = liste.ListeTypes->GetFirstChild(); type; type = type->GetNextSibling(), ++index)
    if (type == root) return index;
  return -1;
}

}  // namespace

bool TClientPrint::PresenceTypeRapport() {
  wyq::Trace trace("TClientPrint::PresenceTypeRapport");
  TGestionLectureYwnstoreEdition lecteur;
  return trace.result(lecteur.GetPresenceTypeRapportIYwnstore());
}

void TClientPrint::ReInitListeDoc(int32_t index) {
  wyq::Trace trace("TClientPrint::ReInitListeDoc", "index", index);
  // The state of the report type being left is saved first.
  SaveCompleteElementEdition();
  ReInitTypeDeRapport(index);
  CreeLesPages();
  GetDimPageEdition();
}

void TClientPrint::ReInitTypeDeRapport(int32_t index) {
  wyq::Trace trace("TClientPrint::ReInitTypeDeRapport", "index", index);
  TElementPrn* root = EnfantNumero(ListEdition->ListeTypes, index);
  if (!root) {
    // No report type at that index: the type shown stays.
    wyq::Assert::Warn("root", kUnitClntprt, __LINE__, 1, "");
    return;
  }
  ListEdition->IndexTypeRapport = index;
  Lecteur->EcritureSelectTypeRapport(index, true);
  SetRoot(root);
}

void TClientPrint::SaveCompleteElementEdition() {
  wyq::Trace trace("TClientPrint::SaveCompleteElementEdition");
  SaveListeDocumentPerso();
  SauverSelectedDoc();
  // The personal-selection button's state is kept for the personalised report shown.
  if (Lecteur && ModeBtSelectionPerso == 2 && RacinePerso() && RacinePerso() == GetRoot() && bEcritureEtatBtPerso) {
    Lecteur->EcritureEtatBoutonPerso(EtatBtSelectionPerso);
  }
}

void TClientPrint::SaveListeDocumentPerso() {
  wyq::Trace trace("TClientPrint::SaveListeDocumentPerso");
  // The reports hold the ticks a direct export gave them, not the user's.
  if (bSelectionForcee) return;
  if (!Lecteur->EcritureRapportsModifies(*ListEdition))
    vrd::log_error("Les rapports modifiés n'ont pas pu être enregistrés", VRD_WHERE(kUnitClntprt));
}

bool TClientPrint::EcritIndexTypeRapport() const {
  return !(bSelectionTypeRapport || bOuvertureDialogue || bEditionTemporaire || bSansChargement);
}

void TClientPrint::SauverSelectedDoc() {
  wyq::Trace trace("TClientPrint::SauverSelectedDoc");
  EcritureSelectTypeRapport();
}

void TClientPrint::EcritureSelectTypeRapport() {
  wyq::Trace trace("TClientPrint::EcritureSelectTypeRapport");
  if (!EcritIndexTypeRapport()) return;
  Lecteur->EcritureSelectTypeRapport(ListEdition->IndexTypeRapport, false);
}

void TClientPrint::ChgtCBFromListBox() {
  wyq::Trace trace("TClientPrint::ChgtCBFromListBox");
  if (TComboBoxGadget1* combo = ComboTypeRapport()) ChgtSelectCB(combo);
  if (Dialogue && Dialogue->Combo()) ChgtSelectCB(Dialogue->Combo());
}

void TClientPrint::ChgtCBFromListBox2() {
  wyq::Trace trace("TClientPrint::ChgtCBFromListBox2");
  if (TComboBoxGadget1* combo = ComboTypeRapport()) ChgtSelectCBNew(combo);
  if (Dialogue && Dialogue->Combo()) ChgtSelectCBNew(Dialogue->Combo());
}

TComboBoxGadget1* TClientPrint::ComboTypeRapport() const { return dynamic_cast<TComboBoxGadget1*>(TypeRapportCombo); }

void TClientPrint::ChgtSelectCBNew(TComboBoxGadget1* combo) {
  wyq::Trace trace("TClientPrint::ChgtSelectCBNew", "combo", combo);
  if (combo) combo->SetElements(GetRoot(), ListEdition->ListeTypes);
}

void TClientPrint::ChgtSelectCB(TComboBoxGadget1* combo) {
  wyq::Trace trace("TClientPrint::ChgtSelectCB", "combo", combo);
  // The personalised report is already the one shown: nothing changes.
  TElementPrn* const perso = RacinePerso();
  if (perso && perso == GetRoot()) return;
  if (!perso) {
    Lecteur->SaveCleRapportCacheDansPerso(*ListEdition);
  } else {
    SetRoot(perso);
  }
  ChgtSelectCBNew(combo);
  if (!GetRoot()) SetPositionBoutonToutVoir(0);
}

TElementPrn* TClientPrint::ReinitRapportArborescence() {
  wyq::Trace trace("TClientPrint::ReinitRapportArborescence");
  const int32_t index = PositionTypeRapport(*ListEdition, GetRoot());
  if (index < 0) return trace.result<TElementPrn*>(nullptr);
  ListEdition->IndexTypeRapportPropriete = index;
  TElementPrn* root = Lecteur->ReinitRapportArborescence(*ListEdition);
  if (!root) return trace.result<TElementPrn*>(nullptr);
  SetRoot(root);
  ChgtSelectCBNew(ComboTypeRapport());
  if (Dialogue) ChgtSelectCBNew(Dialogue->Combo());
  return trace.result(root);
}

void TClientPrint::ReInitTypeDeRapportPropriete(int32_t index) {
  wyq::Trace trace("TClientPrint::ReInitTypeDeRapportPropriete", "index", index);
  ListEdition->IndexTypeRapportPropriete = index;
  SetRoot(EnfantNumero(ListEdition->ListeTypes, index));
}

void TClientPrint::RecreeListeIniPrincipalChgtTypeRapport() {
  wyq::Trace trace("TClientPrint::RecreeListeIniPrincipalChgtTypeRapport");
}
