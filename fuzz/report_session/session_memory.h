// The host at work all day: report sessions opened and closed again and
// again, through a facade object (its word-processor preferences, left at
// once) and directly (EditionInitialiserAutonome, EditionLibererAutonome).
// What the process holds must not grow with their number: the memory in use
// after the first round of sessions and after three more rounds differ by
// less than a record kept per session would add.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// The step 'W' (at the host's top only, once per input: the rounds cost a
// few hundred sessions).
void ManySessions(Input& in);

}  // namespace fuzz::session
