// The word-processor preferences of the RTF outputs: the folder they are
// written into, their file extension (without the dot) and the program that
// opens them (empty: the program associated with the extension). They are
// text elements of the configuration, read each time an output needs them.
#pragma once

#include <cstdint>

#include "vrdpagefmt/global_config.h"
#include "vrdscreens/win_types.h"

namespace vrdscreens {

vrd::EltConfigText& DossierGenerationRtf();
vrd::EltConfigText& ExtensionRtf();
vrd::EltConfigText& ProgrammeTraitementTexte();

// The three preferences back to their reference (saved) values, as after a
// refused RTF validation.
void ResetPreferencesTraitementTexte();

}  // namespace vrdscreens

// Opens the word-processor preferences dialog (10001) over the window
// `parent`; answers its result (1 OK, 2 Cancel). A host answers it through
// vrdscreens/scripted_dialogs.h.
int32_t LanceFenetreTraitementTexte(HWND parent);
