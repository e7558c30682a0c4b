// Function objects that turn the report tree into rows of the document tree
// list: a whole subtree listed depth first, or the rows under one element
// expanded or collapsed in place.
#pragma once

#include <cstdint>

#include "dialogs_OWL/Lboxprn.h"

// Lists an element and, when it has children, its subtree right after it.
struct AjouteElement {
  TListBoxPrint* list;
  bool showAll;
  void operator()(TElementPrn* element, bool& continuer) const;
};

// Expand: inserts a direct child after row `position`, then moves
// `position` onto it. Collapse: removes the rows deeper than `depth` that
// follow the selected row.
struct DeveloppeElement {
  TListBoxPrint* list;
  int32_t depth;
  int32_t& position;
  bool expand;
  void operator()(TElementPrn* child, bool& continuer) const;
};
