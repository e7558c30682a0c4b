// The engine's page dressing (margins, header, footer, page numbering,
// backgrounds) while outputs run: an output keeps the dressing it began with
// to its end. A page set-up kept meanwhile (opened by host code through the
// report component, or in another window) is in the configuration at once,
// and is handed to the engine once the last output running is over.
#pragma once

#include "vrdengine/dim_page_edition.h"

namespace vrdscreens {

// Hands the configuration's page dressing to the engine, now, or while an
// output runs once the last one is over; answers the configuration's print
// flags either way.
vrdengine::PrintFlags AppliqueHabillage();

// Marks an output for the time of its run, however it ends.
class HabillageDeSortie {
 public:
  HabillageDeSortie();
  ~HabillageDeSortie();
  HabillageDeSortie(const HabillageDeSortie&) = delete;
  HabillageDeSortie& operator=(const HabillageDeSortie&) = delete;
};

}  // namespace vrdscreens
