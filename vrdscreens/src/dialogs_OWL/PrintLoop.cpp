// The print loop of TPrinterWqr: one job per run, abort dialog, orientation
// and numbering per page, user abort and error reporting.
#include <cstdio>
#include <memory>
#include <string>

#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/check.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/page_numbering.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/waiting_cursor.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr int32_t SP_NOTREPORTED = 0x4000;
constexpr int32_t SP_APPABORT = -2;

// Negative printer codes carry the not-reported bit.
bool not_reported(int32_t error) { return error < 0 && ((error | SP_NOTREPORTED) == error); }

// The application whose messages the abort procedure lets through while a
// job prints.
OWL::TApplication* g_print_app = nullptr;

constexpr int32_t SP_ERROR = -1;

// The module of a window as the class library gives it one: the window's
// own, else its parent's, else its application.
const OWL::TModule* ModuleOf(const OWL::TWindow* window) {
  for (const OWL::TWindow* w = window; w; w = w->GetParentO())
    if (w->GetModule()) return w->GetModule();
  return window ? window->GetApplication() : nullptr;
}

// String `id` of `module`, at most 128 characters. A module without it lends
// this library's, as the class library looks in its own module for a
// string that a module lacks: the printer messages are this library's.
bool LoadPrinterString(const OWL::TModule* module, uint32_t id, char (&buf)[129]) {
  if (module && module->LoadString(id, buf, sizeof buf) > 0) return true;
  return vrdscreens::Module().LoadString(id, buf, sizeof buf) > 0;
}

// Tells the user that the print-out `title` was not printed, with the reason
// of the printer's error code, in the strings of `module`; nothing for a
// code without reason.
void ShowPrintError(int32_t error, const std::string& title, const OWL::TModule* module) {
  uint32_t id = 0;
  switch (error) {
    case -5: id = vrdscreens::IDS_PRNOUTOFMEMORY; break;
    case -4: id = vrdscreens::IDS_PRNOUTOFDISK; break;
    case -3: id = vrdscreens::IDS_PRNMGRABORT; break;
    case -2: id = vrdscreens::IDS_PRNCANCEL; break;
    case -1: id = vrdscreens::IDS_PRNGENERROR; break;
    default: return;
  }
  char templ[129], reason[129];
  if (!LoadPrinterString(module, vrdscreens::IDS_PRNERRORTEMPLATE, templ) || !LoadPrinterString(module, id, reason))
    return;
  WYQ_STATEMENT(OWL::FillText(templ, {title, reason}), 2, "");
}

}  // namespace

int32_t TPrinterAbortProc(HDC, int32_t code) {
  wyq::Trace trace("TPrinterWqr::TPrinterAbortProc", "code", code);
  if (g_print_app) g_print_app->PumpWaitingMessages();
  return trace.result(!OWL::TPrinter::UserAbortDC && code == 0 ? 1 : 0);
}

OWL::TWindow* TPrinterWqr::CreateAbortWindow(OWL::TWindow* parent, OWL::TPrintout& printout) {
  wyq::Trace trace("TPrinterWqr::CreateAbortWindow", "parent", parent);
  auto str = [](const char* s) { return std::string(s ? s : ""); };
  auto* dlg = new OWL::TPrinterAbortDlg(parent, vrdscreens::kAbortDialogTemplate, printout.GetTitle(),
                                        str(Data->GetDeviceName()), str(Data->GetOutputName()),
                                        printout.DC ? printout.DC->GetHDC() : reinterpret_cast<HDC>(-1));
  dlg->SetModule(&vrdscreens::Module());
  dlg->Create();
  return trace.result<OWL::TWindow*>(dlg);
}

bool TPrinterWqr::Print(OWL::TWindow* parent, OWL::TPrintout& printout, bool) {
  wyq::Trace trace("TPrinterWqr::Print", "parent", parent);
  VRDS_CHECK_FATAL(parent, kUnitPrintwqr);
  VRDS_CHECK_FATAL(_print_dc.get(), kUnitPrintwqr);
  // One job at a time: a print asked while this printer prints (host code
  // run between two pages) is refused as a job the printer cannot start,
  // and the job going on is left alone.
  if (_printing) {
    _pages_printed = 0;
    vrd::log_last_error("TPrinterWqr::Print : Erreur d'impression : ", VRD_WHERE(kUnitPrintwqr));
    ShowPrintError(SP_ERROR, printout.GetTitle(), ModuleOf(parent));
    trace.result(false);
    return false;
  }
  struct Printing {
    bool& flag;
    explicit Printing(bool& f) : flag(f) { flag = true; }
    ~Printing() { flag = false; }
  } printing(_printing);
  // The job's device context: a printer set-up confirmed meanwhile makes a
  // new one for the jobs to come, and this job ends on the one it began on.
  const std::shared_ptr<OWL::TPrintDC> dc = _print_dc;
  int32_t pages_printed = 0;
  UserAbortDC = false;
  auto* mdi_printout = dynamic_cast<TMDIPrintOut*>(&printout);
  VRDS_CHECK_FATAL(mdi_printout, kUnitPrintwqr);

  // What the run began, ended whichever way it ends: normally, or by an
  // exception of host code run between two pages or of a document module
  // drawing a page.
  std::unique_ptr<OWL::TWindow> abort_window;
  OWL::TApplication* const enclosing_app = g_print_app;
  bool abort_proc = false, printing_begun = false, doc_started = false;
  auto end_run = [&] {
    if (doc_started) dc->EndDoc();
    if (Error <= 0) vrd::log_last_error("TPrinterWqr::Print : Erreur d'impression : ", VRD_WHERE(kUnitPrintwqr));
    if (doc_started) mdi_printout->EndDocument();
    if (printing_begun) mdi_printout->EndPrinting();
    if (abort_window) {
      abort_window->Destroy();
      abort_window.reset();
    }
    if (abort_proc) dc->SetAbortProc(nullptr);
    g_print_app = enclosing_app;
    _pages_printed = pages_printed;
  };

  try {
    if (Application && Application->GetMainWindow()) {
      {
        WaitingCursor waiting;
        abort_window.reset(CreateAbortWindow(parent, printout));
      }
      g_print_app = Application;
      dc->SetAbortProc(&TPrinterAbortProc);
      abort_proc = true;
    }

    printing_begun = true;
    mdi_printout->BeginPrinting();
    Error = 1;
    doc_started = true;
    Error = dc->StartDoc(printout.GetTitle().c_str(), nullptr);
    mdi_printout->BeginDocument(1, 1, 3);

    vrdscreens::PageNumbering numbering;
    if (!numbering.Count(*mdi_printout)) {
      WYQ_STATEMENT("Une erreur s'est produite lors du traitement du document.", 2, "");
      Error = 0;
    }

    for (int32_t page = 1; Error > 0 && mdi_printout->HasPage(page); ++page) {
      TPagePrn* pageprn = mdi_printout->GetPage(static_cast<size_t>(page - 1));
      if (!pageprn) {
        WYQ_STATEMENT("Une erreur s'est produite lors du traitement du document.", 2, "");
        Error = 0;
        break;
      }
      numbering.Apply(*pageprn, page);
      set_orientation(pageprn->get_orientation());
      if (dc != _print_dc) dc->ResetDC(*Data->GetDevMode());
      SetPageSizes(*dc);
      printout.SetPrintParams(dc.get(), PageSize);
      WYQ_LOG(vrd::logger(), log4cxx::Level::getInfo(),
              "TPrinterWqr::Print() : page size : " + std::to_string(PageSize.cx) + " x " + std::to_string(PageSize.cy));

      Error = dc->StartPage();
      if (Error > 0) {
        if (abort_window) {
          abort_window->SendDlgItemMessage(vrdscreens::kAbortPageControl, OWL::WM_USER + 100, page);
        }
        mdi_printout->AffichePage(pageprn, dc->GetHDC(), VRD::Rect{0, 0, PageSize.cx, PageSize.cy}, false);
        dc->RestoreObjects();
        Error = dc->EndPage();
        if (Error == 0) Error = 1;
        if (Error > 0) ++pages_printed;
      }
      if (Application) Application->PumpWaitingMessages();
      if (UserAbortDC) Error = SP_APPABORT;
    }
  } catch (...) {
    // The exception goes on to the caller, who reports it; the job is ended
    // as a failed one, without a message of the printer's.
    vrd::log_error("TPrinterWqr::Print : Exception levée lors de l'impression.", VRD_WHERE(kUnitPrintwqr));
    try {
      end_run();
    } catch (...) {
      vrd::log_error("TPrinterWqr::Print : Exception en terminant l'impression.", VRD_WHERE(kUnitPrintwqr));
    }
    Error = 0;
    throw;
  }

  end_run();
  if (not_reported(Error)) _report_error(parent, printout);
  trace.result(Error > 0);
  return Error > 0;
}

void TPrinterWqr::_report_error(OWL::TWindow* parent, OWL::TPrintout& printout) {
  wyq::Trace trace("TPrinterWqr::_report_error", "parent", parent);
  WYQ_LOG(vrd::logger(), log4cxx::Level::getInfo(), "Error = " + std::to_string(Error));
  // The texts are the parent window's module's.
  ShowPrintError(Error, printout.GetTitle(), ModuleOf(parent));
}
