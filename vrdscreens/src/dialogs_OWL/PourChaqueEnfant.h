// The child walk of the report screens over an engine element.
#pragma once

#include "vrdengine/element_prn.h"
#include "wyq/trace.h"

// Calls `f(child, continuer)` for each child of `parent`, from the first along
// the next-sibling links, while `continuer` holds; the next sibling is read
// before the call, so `f` may detach the child it is given.
template <class F>
void PourChaqueEnfant(TElementPrn* parent, F&& f, bool continuer) {
  wyq::Trace trace("PourChaqueEnfant");
  if (!parent) return;
  for (TElementPrn* child = parent->GetFirstChild(); child && continuer;) {
    TElementPrn* next = child->GetNextSibling();
    f(child, continuer);
    child = next;
  }
}
