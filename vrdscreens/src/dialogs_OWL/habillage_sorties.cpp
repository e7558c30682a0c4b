#include "dialogs_OWL/habillage_sorties.h"

#include <cstdint>

#include "wyq/trace.h"

namespace vrdscreens {
namespace {

// The outputs running now, and whether a dressing waits for them to end.
int32_t g_sorties = 0;
bool g_en_attente = false;

}  // namespace

vrdengine::PrintFlags AppliqueHabillage() {
  wyq::Trace trace("vrdscreens::AppliqueHabillage", "sorties", g_sorties);
  if (g_sorties == 0) return vrdengine::AppliqueDimPageEdition();
  g_en_attente = true;
  return vrdengine::PrintFlagsDeConfig();
}

HabillageDeSortie::HabillageDeSortie() { ++g_sorties; }

HabillageDeSortie::~HabillageDeSortie() {
  if (--g_sorties > 0 || !g_en_attente) return;
  // Left waiting when the engine could not take it (out of memory): the
  // next one hands it over.
  try {
    vrdengine::AppliqueDimPageEdition();
    g_en_attente = false;
  } catch (...) {
  }
}

}  // namespace vrdscreens
