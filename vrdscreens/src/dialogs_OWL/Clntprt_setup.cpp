// The print client window's printer set-up: the printer dialog, then, when
// the printer or its settings changed, the preview, pages, table of contents
// and list rebuilt with the same place selected again.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/trace.h"

void TClientPrint::ReconfigPrinter(OWL::TWindow* parent) {
  wyq::Trace trace("TClientPrint::ReconfigPrinter", "parent", parent);
  if (!VrdPrinter::GetInstance(nullptr).SetupAndReturnMakeChange(parent)) return;
  TElementPrn* element = nullptr;
  int32_t numPage = 0;
  if (GetHandle() && ListBox) ListBox->LocaliseSelection(element, numPage);
  ReinitialiseDonneesApercu();
  if (bSansChargement) return;
  CreeLesPages();
  CreeSommaire();
  ResetListeBoxEtChargementListeBox();
  if (GetHandle() && ListBox) {
    ListBox->RepositionneSelection(element, numPage);
    HandleSelChngFromListBox();  // the preview shows the selected page again
    ZoomInOrOut();
  }
}

void TClientPrint::CmPrintSetup() {
  wyq::Trace trace("TClientPrint::CmPrintSetup");
  ReconfigPrinter(this);
}

intptr_t TClientPrint::HandleConfigImprimante(intptr_t, intptr_t parent) {
  wyq::Trace trace("TClientPrint::HandleConfigImprimante");
  ReconfigPrinter(reinterpret_cast<OWL::TWindow*>(parent));
  return 0;
}
