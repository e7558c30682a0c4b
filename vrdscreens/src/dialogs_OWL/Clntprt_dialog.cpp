// The print client window opens the print and export dialog.
#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/module.h"
#include "vrdscreens/VrdPrinter.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"

int32_t TClientPrint::ExecuteTImpAperExpDocumentDlg() {
  wyq::Trace trace("TClientPrint::ExecuteTImpAperExpDocumentDlg");
  int32_t answer = OWL::IDOK;
  TImpAperExpDocumentXfer xfer;
  VrdPrinter& printer = VrdPrinter::GetInstance(nullptr);
  FormatPrinterLabel(xfer.ImprimanteLabel, sizeof xfer.ImprimanteLabel, printer.get_device_name(),
                     printer.get_output_name());
  const bool center = EditionParam && EditionParam->CenterScreen();
  auto dialog = std::make_unique<TApercuVRDForm>(GetParentO(), this, 1414, &xfer, GetRoot(), ListEdition->ListeTypes,
                                                 GetRoot(), center, &vrdscreens::Module());
  Dialogue = dialog.get();
  // The personal button's state is not written while the dialog runs.
  bEcritureEtatBtPerso = false;
  answer = dialog->Execute();
  bEcritureEtatBtPerso = true;
  bDialogueConfirme = answer != OWL::IDCANCEL;
  dialog.reset();
  Dialogue = nullptr;
  trace.result(answer);
  return answer;
}
