/*
 * Turns a false answer from the export script into a cancelled outcome; `parent` goes to the trace
 * alone.
 */
#include "dialogs_OWL/vcl_windows.h"

#include "dialogs_OWL/scripts.h"
#include "vrdengine/issue_sortie.h"
#include "wyq/trace.h"

void LanceFenetreExportEdition(HWND parent, TEditionPrint& edition) {
  wyq::Trace trace("LanceFenetreExportEdition", "parent", parent);
  if (!vrdscreens::dialogs::RunExportWindowScript(edition))
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::annulee);
}
