// The drawing area of a report page: the paper of the page-dimension service
// (A4 when the printer gave none) less the page margins, turned for a
// landscape page.
#pragma once

#include <cstdint>

#include "vrdpagefmt/dimension.h"

class TPageSettings {
 public:
  // The page properties: 1 for a landscape page, anything else portrait.
  void set_page_properties(int32_t properties) { _landscape = properties == 1; }
  vrd::Dimension getDrawAreaWidth() const;
  vrd::Dimension getDrawAreaHeight() const;

 private:
  bool _landscape = false;
};
