// The sizes in pixels the chart library asks of the report component: a
// length in a unit, measured against the drawing area of a report page (the
// paper less the page margins, turned for a landscape page), at the
// resolution of the page-dimension service.
#pragma once

#include <cstdint>

namespace fuzz::session {

// Aborts unless `pixels` is the length `length` of unit `unit` (a
// vrd::ENUNIT) in pixels, across the page's drawing area or (`height`) down
// it, for a page of properties `page_properties` (1 landscape): worked out
// from the paper the printer gives (checked against the host's printers),
// the margins and the resolution. `through` names the way it was asked.
void CheckPixels(int32_t pixels, int32_t length, int32_t unit, int32_t page_properties, bool height,
                 const char* through);

}  // namespace fuzz::session
