// The report session of the stand-alone entry points, opened and closed
// around each dialog or output run.
//
// The untyped handle `EditionParam` that EditionInitialiserAutonome answers
// is opaque: it names the session, a number of its own, never the address of
// anything a host may read or write, never given again once the session is
// closed; null when memory runs out before the session is open (nothing is
// thrown to the host). The host only hands it back to the entry points
// (vrdscreens/edition_launch.h) and to EditionLibererAutonome.
#pragma once

#include "vrdscreens/win_types.h"

extern "C" {
void* EditionInitialiserAutonome(HWND parent, bool center_screen);
void EditionLibererAutonome(void* EditionParam);
}
