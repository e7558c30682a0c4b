#include "dialogs_OWL/vcl_windows.h"

#include "dialogs_OWL/scripts.h"
#include "wyq/trace.h"

void LanceFenetreExportEdition(HWND parent) {
  wyq::Trace trace("LanceFenetreExportEdition", "parent", parent);
  vrdscreens::dialogs::RunExportWindowScript();
}
