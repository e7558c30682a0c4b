/*
 * Rewrites the tail of a list box in one go. LitLigne reads the rows to keep into memory, Remplace
 * cuts the list from the first changed row and appends the new tail, and Montre puts the scroll
 * position back. RetireLignes, RetirePlage and OuvreLignes differ only in how they build that
 * tail. SuiteMiseDeCote spreads the same steps over its lifetime: its constructor reads and cuts,
 * its destructor appends and scrolls.
 */
#include "dialogs_OWL/lignes_liste.h"

#include <algorithm>

namespace vrdscreens {
namespace {

using Ligne = SuiteMiseDeCote::Ligne;

Ligne LitLigne(const OWL::TListBox& list, int32_t row) {
  Ligne ligne;
  const int32_t length = list.GetStringLen(row);
  if (length > 0) {
    // One extra character leaves room for the terminator; the string is then trimmed to the count
    // read, so a 5-character row uses a buffer of 6 and ends at size 5.
    ligne.texte.resize(static_cast<size_t>(length) + 1);
    const int32_t read = list.GetString(ligne.texte.data(), length + 1, row);
    ligne.texte.resize(read > 0 ? static_cast<size_t>(read) : 0);
  }
  ligne.donnee = list.GetItemData(row);
  ligne.choisie = row == list.GetSelIndex();
  return ligne;
}

Ligne LigneDe(TElementPrn* element) { return {element->SupprCaracEchappement(), reinterpret_cast<uintptr_t>(element)}; }

// Cuts the rows from `debut` on, from the last one.
void Coupe(OWL::TListBox& list, int32_t debut) {
  for (int32_t row = list.GetCount() - 1; row >= debut; --row) list.DeleteString(row);
}

void Ajoute(OWL::TListBox& list, const std::vector<Ligne>& lignes) {
  for (const Ligne& ligne : lignes) {
    const int32_t row = list.AddString(ligne.texte);
    // A row the list refuses is dropped, and its data and selection must not be set on a negative
    // index.
    if (row < 0) continue;
    list.SetItemData(row, ligne.donnee);
    if (ligne.choisie) list.SetSelIndex(row);
  }
}

// Inserting rows leaves the first row shown where it was; deleting them too,
// unless the list got too short for it: its last page then.
void Montre(OWL::TListBox& list, int32_t haut) {
  // The qualified name calls the base class handler directly, even if the list's class overrides
  // it.
  list.OWL::TListBox::EvVScroll(SB_THUMBPOSITION, static_cast<uint32_t>(haut), nullptr);
}

// Rows from `debut` on become `lignes`.
void Remplace(OWL::TListBox& list, int32_t debut, const std::vector<Ligne>& lignes) {
  // Read before the cut, since a shorter list may have to show another first row.
  const int32_t haut = list.GetTopIndex();
  Coupe(list, debut);
  Ajoute(list, lignes);
  Montre(list, haut);
}

// `ligne`, then the rows it opens onto, depth first.
void Ouvre(Ligne ligne, const std::function<std::vector<TElementPrn*>(TElementPrn*)>& ouvre,
           std::vector<Ligne>& lignes) {
  auto* element = reinterpret_cast<TElementPrn*>(ligne.donnee);
  lignes.push_back(std::move(ligne));
  // Item data 0 means a row without an element: it is kept but never asked to open.
  if (!element) return;
  for (TElementPrn* child : ouvre(element)) Ouvre(LigneDe(child), ouvre, lignes);
}

}  // namespace

void RetireLignes(OWL::TListBox& list, int32_t debut, const std::function<bool(uintptr_t)>& retire) {
  const int32_t count = list.GetCount();
  int32_t premiere = std::max(debut, 0);
  while (premiere < count && !retire(list.GetItemData(premiere))) ++premiere;
  if (premiere >= count) return;
  std::vector<Ligne> gardees;
  // Row `premiere` has already been asked and goes, so the scan resumes after it. With 5 rows
  // where 1 and 3 go, rows 2 and 4 are kept, the list is cut from 1 and they become rows 1 and 2.
  for (int32_t row = premiere + 1; row < count; ++row) {
    if (!retire(list.GetItemData(row))) gardees.push_back(LitLigne(list, row));
  }
  Remplace(list, premiere, gardees);
}

void RetirePlage(OWL::TListBox& list, int32_t debut, int32_t fin) {
  const int32_t count = list.GetCount();
  debut = std::max(debut, 0);
  fin = std::min(fin, count);
  if (debut >= fin) return;
  std::vector<Ligne> gardees;
  for (int32_t row = fin; row < count; ++row) gardees.push_back(LitLigne(list, row));
  Remplace(list, debut, gardees);
}

void OuvreLignes(OWL::TListBox& list, const std::function<std::vector<TElementPrn*>(TElementPrn*)>& ouvre) {
  const int32_t count = list.GetCount();
  for (int32_t premiere = 0; premiere < count; ++premiere) {
    auto* element = reinterpret_cast<TElementPrn*>(list.GetItemData(premiere));
    const std::vector<TElementPrn*> enfants = element ? ouvre(element) : std::vector<TElementPrn*>();
    if (enfants.empty()) continue;
    std::vector<Ligne> lignes;
    for (TElementPrn* child : enfants) Ouvre(LigneDe(child), ouvre, lignes);
    // The old rows below go through Ouvre too, so they are asked here and the outer loop must stop
    // after this pass.
    for (int32_t row = premiere + 1; row < count; ++row) Ouvre(LitLigne(list, row), ouvre, lignes);
    Remplace(list, premiere + 1, lignes);
    return;
  }
}

SuiteMiseDeCote::SuiteMiseDeCote(OWL::TListBox& list, int32_t ligne) : _list(list), _haut(list.GetTopIndex()) {
  // A `ligne` of -1 sets the whole list aside; with 6 rows and `ligne` 2, rows 3 to 5 are, and the
  // next row added becomes row 3.
  for (int32_t row = std::max(ligne + 1, 0); row < list.GetCount(); ++row) _suite.push_back(LitLigne(list, row));
  Coupe(list, std::max(ligne + 1, 0));
}

SuiteMiseDeCote::~SuiteMiseDeCote() {
  // The list must outlive this object, which holds only a reference to it. A row that was selected
  // when set aside is selected again here.
  Ajoute(_list, _suite);
  Montre(_list, _haut);
}

}  // namespace vrdscreens
