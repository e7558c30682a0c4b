// The print client window's printer and page set-up: the printer dialog or
// the page set-up window, then, when something changed, the page dressing
// read again from the configuration and the preview, pages, table of
// contents and list rebuilt with the same place selected again.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/vcl_windows.h"
#include "dialogs_OWL/waiting_cursor.h"
#include "dialogs_OWL/edition_param.h"
#include "wyqctrl/docking.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/trace.h"

void TClientPrint::ReconfigPrinter(OWL::TWindow* parent) {
  wyq::Trace trace("TClientPrint::ReconfigPrinter", "parent", parent);
  // The pages an output of the window writes are not made again meanwhile.
  if (SortieEnCours()) return;
  if (!VrdPrinter::GetInstance(nullptr).SetupAndReturnMakeChange(parent)) return;
  WaitingCursor waiting;
  TElementPrn* element = nullptr;
  int32_t numPage = 0;
  if (GetHandle() && ListBox) ListBox->LocaliseSelection(element, numPage);
  GetDimPageEdition();  // the margins are laid out again on the new printer's paper
  ReinitialiseDonneesApercu();
  if (bSansChargement) return;
  CreeLesPages();
  CreeSommaire();
  ResetListeBoxEtChargementListeBox();
  if (GetHandle()) {
    RepositionneSelection(element, numPage);
    ZoomInOrOut();
  }
}

void TClientPrint::CmPrintSetup() {
  wyq::Trace trace("TClientPrint::CmPrintSetup");
  ReconfigPrinter(this);
}

intptr_t TClientPrint::HandleConfigImprimante(intptr_t, intptr_t parent) {
  wyq::Trace trace("TClientPrint::HandleConfigImprimante", "parent", reinterpret_cast<OWL::TWindow*>(parent));
  ReconfigPrinter(reinterpret_cast<OWL::TWindow*>(parent));
  return trace.result(0);
}

void TClientPrint::Pagination(OWL::TWindow* ignoredParent) {
  wyq::Trace trace("TClientPrint::Pagination", "parent", ignoredParent);
  // The pages an output of the window writes are not made again meanwhile.
  if (SortieEnCours()) return;
  OWL::TWindowEx* floating = nullptr;
  if (EditionParam && EditionParam->DockBar) {
    floating = dynamic_cast<TFloatingSlipWyq*>(EditionParam->DockBar->GetParentO());
    if (floating) floating->EnableWindow(false);
  }
  OWL::TWindow* parent = GetParentO();
  const int32_t changed = LanceFenetreOptMiseEnPage(parent ? parent->GetHandle() : nullptr, ListEdition.get());
  if (floating) floating->EnableWindow(true);
  if (changed == 0) return;
  WaitingCursor waiting;
  TElementPrn* element = nullptr;
  int32_t numPage = 0;
  if (GetHandle() && ListBox) ListBox->LocaliseSelection(element, numPage);
  GetDimPageEdition();  // the pages are made again with the new page set-up
  ReinitialiseDonneesApercu();
  CreeLesPages();
  CreeSommaire();
  ResetListeBoxEtChargementListeBox();
  if (ListBox && ListBox->IsCreated()) RepositionneSelection(element, numPage);
  if (GetHandle()) ZoomInOrOut();
}

void TClientPrint::CmMiseEnPage() {
  wyq::Trace trace("TClientPrint::CmMiseEnPage");
  Pagination(this);
}

intptr_t TClientPrint::HandleMiseEnPage(intptr_t, intptr_t) {
  wyq::Trace trace("TClientPrint::HandleMiseEnPage");
  Pagination(this);
  return trace.result(0);
}
