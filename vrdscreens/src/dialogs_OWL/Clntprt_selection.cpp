// The print client window's selection and visibility commands: tick or untick
// everything, restore the default selection, expand or collapse the tree,
// show every document or only the ticked ones.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyq/trace.h"

namespace {

// Recomputes the shown flags: every element when `showAll`, else the ticked
// ones; elements with children are marked expanded.
struct MiseAJourbVisibleElement {
  bool showAll;
  void operator()(TElementPrn* element, bool&) const {
    if (!element || !element->IsPresent()) return;
    element->SetVisible(showAll || element->GetEtatSelectionEx(false) != 0);
    if (element->HasChildren(false)) {
      element->SetDeveloppe(true);
      PourChaqueEnfant(element, *this, true);
    } else {
      element->SetDeveloppe(false);
    }
  }
};

// Records the selection state of an element and its descendants.
void GardeSelection(const TElementPrn* element, std::map<const TElementPrn*, int32_t>& kept) {
  kept[element] = element->GetEtatSelectionEx(false);
  for (const TElementPrn* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    GardeSelection(child, kept);
}

// Gives an element and its descendants their kept state; an element made
// since (a page) takes its parent's state when that is whole (0 or 1).
void RestaureSelection(TElementPrn* element, const std::map<const TElementPrn*, int32_t>& kept, int32_t inherited) {
  const auto found = kept.find(element);
  const int32_t state = found != kept.end() ? found->second : inherited;
  if (state >= 0) element->SetEtatSelection(state, true);
  const int32_t passed = (state == 0 || state == 1) ? state : -1;
  for (TElementPrn* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    RestaureSelection(child, kept, passed);
}

}  // namespace

void TClientPrint::SetRoot(TElementPrn* root) {
  _root = root;
  if (ListEdition) ListEdition->Racine = root;
  ::SetRoot(root);
  if (Printout) Printout->SetList(root);
  if (!root || root == _racine_selection_defaut) return;
  _racine_selection_defaut = root;
  _selection_defaut.clear();
  GardeSelection(root, _selection_defaut);
}

bool TClientPrint::CmActiverListeNonVide() const { return ListBox && ListBox->GetCount() > 0; }

bool TClientPrint::CmActiverRestaurerDefautSelection() const {
  return GetRoot() && GetRoot()->IsPersonalised() && CmActiverListeNonVide();
}

void TClientPrint::SelectDossierComplet() {
  wyq::Trace trace("TClientPrint::SelectDossierComplet");
  if (ListBox) ListBox->CheckAllItems(true);
}

void TClientPrint::DeSelectDossier() {
  wyq::Trace trace("TClientPrint::DeSelectDossier");
  if (ListBox) ListBox->CheckAllItems(false);
}

void TClientPrint::RestaurerDefautSelection() {
  wyq::Trace trace("TClientPrint::RestaurerDefautSelection");
  TElementPrn* root = GetRoot();
  if (!root || !(root->IsPersonalised() || GetPositionBoutonToutVoir() == 1)) return;
  if (root == _racine_selection_defaut) RestaureSelection(root, _selection_defaut, -1);
  ResetListeBoxEtChargementListeBox();
  ChgtCBFromListBox();
}

void TClientPrint::ToutDevelopper() {
  wyq::Trace trace("TClientPrint::ToutDevelopper");
  if (ListBox) ListBox->ToutDevelopper();
}

void TClientPrint::ToutRefermer() {
  wyq::Trace trace("TClientPrint::ToutRefermer");
  if (ListBox) ListBox->ToutRefermer();
}

void TClientPrint::ToutVoir() {
  wyq::Trace trace("TClientPrint::ToutVoir");
  GestionBoutonToutVoir(1);
  ResetListeBoxEtChargementListeBox();
}

void TClientPrint::VoirSelection() {
  wyq::Trace trace("TClientPrint::VoirSelection");
  GestionBoutonToutVoir(0);
  ResetListeBoxEtChargementListeBox();
}

void TClientPrint::GestionBoutonToutVoir(int32_t iPositionBt) {
  wyq::Trace trace("TClientPrint::GestionBoutonToutVoir", "iPositionBt", iPositionBt);
  SetPositionBoutonToutVoir(iPositionBt);
  if (RacinePerso && RacinePerso == GetRoot() && ModeBtSelectionPerso == 2) EtatBtSelectionPerso = iPositionBt != 0;
}

void TClientPrint::MiseAJourbDocVisible() {
  wyq::Trace trace("TClientPrint::MiseAJourbDocVisible");
  const int32_t position = GetPositionBoutonToutVoir();
  if (GetRoot() && position != 2) PourChaqueEnfant(GetRoot(), MiseAJourbVisibleElement{position == 1}, true);
}

int32_t TClientPrint::GetPositionBoutonToutVoir() const { return bToutVoir; }
void TClientPrint::SetPositionBoutonToutVoir(int32_t position) { bToutVoir = position; }
