// Page numbering of a print or PDF run for the page headers and footers:
// numbered pages count from the start page number, the unnumbered pages
// before them are not counted, unnumbered pages get -1 (so a page shows the
// number the table of contents gives it). The numbering lives as long as its
// run, however the run ends: the document properties then have again the
// numbers they held when it began (-1, or those of the page of a run that
// host code running inside it started this one from).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs_OWL/Prnoutcl.h"

namespace vrdscreens {

class PageNumbering {
 public:
  PageNumbering();
  ~PageNumbering();
  PageNumbering(const PageNumbering&) = delete;
  PageNumbering& operator=(const PageNumbering&) = delete;

  // Counts the pages of the print-out; false when a page the print-out has
  // cannot be taken.
  bool Count(TMDIPrintOut& printout);
  // Sets the current page number and total of the document properties for
  // page `page` (from 1).
  void Apply(const TPagePrn& pageprn, int32_t page) const;

 private:
  // The numbers the document properties held as the run began.
  int32_t _current_before;
  int32_t _total_before;
  int32_t _numbered = 0;
  std::vector<int32_t> _unnumbered_before;  // per page of the run
  int32_t _offset = 0;
};

}  // namespace vrdscreens
