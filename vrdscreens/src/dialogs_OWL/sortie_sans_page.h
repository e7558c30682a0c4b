// An output of the documents ticked for it, some of which could not be made
// (their document module missing or failing). When no page of a document
// goes out, the output is not produced, whatever table of contents or user
// pages it would hold: nothing is printed or written, the user is told, and
// the run reports a failure. When pages of other documents go out, the
// output is produced with them and the user is told which documents it
// lacks. An output of a report whose pages the user unticked goes on as
// ever.
#pragma once

#include <string>
#include <vector>

#include "vrdengine/element_prn.h"

namespace vrdscreens {

// A page of a document proper: neither the table of contents' nor a page
// the user added.
bool PageDeDocument(const TElementPrn* page);

// The titles of the ticked, shown documents under `root` that their module
// could not make, in tree order.
std::vector<std::string> DocumentsNonConstruits(const TElementPrn* root);

// The output is not produced: the user is told and the failure reported.
void SignaleSortieSansPage();

// The output was produced without the documents `titres`: the user is told
// which.
void SignaleDocumentsAbsents(const std::vector<std::string>& titres);

}  // namespace vrdscreens
