// The tree edits of the printed-file preferences: moves, user pages and
// destruction of elements; the print parameters a window hands to the tree.
#include <algorithm>

#include "vrdengine/element_prn.h"

// Hands ownership of the element and its subtree to the caller; null when it has no parent.
// Ancestors' counts are adjusted here, but ticks stored in them stay until CoherenceSuperieure
// runs.
std::unique_ptr<TElementPrn> TElementPrn::Detache() {
  if (!_parent) return nullptr;
  auto& siblings = _parent->_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  TElementPrn* parent = _parent;
  // Read before the count changes: EtatChange compares this old state with the new one to move the
  // parent between its own parent's counts.
  const int32_t avant = parent->GetEtatSelectionEx(false);
  parent->Compte(*this, -1);
  std::unique_ptr<TElementPrn> self = std::move(*it);
  siblings.erase(it);
  _parent = nullptr;
  _next = nullptr;
  parent->Relie();
  parent->EtatChange(avant);
  return self;
}

// An index past the end appends.
void TElementPrn::Insere(std::unique_ptr<TElementPrn> child, size_t index) {
  child->_parent = this;
  const int32_t avant = GetEtatSelectionEx(false);
  Compte(*child, 1);
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(std::min(index, _children.size())),
                   std::move(child));
  Relie();
  EtatChange(avant);
}

void TElementPrn::Relie() {
  for (size_t i = 0; i < _children.size(); ++i)
    _children[i]->_next = i + 1 < _children.size() ? _children[i + 1].get() : nullptr;
}

// An element contains itself, and null is contained nowhere.
bool TElementPrn::Contient(const TElementPrn* element) const {
  for (const TElementPrn* e = element; e; e = e->_parent)
    if (e == this) return true;
  return false;
}

namespace {

// A chapter that lost an element shows what it still holds; one left empty
// keeps its own state.
void MontreCeQuIlReste(TElementPrn* chapitre) {
  // CoherenceSuperieure starts at the parent, so any child would do. With no children all counts
  // are 0, which EtatDesEnfants would answer as 1, ticking an empty chapter.
  if (chapitre && chapitre->GetFirstChild()) chapitre->GetFirstChild()->CoherenceSuperieure(false);
}

}  // namespace

void TElementPrn::DeplaceDansChapitre(TElementPrn* chapitre) {
  // Moving an element into itself or its own subtree would make a cycle of parents.
  if (!chapitre || Contient(chapitre)) return;
  TElementPrn* quitte = _parent;
  auto self = Detache();
  if (!self) return;
  chapitre->Insere(std::move(self), 0);
  // The chapters left and reached show what they hold now.
  MontreCeQuIlReste(quitte);
  CoherenceSuperieure(false);
}

void TElementPrn::DeplaceApres(TElementPrn* cible) {
  if (!cible || cible == this || !cible->_parent || Contient(cible)) return;
  TElementPrn* quitte = _parent;
  auto self = Detache();
  if (!self) return;
  TElementPrn* parent = cible->_parent;
  auto& siblings = parent->_children;
  // Looked up after Detache, since leaving the same parent shifts the positions: in A, B, C,
  // moving A after C finds C at 1 and inserts at 2, giving B, C, A.
  const auto it = std::find_if(siblings.begin(), siblings.end(), [cible](const auto& c) { return c.get() == cible; });
  parent->Insere(std::move(self), static_cast<size_t>(it - siblings.begin()) + 1);
  MontreCeQuIlReste(quitte);
  CoherenceSuperieure(false);
}

// On a null return the element passed in is destroyed with the parameter. Stored ticks of the
// ancestors are not worked out again here.
TElementPrn* TElementPrn::AjouteApres(std::unique_ptr<TElementPrn> element) {
  if (!_parent || !element) return nullptr;
  TElementPrn* raw = element.get();
  auto& siblings = _parent->_children;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  _parent->Insere(std::move(element), static_cast<size_t>(it - siblings.begin()) + 1);
  return raw;
}

std::string TElementPrn::GetModele() const {
  return _kind == CHAPITRE || _kind == DOCUMENT ? "Page utilisateur" : std::string();
}

TElementPrn* TElementPrn::AddNewPageListeEltEditions(TElementPrn* parent, const std::string& name) {
  if (!parent) return nullptr;
  auto page = std::make_unique<TDocumentPrn>(name, 0);
  page->SetPageUtilisateur(true);
  TElementPrn* raw = page.get();
  parent->Insere(std::move(page), 0);
  // The new page is ticked: the chapters above it show it.
  raw->CoherenceSuperieure(false);
  return raw;
}

void TElementPrn::DetruitElement(TElementPrn*& element) {
  if (!element) return;
  // Kept now, because the element is gone once the next statement ends.
  TElementPrn* parent = element->_parent;
  element->Detache();  // the returned owner frees the subtree
  element = nullptr;
  MontreCeQuIlReste(parent);
}

void TElementPrn::AppliqueParam(TZelParam* param) {
  if (!param) return;
  _param = std::make_unique<TZelParam>(*param);
  // The title is a borrowed pointer that may not outlive the caller's block, so the kept copy
  // drops it.
  _param->titre_document = nullptr;
}

// The nearest block wins, starting with the element's own; the element holding it keeps ownership,
// and its next AppliqueParam replaces it.
const TZelParam* TElementPrn::GetParamApplique() const {
  for (const TElementPrn* e = this; e; e = e->_parent)
    if (e->_param) return e->_param.get();
  return nullptr;
}
