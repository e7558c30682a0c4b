// Writing the pages of a print-out into a PDF file through the engine's PDF
// writer, with an abort dialog, page numbering and orientation per page.
#pragma once

#include <memory>
#include <string>

#include "owl/printer.h"
#include "vrdengine/lib_pdf.h"

class TMDIPrintOut;

// The abort dialog of a PDF run: Cancel asks the run to stop.
class TPDFPrinterAbortDlg : public OWL::TPrinterAbortDlg {
 public:
  TPDFPrinterAbortDlg(OWL::TWindow* parent, int32_t resId, const char* title);
  ~TPDFPrinterAbortDlg() override;
  void SetupWindow() override;
  void EvCommand(int32_t id) override;
  // Its user: the host's PDF abort script.
  void EvUserInput() override;

  // The process-wide request set by Cancel, cleared by the run that sees it.
  static bool AbortRequested;
};

// Owns the abort dialog for one run.
class AbortWin {
 public:
  AbortWin(OWL::TWindow* parent, int32_t resId, const char* title);
  ~AbortWin();
  AbortWin(const AbortWin&) = delete;
  AbortWin& operator=(const AbortWin&) = delete;
  void page(int32_t number);

 private:
  std::unique_ptr<TPDFPrinterAbortDlg> _dlg;
};

class TPDFPrinter {
 public:
  // A file made only to be mailed (in a mail folder) is written private.
  explicit TPDFPrinter(const std::string& file_name);
  // True when every page was written and the document ended, false when the
  // user cancelled; other failures are thrown.
  bool print(OWL::TWindow* parent, TMDIPrintOut& printout);

 private:
  std::unique_ptr<ILibPdf> _pdf;
};
