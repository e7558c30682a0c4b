// Page numbering of a print or PDF run for the page headers and footers:
// numbered pages count from the start page number, the unnumbered pages of
// the whole run are taken off, unnumbered pages get -1.
#pragma once

#include <cstdint>

#include "dialogs_OWL/Prnoutcl.h"

namespace vrdscreens {

class PageNumbering {
 public:
  // Counts the pages of the print-out; false when a page the print-out has
  // cannot be taken.
  bool Count(TMDIPrintOut& printout);
  // Sets the current page number and total of the document properties for
  // page `page` (from 1).
  void Apply(const TPagePrn& pageprn, int32_t page) const;
  // Clears the numbers of the document properties (-1).
  static void Clear();

 private:
  int32_t _numbered = 0;
  int32_t _unnumbered = 0;
  int32_t _offset = 0;
};

}  // namespace vrdscreens
