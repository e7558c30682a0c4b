// An output that would put out no page because the documents ticked for it
// could not be made (their document module missing or failing) is not
// produced: nothing is printed or written, the user is told, and the run
// reports a failure. An output of a report whose pages the user unticked
// goes on as ever.
#pragma once

#include "vrdengine/element_prn.h"

namespace vrdscreens {

// True when a ticked, shown document under `root` could not be made by its
// module.
bool DocumentsNonConstruits(const TElementPrn* root);

// The output is not produced: the user is told and the failure reported.
void SignaleSortieSansPage();

}  // namespace vrdscreens
