// The two windows of the outside dialogs library that the report screens
// open: the page set-up window and the RTF export window. Both are modal and
// answered by the host's scripts.
#pragma once

#include <cstdint>

#include "vrdscreens/win_types.h"

class TEditionPrint;
class TGestionListEdition;

// The page set-up window over `parent`, opened on the configuration's page
// set-up for the edition list `liste` (may be null); answers non-zero when the
// user changed it (the configuration then holds and has saved the change).
int32_t LanceFenetreOptMiseEnPage(HWND parent, TGestionListEdition* liste);

// The RTF export window over `parent`, exporting `edition`'s report; closed
// without an export, the output counts as cancelled by the user.
void LanceFenetreExportEdition(HWND parent, TEditionPrint& edition);
