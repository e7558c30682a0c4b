// The print client window opens the print and export dialog.
#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "vrdscreens/VrdPrinter.h"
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
  // While the dialog runs the window reaches it, and the personal button's
  // state is not written; both end however the dialog ends, also by an
  // exception from a host callback.
  struct DialogueOuvert {
    TClientPrint& client;
    DialogueOuvert(TClientPrint& c, TApercuVRDForm* dialogue) : client(c) {
      client.Dialogue = dialogue;
      client.bEcritureEtatBtPerso = false;
    }
    ~DialogueOuvert() {
      client.Dialogue = nullptr;
      client.bEcritureEtatBtPerso = true;
    }
    DialogueOuvert(const DialogueOuvert&) = delete;
    DialogueOuvert& operator=(const DialogueOuvert&) = delete;
  } ouvert(*this, dialog.get());
  answer = dialog->Execute();
  bDialogueConfirme = answer != OWL::IDCANCEL;
  trace.result(answer);
  return answer;
}
