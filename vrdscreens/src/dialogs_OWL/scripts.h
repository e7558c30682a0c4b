// The scripts a host set for the report screens' windows (the public
// facility is vrdscreens/scripted_dialogs.h): each modal window runs its
// script through one of these when it opens.
#pragma once

#include "vrdscreens/scripted_dialogs.h"

class TApercuVRDForm;
class TParamEditionDlg;
class TDialogTraitementTexte;
class TFramePrint;
class TDialogGaugeTI;
class TPDFPrinterAbortDlg;
class TEditionPrint;

namespace vrdscreens::dialogs {

void RunScript(TApercuVRDForm& dialog);
void RunScript(TParamEditionDlg& dialog);
void RunScript(TDialogTraitementTexte& dialog);
void RunScript(TFramePrint& frame);
// False when the user cancelled (or no script answers).
bool RunOpenFileScript(OpenFileRequest& request);
bool RunPageSetupScript(PageSetup& setup);
// True when the user exported from the window before closing it.
bool RunExportWindowScript(TEditionPrint& edition);
// The modeless windows of an output run, given their user's input.
void RunScript(TDialogGaugeTI& dialog);
void RunScript(TPDFPrinterAbortDlg& dialog);

}  // namespace vrdscreens::dialogs
