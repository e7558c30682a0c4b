// The lines of the migration's logger, "tessaly.qmx.transform", at every
// level, as the suite's Windows-1252 texts.
#pragma once

#include <vector>

#include "transformer_input/chain_model.h"

namespace fuzz::xslt {

// Starts capturing (once per process); the lines logged since the last Take.
std::vector<Line> TakeLines();

}  // namespace fuzz::xslt
