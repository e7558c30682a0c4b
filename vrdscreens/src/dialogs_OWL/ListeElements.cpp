/*
 * Turns report elements into list rows, and takes rows away again, through function objects called
 * for one element at a time; the item data ties each row to its element.
 */
#include "dialogs_OWL/ListeElements.h"

#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/lignes_liste.h"
#include "wyq/trace.h"

void AjouteElement::operator()(TElementPrn* element, bool& continuer) const {
  wyq::Trace trace("AjouteElement::operator()", "element", element, "continuer", continuer);
  if (!element || !list) return;
  // The children of an element that is not visible are not walked either, so its whole subtree
  // stays out of the list.
  if (element->IsVisible(showAll)) {
    const int32_t row = list->AddString(element->SupprCaracEchappement());
    if (row >= 0) list->SetItemData(row, reinterpret_cast<uintptr_t>(element));
    if (element->HasChildren(false)) {
      element->SetDeveloppe(true);
      PourChaqueEnfant(element, *this, true);
    } else {
      element->SetDeveloppe(false);
    }
  }
  element->CoherenceSuperieure(false);
}

void DeveloppeElement::operator()(TElementPrn* child, bool& continuer) const {
  wyq::Trace trace("DeveloppeElement::operator()", "child", child, "continuer", continuer);
  if (!child || !list || list->GetSelIndex() < 0) return;
  if (expand) {
    if (!child->IsVisible(false)) return;
    // Shared by reference between calls: from 4, the first child goes to row 5 and the next to row
    // 6.
    ++position;
    const int32_t row = list->InsertString(child->SupprCaracEchappement(), position);
    if (row < 0) return;
    list->SetItemData(row, reinterpret_cast<uintptr_t>(child));
    return;
  }
  // Collapsing takes away every line listed under the element, the lines of
  // elements not shown included: while everything is shown, the list holds
  // those too.
  const int32_t debut = list->GetSelIndex() + 1;
  // The first call removes the whole run; calls for later siblings find no deeper row and get an
  // empty range.
  int32_t fin = debut;
  for (TElementPrn* e; fin < list->GetCount() && (e = list->ElementAt(fin)) && e->GetIndentLevel() > depth; ++fin)
    e->SetDeveloppe(false);
  vrdscreens::RetirePlage(*list, debut, fin);
}
