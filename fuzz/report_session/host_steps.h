// The host's steps: sessions opened and closed, every entry point of the
// report screens and every run of the facade vrd::Vrd, the printer taken
// away and given back, read-only outputs, callbacks that throw or open
// another session. Each is read from the input; a run's answer is compared
// with what its user met.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// Takes one host step from the input (nothing once it is exhausted).
void HostStep(Input& in);

}  // namespace fuzz::session
