// What the message loop keeps for a window, dropped when the window closes
// or is deleted (internal to the class library).
#pragma once

#include "owl/window.h"

namespace OWL {

// The messages waiting for the window of `handle` and its timers are
// dropped: a window opened again on the same handle gets none of them.
void ForgetWindow(HWND handle);

}  // namespace OWL
