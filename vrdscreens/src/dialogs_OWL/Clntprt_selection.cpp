// The print client window's selection and visibility commands: tick or untick
// everything, restore the default selection, expand or collapse the tree,
// show every document or only the ticked ones.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/trace_values.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyq/trace.h"

namespace {

// Recomputes the shown flags: every element when `showAll`, else the ticked
// ones; elements with children are marked expanded; the chapters of a shown
// element are shown.
struct MiseAJourbVisibleElement {
  // True shows elements whatever their tick; it is passed unchanged down the recursion.
  bool showAll;
  void operator()(TElementPrn* element, bool& continuer) const {
    wyq::Trace trace("MiseAJourbVisibleElement::operator()", "element", element, "continuer", continuer);
    // An element that is not present keeps its flags, and its children are not visited from here.
    if (!element || !element->IsPresent()) return;
    // Any non-zero selection state counts as ticked, not just 1.
    element->SetVisible(showAll || element->GetEtatSelectionEx(false) != 0);
    if (element->HasChildren(false)) {
      element->SetDeveloppe(true);
      // The functor passes itself on, so each level applies the same rule to its own children.
      PourChaqueEnfant(element, *this, true);
    } else {
      element->SetDeveloppe(false);
    }
    // Called last, once the flags of this element and of its children are set.
    element->CoherenceSuperieurebDocVisible();
  }
};

}  // namespace

// The new root goes to the edition list, to the global SetRoot and to the print-out if one exists.
// A print-out made later takes its root from GetRoot() in CreePrintout. ListEdition must be set
// before the call.
void TClientPrint::SetRoot(TElementPrn* root) {
  wyq::Trace trace("TClientPrint::SetRoot", "root", root);
  ListEdition->SetRacine(root);
  ::SetRoot(root);
  if (Printout) Printout->SetList(root);
}

// Shared test of the command enablers: false both without a list box and with an empty one.
bool TClientPrint::ListeNonVide() const { return ListBox && ListBox->GetCount() > 0; }

void TClientPrint::CmActiverSelectDossierComplet(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverSelectDossierComplet", "ce", ce);
  ce.Enable(ListeNonVide());
}

void TClientPrint::CmActiverDeSelect(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverDeSelect", "ce", ce);
  ce.Enable(ListeNonVide());
}

void TClientPrint::CmActiverToutDevelopper(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverToutDevelopper", "ce", ce);
  ce.Enable(ListeNonVide());
}

void TClientPrint::CmActiverToutRefermer(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverToutRefermer", "ce", ce);
  ce.Enable(ListeNonVide());
}

void TClientPrint::CmActiverRestaurerDefautSelection(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverRestaurerDefautSelection", "ce", ce);
  // Needs a root with a personalised selection as well as a filled list.
  ce.Enable(GetRoot() && GetRoot()->IsPersonalised() && ListeNonVide());
}

void TClientPrint::CmActiverFermerApercu(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverFermerApercu", "ce", ce);
  ce.Enable(true);
}

void TClientPrint::SelectDossierComplet() {
  wyq::Trace trace("TClientPrint::SelectDossierComplet");
  if (SortieEnCours()) return;  // the output's ticks and documents stay
  // The ticks are changed in the list box first; ChgtCBFromListBox then runs on the result.
  if (ListBox) ListBox->CheckAllItems(true);
  ChgtCBFromListBox();
}

void TClientPrint::DeSelectDossier() {
  wyq::Trace trace("TClientPrint::DeSelectDossier");
  if (SortieEnCours()) return;  // the output's ticks and documents stay
  if (ListBox) ListBox->CheckAllItems(false);
  ChgtCBFromListBox();
}

void TClientPrint::RestaurerDefautSelection() {
  wyq::Trace trace("TClientPrint::RestaurerDefautSelection");
  if (SortieEnCours()) return;  // the output's ticks and documents stay
  TElementPrn* root = GetRoot();
  // A root that is not personalised is still accepted when the show-all position is 1.
  if (!ListEdition || !root || !(root->IsPersonalised() || GetPositionBoutonToutVoir() == 1)) return;
  // The tree is restored first, then the list box is loaded again, then ChgtCBFromListBox runs;
  // loading the list earlier would show the old ticks.
  root->RestaurerDefautSelection();
  ResetListeBoxEtChargementListeBox();
  ChgtCBFromListBox();
}

void TClientPrint::ToutDevelopper() {
  wyq::Trace trace("TClientPrint::ToutDevelopper");
  // Expanding and collapsing are passed straight to the list box and, unlike the selection
  // commands, are not blocked while an output runs.
  if (ListBox) ListBox->ToutDevelopper();
}

void TClientPrint::ToutRefermer() {
  wyq::Trace trace("TClientPrint::ToutRefermer");
  if (ListBox) ListBox->ToutRefermer();
}

void TClientPrint::ToutVoir() {
  wyq::Trace trace("TClientPrint::ToutVoir");
  if (SortieEnCours()) return;  // the output's ticks and documents stay
  // The position is stored before the list box is loaded again, so the reload finds the new value.
  GestionBoutonToutVoir(1);
  ResetListeBoxEtChargementListeBox();
}

void TClientPrint::VoirSelection() {
  wyq::Trace trace("TClientPrint::VoirSelection");
  if (SortieEnCours()) return;  // the output's ticks and documents stay
  // Position 0 keeps only the ticked elements visible, as opposed to 1 in ToutVoir.
  GestionBoutonToutVoir(0);
  ResetListeBoxEtChargementListeBox();
}

void TClientPrint::GestionBoutonToutVoir(int32_t iPositionBt) {
  wyq::Trace trace("TClientPrint::GestionBoutonToutVoir", "iPositionBt", iPositionBt);
  SetPositionBoutonToutVoir(iPositionBt);
  // The personal selection's button state follows only when its root is the current one and the
  // mode is 2. The first test keeps two null roots from counting as a match.
  if (RacinePerso() && RacinePerso() == GetRoot() && ModeBtSelectionPerso == 2) EtatBtSelectionPerso = iPositionBt != 0;
}

void TClientPrint::MiseAJourbDocVisible() {
  wyq::Trace trace("TClientPrint::MiseAJourbDocVisible");
  const int32_t position = GetPositionBoutonToutVoir();
  // Position 1 gives showAll true and 0 gives false, leaving the ticked elements; position 2
  // leaves the flags as they are.
  if (GetRoot() && position != 2) PourChaqueEnfant(GetRoot(), MiseAJourbVisibleElement{position == 1}, true);
}

// The root whose show-all flag is the window's show-all position: the edition
// list's current one.
TElementPrn* TClientPrint::RacineToutVoir() const { return ListEdition->Racine; }

int32_t TClientPrint::GetPositionBoutonToutVoir() const {
  wyq::Trace trace("TClientPrint::GetPositionBoutonToutVoir");
  // Without a current root the window's own bToutVoir answers. The setter chooses the same place,
  // so a value written is read back while the root stays the same; another root brings its own
  // position.
  return trace.result(RacineToutVoir() ? RacineToutVoir()->GetToutVoir() : bToutVoir);
}

void TClientPrint::SetPositionBoutonToutVoir(int32_t position) {
  wyq::Trace trace("TClientPrint::SetPositionBoutonToutVoir", "position", position);
  if (TElementPrn* root = RacineToutVoir())
    root->SetToutVoir(position);
  else
    bToutVoir = position;
}

void TClientPrint::InitBtToutVoir() {
  wyq::Trace trace("TClientPrint::InitBtToutVoir");
  if (!ListEdition) return;
  // Without a type list the position becomes 1, on the current root if there is one. With types
  // but no root, 0 goes into bToutVoir. With both, the root keeps its own position.
  if (!ListEdition->ListeTypes)
    SetPositionBoutonToutVoir(1);
  else if (!ListEdition->Racine)
    SetPositionBoutonToutVoir(0);
}
