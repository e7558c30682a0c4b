// The engine's page dressing (margins, header, footer, page numbering,
// backgrounds) while outputs run: an output keeps the dressing it began with
// to its end. A page set-up kept meanwhile (opened by host code through the
// report component, or in another window) is in the configuration at once,
// and is handed to the engine once the last output running is over.
//
// Host code running inside an output may open a window of its own (a
// preview, a dialog, a hidden window of an entry point): that window is
// dressed as the configuration and the edition values stand when it opens,
// its own outputs and page set-ups go as in any window, and when it goes
// the engine has again the dressing of the output it was opened in.
#pragma once

#include <memory>

#include "vrdengine/dim_page_edition.h"

namespace vrdscreens {

// Hands the configuration's page dressing to the engine, now, or while an
// output runs once the last one is over; answers the configuration's print
// flags either way. Outputs of the windows a window was opened inside do
// not hold back the dressing of that window.
vrdengine::PrintFlags AppliqueHabillage();

// Marks an output for the time of its run, however it ends.
class HabillageDeSortie {
 public:
  HabillageDeSortie();
  ~HabillageDeSortie();
  HabillageDeSortie(const HabillageDeSortie&) = delete;
  HabillageDeSortie& operator=(const HabillageDeSortie&) = delete;
};

// Marks a window of the report screens for its whole life. One made while
// an output runs keeps the engine's dressing of that output, and gives it
// back to the engine when it goes, however it goes.
class HabillageDeFenetre {
 public:
  HabillageDeFenetre();
  ~HabillageDeFenetre();
  HabillageDeFenetre(const HabillageDeFenetre&) = delete;
  HabillageDeFenetre& operator=(const HabillageDeFenetre&) = delete;

 private:
  // What the window keeps of the output it was opened in; null when no
  // output ran as the window was made.
  struct Englobante;
  std::unique_ptr<Englobante> _englobante;
};

}  // namespace vrdscreens
