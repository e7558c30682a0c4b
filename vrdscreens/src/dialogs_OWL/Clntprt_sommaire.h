// The function objects of the table of contents: the walk that numbers the
// selected pages of the selected documents and collects their titles, and
// the search for the table-of-contents element.
#pragma once

#include <cstdint>
#include <vector>

#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"
#include "wyq/trace.h"

// Numbers the pages of one document and appends its items with the printed
// page numbers to the global list.
class NumeroteLesPagesDesTitres {
 public:
  using Iterator = std::vector<TocItem>::const_iterator;
  NumeroteLesPagesDesTitres(int32_t* compteur, Iterator debut, Iterator fin)
      : _compteur(compteur), _debut(debut), _fin(fin) {}
  void operator()(TElementPrn* element, bool& continuer);

 private:
  int32_t* _compteur;
  int32_t _index_page = 0;
  Iterator _debut;
  Iterator _fin;
};

// Walks chapters and numbers the selected, present, visible documents.
class CreeLeSommaire {
 public:
  explicit CreeLeSommaire(int32_t* compteur) : _compteur(compteur) {}
  void operator()(TElementPrn* element, bool& continuer);

 private:
  int32_t* _compteur;
};

// The element when it is the table of contents, else null.
struct GetSommaire {
  TElementPrn* operator()(TElementPrn* element) const {
    wyq::Trace trace("GetSommaire::operator()", "element", element);
    return trace.result(element && element->IsSommaire() ? element : nullptr);
  }
};

// The first non-null answer of `predicate` over the direct children.
template <class P>
TElementPrn* ChercheEnfant(TElementPrn* element, P predicate) {
  wyq::Trace trace("ChercheEnfant", "element", element);
  if (!element) return trace.result<TElementPrn*>(nullptr);
  for (TElementPrn* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    if (TElementPrn* found = predicate(child)) return trace.result(found);
  return trace.result<TElementPrn*>(nullptr);
}
