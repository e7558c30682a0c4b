// What becomes of a page set-up the user accepted with a change (OK on a
// set-up other than the one the window showed). Where the settings folder
// cannot be written, the set-up cannot be saved: the user must be told (a
// message), and the configuration stays as it was. A set-up the user was
// told nothing about is in force: each page of the next print job shows the
// header and footer texts it gave them, unless it was taken while an output
// ran (that output ends as it began) or another set-up came before the next
// job.
#pragma once

#include <string>
#include <vector>

#include "vrdscreens/scripted_dialogs.h"

namespace fuzz::session {

// The page set-up window's script answered: `shown` is what the window
// showed, `chosen` what the user asked for with OK (null: Cancel).
// `during_output`: a preview is open or an output of a window runs.
void PageSetupAnswered(const vrdscreens::dialogs::PageSetup& shown,
                       const vrdscreens::dialogs::PageSetup* chosen, bool during_output);
// The printer set-up's script answered (its orientation may change the
// pages from then on).
void PrinterSetupAnswered();
// Another process saved a page set-up giving every page `texts`, at the
// host's top: the host's next print job shows them.
void PageSetupSavedElsewhere(std::vector<std::string> texts);
// At the host's top, once its step has returned.
void CheckPageSetups();
// A fresh input.
void ForgetPageSetups();

}  // namespace fuzz::session
