/*
 * Draws a print-out page by page into a PDF while a small dialog shows the page number and offers
 * Cancel. The print loop holds an AbortWin, which creates the dialog, passes page numbers to it
 * and destroys it. The dialog does not stop the loop: it raises a static flag, which the loop
 * reads after each page. A run returns true once the document is ended, returns false once it is
 * aborted, or rethrows what went wrong.
 */
#include "dialogs_OWL/pdfprinter.h"

#include <stdexcept>

#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/check.h"
#include "dialogs_OWL/mail_handoff.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/page_numbering.h"
#include "dialogs_OWL/scripts.h"
#include "vrdpagefmt/logger.h"
#include "vrdpagefmt/page_dims.h"
#include "wyq/trace.h"

namespace {
constexpr const char* kUnitPdfPrinter = "src/dialogs_OWL/pdfprinter";
constexpr const char* kMissingPage = "Une erreur s'est produite lors de la génération du document.";
}  // namespace

bool TPDFPrinterAbortDlg::AbortRequested = false;

TPDFPrinterAbortDlg::TPDFPrinterAbortDlg(OWL::TWindow* parent, int32_t resId, const char* title)
    : OWL::TPrinterAbortDlg(parent, resId, title ? title : "", "", "", nullptr) {
  wyq::Trace trace("TPDFPrinterAbortDlg::TPDFPrinterAbortDlg", "parent", parent, "resId", resId, "title", title);
}

TPDFPrinterAbortDlg::~TPDFPrinterAbortDlg() { wyq::Trace trace("TPDFPrinterAbortDlg::~TPDFPrinterAbortDlg"); }

void TPDFPrinterAbortDlg::SetupWindow() {
  wyq::Trace trace("TPDFPrinterAbortDlg::SetupWindow");
  OWL::TPrinterAbortDlg::SetupWindow();
  ShowControl(102, false);
  ShowControl(105, false);
}

void TPDFPrinterAbortDlg::EvCommand(int32_t id) {
  if (id == OWL::IDCANCEL) {
    wyq::Trace trace("TPDFPrinterAbortDlg::CmCancel");
    // The base class is not told of Cancel, so the dialog stays up, its button greyed, until the
    // run destroys it.
    AbortRequested = true;
    EnableControl(OWL::IDCANCEL, false);
    return;
  }
  OWL::TPrinterAbortDlg::EvCommand(id);
}

void TPDFPrinterAbortDlg::EvUserInput() { vrdscreens::dialogs::RunScript(*this); }

AbortWin::AbortWin(OWL::TWindow* parent, int32_t resId, const char* title)
    : _dlg(std::make_unique<TPDFPrinterAbortDlg>(parent, resId, title)) {
  wyq::Trace trace("AbortWin::AbortWin", "parent", parent, "resId", resId, "title", title);
  _dlg->SetModule(&vrdscreens::Module());
  _dlg->Create();
}

AbortWin::~AbortWin() {
  wyq::Trace trace("AbortWin::~AbortWin");
  // Destructors are noexcept by default: an exception leaving this one would terminate the
  // program.
  try {
    _dlg->Destroy(OWL::IDCANCEL);
  } catch (...) {
    vrd::log_error("AbortWin::~AbortWin : Exception dans le destructeur", VRD_WHERE(kUnitPdfPrinter));
  }
}

void AbortWin::page(int32_t number) {
  wyq::Trace trace("AbortWin::page", "number", number);
  // AbortView::Page finds the page by this control and message, so both places must change
  // together.
  _dlg->SendDlgItemMessage(vrdscreens::kAbortPageControl, OWL::WM_USER + 100, number);
}

// A document made only to be mailed is readable by its owner alone.
TPDFPrinter::TPDFPrinter(const std::string& file_name)
    : _pdf(std::make_unique<LibWPdf>(file_name, vrd::mail::InMailFolder(file_name) ? wyq::file::Access::Private
                                                                                   : wyq::file::Access::Shared)) {
  wyq::Trace trace("TPDFPrinter::TPDFPrinter", "file_name", file_name);
}

bool TPDFPrinter::print(OWL::TWindow* parent, TMDIPrintOut& printout) {
  wyq::Trace trace("TPDFPrinter::print", "parent", parent);
  VRDS_CHECK_FATAL(parent, kUnitPdfPrinter);
  bool ok = true;
  // Declared outside the try, so the dialog is still up while the handler below runs.
  std::unique_ptr<AbortWin> abort_win;
  try {
    abort_win = std::make_unique<AbortWin>(parent, vrdscreens::kAbortDialogTemplate, printout.GetTitle().c_str());
    _pdf->begin_document();
    printout.BeginPrinting();

    vrdscreens::PageNumbering numbering;
    if (!numbering.Count(printout)) throw std::runtime_error(kMissingPage);

    // Pages count from 1 but GetPage takes an index from 0: page 3 is GetPage(2).
    for (int32_t page = 1; printout.HasPage(page); ++page) {
      abort_win->page(page);
      TPagePrn* pageprn = printout.GetPage(static_cast<size_t>(page - 1));
      if (!pageprn) throw std::runtime_error(kMissingPage);
      numbering.Apply(*pageprn, page);
      // Set before the size is read, so that width and height match this page's orientation.
      _pdf->set_orientation(pageprn->get_orientation());
      const int32_t width = _pdf->get_width(), height = _pdf->get_height();
      printout.SetPrintParams(nullptr, OWL::TSize{width, height});
      const VRD::Rect area =
          PageDims::GetInstance().get_min_draw_area(pageprn->get_orientation() == LANDSCAPE, width, height);
      printout.AffichePage(pageprn, _pdf->get_dc(), area, true);
      _pdf->end_page();
      // A click on Cancel waits in the message queue; without this pump the flag would not be
      // raised during the loop.
      if (OWL::TApplication* app = parent->GetApplication()) app->PumpWaitingMessages();
      if (TPDFPrinterAbortDlg::AbortRequested) {
        // The flag outlives the run: left set, it would stop the next one after its first page.
        // Cancel seen after page 3 of 10 leaves pages 4 to 10 undrawn.
        TPDFPrinterAbortDlg::AbortRequested = false;
        _pdf->abort_document();
        ok = false;
        break;
      }
    }
    if (ok) _pdf->end_document();
    printout.EndPrinting();
  } catch (...) {
    vrd::log_error("TPDFPrinter::print : Exception levée lors de l'impression.", VRD_WHERE(kUnitPdfPrinter));
    printout.EndPrinting();
    throw;
  }
  abort_win.reset();
  trace.result(ok);
  return ok;
}
