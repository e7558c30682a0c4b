// Printing of the headless class library: the machine's printers (declared by
// tests), printer set-up data, printer device contexts whose jobs are
// recorded, print-outs, the printer and its abort dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/gdi.h"
#include "owl/window.h"

namespace OWL {

// Printer settings (the part of a DEVMODE the screens use).
constexpr uint32_t DM_ORIENTATION = 0x1;
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;
struct DevMode {
  std::string device;
  uint32_t dmFields = 0;
  int16_t dmOrientation = DMORIENT_PORTRAIT;
};

// A printer installed on the machine, as its driver describes it (portrait).
struct PrinterSpec {
  std::string device, driver, output;
  int32_t dpi_x = 300, dpi_y = 300;
  int32_t physical_width = 2480, physical_height = 3508;
  int32_t offset_x = 50, offset_y = 50;
  int32_t printable_width = 2380, printable_height = 3408;
  bool can_open = true;        // the printer can be opened by name
  bool devmode_ok = true;      // the driver answers the settings request
  int32_t start_doc_result = 0;  // 0: a job number; else the failure code
  int32_t fail_page = 0;       // StartPage of this page (from 1) fails ...
  int32_t fail_code = -1;      // ... with this code
};

// Recorded output of the printers. A page keeps its texts in the order they
// were drawn, and every drawing with its place in the page's device units
// (origin at the top left of the printable area), with the page's geometry
// in the orientation it was printed: the paper, the printable area, where
// that area begins on the paper and the resolution.
struct PrintedDraw {
  TRect place;
  std::string text;  // a text drawn; empty for a picture
  TSize picture;     // a picture drawn: its bitmap's size; 0 x 0 for a text
};
struct PrintedPage {
  int16_t orientation = DMORIENT_PORTRAIT;
  std::vector<std::string> texts;
  std::vector<PrintedDraw> draws;
  TSize paper, printable;
  TPoint offset;
  int32_t dpi_x = 0, dpi_y = 0;
};
struct PrintJob {
  int32_t number = 0;  // the job number StartDoc answered
  std::string document;
  std::string device;
  std::vector<PrintedPage> pages;
  bool ended = false;
};

// The machine's printers. The machine starts with one default printer,
// "Imprimante" (A4 at 300 dpi, 50-pixel minimum margins), whose pages are
// recorded like any other's.
namespace spooler {
PrinterSpec DefaultPrinterSpec();
void Install(const PrinterSpec& spec);
void SetDefault(const std::string& device);
// Removes every printer (none is left) and forgets the jobs.
void Reset();
// Back to the machine as it starts: the default printer alone, no job.
void RestoreMachine();
const PrinterSpec* Find(const std::string& device);
const PrinterSpec* Default();
// The jobs, in the order they were started: every open job, and the
// kEndedKept that ended last (a job that ended before them is forgotten).
constexpr size_t kEndedKept = 64;
const std::vector<PrintJob>& Jobs();
// The number of the latest job started in the process (0 before any): job
// numbers go up by one with each job, and Reset does not start them again.
int32_t LastJobNumber();
}  // namespace spooler

// Opening a printer by device name and asking its driver for its settings.
constexpr int32_t DM_OUT_BUFFER = 2;
bool OpenPrinter(const char* device);
// Mode 0: the size of the settings; DM_OUT_BUFFER: fills `out`, answering
// IDOK or a failure code.
int32_t DocumentProperties(const char* device, DevMode* out, int32_t mode);

class TPrintDialog {
 public:
  // Set-up data: the printer's names, its settings and the dialog flags.
  class TData {
   public:
    uint32_t Flags = 0;
    const char* GetDriverName() const { return _driver.empty() ? nullptr : _driver.c_str(); }
    const char* GetDeviceName() const { return _device.empty() ? nullptr : _device.c_str(); }
    const char* GetOutputName() const { return _output.empty() ? nullptr : _output.c_str(); }
    void SetDevNames(const char* driver, const char* device, const char* output);
    DevMode* GetDevMode() { return _devmode.get(); }
    const DevMode* GetDevMode() const { return _devmode.get(); }
    void SetDevMode(const DevMode* dm);
    void ClearDevMode() { _devmode.reset(); }

   private:
    std::string _driver, _device, _output;
    std::unique_ptr<DevMode> _devmode;
  };
};
constexpr uint32_t PD_PRINTSETUP = 0x40;
constexpr uint32_t PD_RETURNDC = 0x100;
constexpr uint32_t PD_RETURNDEFAULT = 0x400;

// The answer a test gives the printer dialog: the set-up data to change,
// true for OK. Without a script the dialog is cancelled.
void SetPrintDialogScript(std::function<bool(TPrintDialog::TData&)> script);

class TPrinterAbortDlg;
// The user of the abort dialog while a job prints: run each time the
// application processes its waiting messages while the dialog is open.
// Without a script nobody presses anything.
void SetPrinterAbortScript(std::function<void(TPrinterAbortDlg&)> script);

using ABORTPROC = int32_t (*)(HDC, int32_t);

// A printer device context: draws into the recorded job of its printer.
// Without fonts, a text is taken as 10-point characters half as wide as
// they are high.
class TPrintDC : public HDC__ {
 public:
  TPrintDC(const char* driver, const char* device, const char* output, const DevMode* dm);
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  int32_t GetDeviceCaps(int32_t index) const override;
  bool StretchBitmap(const TRect& dest, const TBitmap& bitmap) override;
  TSize GetTextExtent(const std::string& text) const;
  HDC GetHDC() { return this; }

  // A job number, or -1 while the job started last on this device context
  // is not ended (EndDoc): the printer's job stays open until then (or
  // until the spooler is reset).
  int32_t StartDoc(const char* document, const char* output);
  int32_t StartPage();
  int32_t EndPage();
  int32_t EndDoc();
  void SetAbortProc(ABORTPROC proc) { _abort = proc; }
  // The abort procedure installed, null when none.
  ABORTPROC GetAbortProc() const { return _abort; }
  // Takes new settings (the orientation) for the next page.
  void ResetDC(const DevMode& dm);
  void RestoreObjects() {}
  int16_t orientation() const { return _orientation; }

 private:
  PrinterSpec _spec;
  int16_t _orientation = DMORIENT_PORTRAIT;
  ABORTPROC _abort = nullptr;
  int32_t _job = 0;  // the number of the job open on this device context, 0 when none
  int32_t _page = 0;
  bool _in_page = false;
  // The job open on this device context, null when none (or forgotten by a
  // reset of the spooler).
  PrintJob* job();
  // The page being printed, null outside a page.
  PrintedPage* current_page();
};

class TPrintout {
 public:
  explicit TPrintout(const char* title) : _title(title ? title : "") {}
  virtual ~TPrintout() = default;
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  virtual void SetPrintParams(TPrintDC* dc, TSize size) {
    DC = dc;
    PageSize = size;
  }
  virtual void GetDialogInfo(int32_t& min, int32_t& max, int32_t& from, int32_t& to) {
    min = max = from = to = 1;
  }
  virtual void BeginPrinting() {}
  virtual void BeginDocument(int32_t, int32_t, uint32_t) {}
  virtual bool HasPage(int32_t page) { return page == 1; }
  virtual void PrintPage(int32_t, const TSize&, uint32_t) {}
  virtual void EndDocument() {}
  virtual void EndPrinting() {}

  const std::string& GetTitle() const { return _title; }
  void SetTitle(const std::string& title) { _title = title; }
  bool Banding = false;
  TPrintDC* DC = nullptr;
  TSize PageSize;

 private:
  std::string _title;
};

// The abort dialog shown while a job prints, made from the dialog template
// `resId` of its module: control 101 shows the print-out's title and
// control 102 the printer and its port, each filled into the template's text
// of that control; control 104 shows the page being printed, filled into
// its template text when the page is given to it (WM_USER + 100, the
// number in the first parameter). Cancel sets the user abort.
class TPrinterAbortDlg : public TDialog {
 public:
  enum : int32_t { ID_TITLE = 101, ID_DEVICE = 102, ID_PAGE = 104 };
  static constexpr uint32_t WM_SETNUMBER = WM_USER + 100;
  TPrinterAbortDlg(TWindow* parent, int32_t resId, const std::string& title, const std::string& device,
                   const std::string& port, HDC dc);
  ~TPrinterAbortDlg() override;
  // Without the template in its module the dialog is not made (false).
  bool Create() override;
  void SetupWindow() override;
  void EvCommand(int32_t id) override;
  // Its user's input: the abort script, when one is set.
  void EvUserInput() override;
  intptr_t SendDlgItemMessage(int32_t id, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0) override;
  // The text control `id` shows ("" for a control the template lacks).
  std::string GetDlgItemText(int32_t id) const;
  const std::string& Title() const { return _title; }
  const std::string& Device() const { return _device; }
  const std::string& Port() const { return _port; }

  // The abort dialog open now (the latest created), or null.
  static TPrinterAbortDlg* Active();

 private:
  // Control `id`'s text: its template text filled with `values`.
  void Fill(int32_t id, const std::vector<std::string>& values);
  std::string _title, _device, _port;
  const TDialogTemplate* _template = nullptr;
  std::map<int32_t, std::string> _texts;
};

class TPrinter {
 public:
  // Loads the machine's default printer into the set-up data.
  explicit TPrinter(TApplication* app = nullptr);
  virtual ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  virtual void ClearDevice() {}
  virtual void Setup(TWindow* parent) { ExecPrintDialog(parent); }
  virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt) = 0;
  virtual void ReportError(TWindow*, TPrintout&) {}
  // The page size in pixels of the device context.
  virtual void SetPageSizes(const TPrintDC& dc);
  virtual void GetDefaultPrinter();
  virtual void SetPrinter(const char* driver, const char* device, const char* output);
  // The printer dialog (scripted); true when confirmed.
  virtual bool ExecPrintDialog(TWindow* parent);
  virtual bool ExecPageSetupDialog(TWindow*) { return false; }
  virtual TWindow* CreateAbortWindow(TWindow* parent, TPrintout& printout) = 0;

  TPrintDialog::TData* GetSetup() { return Data; }
  TApplication* GetApplication() const { return Application; }

  // Set by the abort dialog's Cancel.
  static bool UserAbortDC;

 protected:
  int32_t Error = 0;
  TPrintDialog::TData* Data;
  TApplication* Application;
  TSize PageSize;
};

}  // namespace OWL
