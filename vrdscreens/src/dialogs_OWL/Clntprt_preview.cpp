// The print client window's preview: the print-out, the page window replaced
// when another page is shown, and the page's extent on the screen.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/trace_values.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/assert.h"
#include "wyq/trace.h"

// The print-out is made on first use and kept, so opening the preview and changing its page share
// one object; later calls change nothing.
void TClientPrint::CreePrintout() {
  wyq::Trace trace("TClientPrint::CreePrintout");
  if (!Printout) Printout = new TMDIPrintOut(FenetrePrincipale, GetRoot(), this);
}

void TClientPrint::CmPrintPreview() {
  wyq::Trace trace("TClientPrint::CmPrintPreview");
  CreePrintout();
  // Does nothing when a preview already exists, the window has no handle, no layout is set or the
  // printer is not ready. The null last argument means no page is given yet.
  if (!PreviewPage && GetHandle() && PrevLayout && VrdPrinter::GetInstance(nullptr).ready()) {
    PreviewPage = new TBigPreviewPage(PrevLayout, *Printout, nullptr);
    PreviewPage->Create();
  }
}

void TClientPrint::SetPagePrevNumber(TElementPrn* newPage) {
  wyq::Trace trace("TClientPrint::SetPagePrevNumber", "newPage", newPage);
  if (!PreviewPage || !PreviewPage->GetHandle() || !newPage) return;
  auto* page = dynamic_cast<TPagePrn*>(newPage);
  // An element that is not a page is reported and the page on show stays.
  if (!page) {
    wyq::Assert::Error("new_page", kUnitClntprt, __LINE__, 1, "");
    return;
  }
  // Asking for the page already shown does not rebuild the window.
  if (page != PreviewPage->PagePrn) ReAffichePreviewPage(page);
}

void TClientPrint::ReAffichePreviewPage(TPagePrn* pageprn) {
  wyq::Trace trace("TClientPrint::ReAffichePreviewPage", "pageprn", pageprn);
  if (!pageprn) {
    wyq::Assert::Error("pageprn", kUnitClntprt, __LINE__, 2, "");
    return;
  }
  if (!VrdPrinter::GetInstance(nullptr).ready()) return;  // no printer: no page to show
  // The zoom flag is read before the old window is deleted, copied to the new one, then followed
  // by ZoomInOrOut once that window is created.
  const bool zoom = PreviewPage && PreviewPage->_zoom;
  if (PreviewPage) PreviewPage->Destroy(0);
  delete PreviewPage;
  PreviewPage = nullptr;
  // Set before the new page window is built, since the printer's resolution figures read in
  // GetExtentScreenPrndc depend on the orientation.
  VrdPrinter::GetInstance(nullptr).set_orientation(pageprn->get_orientation());
  CreePrintout();
  PreviewPage = new TBigPreviewPage(PrevLayout, *Printout, pageprn);
  PreviewPage->_zoom = zoom;
  PreviewPage->Create();
  ZoomInOrOut();
}

void TClientPrint::CreeLesPages() {
  wyq::Trace trace("TClientPrint::CreeLesPages");
  // The list is emptied even when there is no root to make pages from.
  if (ListBox && ListBox->GetHandle()) ListBox->ClearList();
  TElementPrn* root = GetRoot();
  if (!root) return;
  TZelParam param;
  MiseAJourTZelParam(&param);
  CreePagesArbre(root, param);
}

void TClientPrint::CreePagesArbre(TElementPrn* element, TZelParam& param) {
  wyq::Trace trace("TClientPrint::CreePagesArbre", "element", element, "param", &param);
  // Depth first: a document makes its pages before its children are visited, and the same
  // parameter block serves the whole tree. The element must not be null.
  if (auto* document = dynamic_cast<TDocumentPrn*>(element)) document->CreeLesPages(param, false);
  for (TElementPrn* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    CreePagesArbre(child, param);
}

void TClientPrint::GetExtentScreenPrndc(OWL::TSize& extent) {
  wyq::Trace trace("TClientPrint::GetExtentScreenPrndc", "extent", extent);
  OWL::TRecordingDC screen;
  OWL::TPrintDC& printer = VrdPrinter::GetInstance(nullptr).print_dc();
  // Converts printer pixels to screen pixels of the same physical size: 4800 pixels at 600 per
  // inch are 8 inches, so 768 pixels on a screen of 96 per inch.
  extent.cx = OWL::MulDiv(printer.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(LOGPIXELSX),
                          printer.GetDeviceCaps(LOGPIXELSX));
  extent.cy = OWL::MulDiv(printer.GetDeviceCaps(VERTRES), screen.GetDeviceCaps(LOGPIXELSY),
                          printer.GetDeviceCaps(LOGPIXELSY));
}
