// Rows of a document list inserted and removed in one pass. A list box moves
// every row below a row inserted or deleted: rows put in or taken out one at a
// time above many others move those others each time, a cost that grows with
// the square of the list. Here the rows below the first one that changes are
// read once, the list is cut from its end (no row moves) and the rows it is to
// hold from there are appended: the work grows with the rows from there on.
// The rows keep their texts, data and selection, and the first row shown
// stays where inserting or deleting them one at a time would leave it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "vrdengine/element_prn.h"

namespace vrdscreens {

// Removes the rows from `debut` on whose item data `retire` answers true;
// `retire` is asked once for each of those rows, in order.
void RetireLignes(OWL::TListBox& list, int32_t debut, const std::function<bool(uintptr_t)>& retire);

// Removes rows `debut` to `fin` (excluded).
void RetirePlage(OWL::TListBox& list, int32_t debut, int32_t fin);

// Opens rows in one pass: `ouvre(element)` answers the children to list
// right under the row of `element` when that row opens (and marks it open),
// none when it does not; each row is asked once, from the top, the rows
// listed under another being asked in turn (depth first). A child's row
// reads its title without escapes.
void OuvreLignes(OWL::TListBox& list, const std::function<std::vector<TElementPrn*>(TElementPrn*)>& ouvre);

// Rows inserted right under row `ligne` one at a time: while the object
// lives the rows below it are set aside, so that each row inserted goes at
// the end of the list, and they come back under the new rows at its end.
class SuiteMiseDeCote {
 public:
  SuiteMiseDeCote(OWL::TListBox& list, int32_t ligne);
  ~SuiteMiseDeCote();
  SuiteMiseDeCote(const SuiteMiseDeCote&) = delete;
  SuiteMiseDeCote& operator=(const SuiteMiseDeCote&) = delete;

  struct Ligne {
    std::string texte;
    uintptr_t donnee = 0;
    bool choisie = false;
  };

 private:
  OWL::TListBox& _list;
  int32_t _haut;
  std::vector<Ligne> _suite;
};

}  // namespace vrdscreens
