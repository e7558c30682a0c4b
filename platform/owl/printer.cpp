/*
 * Simulates printing in memory: a process-wide spooler holds the installed printers and the jobs,
 * and a device context records pages, texts and bitmaps into its job instead of driving a device.
 * A job goes through StartDoc, then StartPage, drawing and EndPage for each page, then EndDoc;
 * drawing with no page open leaves no trace. The print dialog and the abort box are answered by
 * scripts set beforehand, and TPrinter carries the chosen printer's names and settings between
 * them.
 */
#include <algorithm>
#include <deque>

#include "owl/printer.h"

namespace OWL {

namespace spooler {
PrinterSpec DefaultPrinterSpec();
}

namespace {
struct Spooler {
  std::vector<PrinterSpec> printers;
  std::string default_device;
  std::vector<PrintJob> jobs;
  std::deque<int32_t> ended;  // the numbers of the ended jobs kept, in the order they ended
};
// The machine as it starts: one default printer.
Spooler Machine() {
  Spooler s;
  s.printers.push_back(spooler::DefaultPrinterSpec());
  s.default_device = s.printers.back().device;
  return s;
}
Spooler& spool() {
  static Spooler* const s = new Spooler(Machine());  // never destroyed: see window.cpp
  return *s;
}
// Kept outside Spooler, so Reset and RestoreMachine don't restart the numbering: a device context
// still holding the number of a dropped job finds nothing, never a newer job with the same number.
int32_t& last_job_number() {
  static int32_t number = 0;
  return number;
}
std::function<bool(TPrintDialog::TData&)>& dialog_script() {
  static auto* const script = new std::function<bool(TPrintDialog::TData&)>;  // never destroyed
  return *script;
}
std::function<void(TPrinterAbortDlg&)>& abort_script() {
  static auto* const script = new std::function<void(TPrinterAbortDlg&)>;  // never destroyed
  return *script;
}
TPrinterAbortDlg*& active_abort() {
  static TPrinterAbortDlg* dlg = nullptr;
  return dlg;
}
}  // namespace

namespace spooler {
PrinterSpec DefaultPrinterSpec() {
  PrinterSpec spec;  // A4 at 300 dpi, 50-pixel minimum margins
  spec.device = "Imprimante";
  spec.driver = "winspool";
  spec.output = "LPT1:";
  return spec;
}
// A printer with the same device name is replaced and moves to the end of the list. The new one
// becomes the default only if no default name is set, as after Reset. Pointers got earlier from
// Find or Default don't survive this call.
void Install(const PrinterSpec& spec) {
  auto& list = spool().printers;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const PrinterSpec& p) { return p.device == spec.device; }),
             list.end());
  list.push_back(spec);
  if (spool().default_device.empty()) spool().default_device = spec.device;
}
// The name isn't checked against the list; until a printer of that name is installed, Default
// answers null.
void SetDefault(const std::string& device) { spool().default_device = device; }
void Reset() { spool() = Spooler{}; }
void RestoreMachine() { spool() = Machine(); }
// The pointer goes into the spooler's own vector: use it at once or copy the spec, as TPrintDC
// does.
const PrinterSpec* Find(const std::string& device) {
  for (const auto& p : spool().printers) {
    if (p.device == device) return &p;
  }
  return nullptr;
}
const PrinterSpec* Default() { return Find(spool().default_device); }
const std::vector<PrintJob>& Jobs() { return spool().jobs; }
int32_t LastJobNumber() { return last_job_number(); }
}  // namespace spooler

bool OpenPrinter(const char* device) {
  const PrinterSpec* spec = device ? spooler::Find(device) : nullptr;
  return spec && spec->can_open;
}

int32_t DocumentProperties(const char* device, DevMode* out, int32_t mode) {
  const PrinterSpec* spec = device ? spooler::Find(device) : nullptr;
  if (!spec) return -1;
  // The size query comes before the devmode_ok test, so it succeeds even for a printer set to
  // refuse its settings.
  if (mode == 0) return static_cast<int32_t>(sizeof(DevMode));
  if (!spec->devmode_ok || !out) return -1;
  *out = DevMode{};
  out->device = spec->device;
  return IDOK;
}

void TPrintDialog::TData::SetDevNames(const char* driver, const char* device, const char* output) {
  _driver = driver ? driver : "";
  _device = device ? device : "";
  _output = output ? output : "";
}

void TPrintDialog::TData::SetDevMode(const DevMode* dm) {
  _devmode = dm ? std::make_unique<DevMode>(*dm) : nullptr;
}

void SetPrintDialogScript(std::function<bool(TPrintDialog::TData&)> script) {
  dialog_script() = std::move(script);
}

void SetPrinterAbortScript(std::function<void(TPrinterAbortDlg&)> script) { abort_script() = std::move(script); }

TPrintDC::TPrintDC(const char* driver, const char* device, const char* output, const DevMode* dm) {
  const PrinterSpec* spec = device ? spooler::Find(device) : nullptr;
  // A copy, so installing or removing printers later doesn't change this context. An unknown
  // device keeps PrinterSpec's default measures under the names given.
  if (spec) _spec = *spec;
  _spec.device = device ? device : "";
  _spec.driver = driver ? driver : "";
  _spec.output = output ? output : "";
  if (dm && (dm->dmFields & DM_ORIENTATION)) _orientation = dm->dmOrientation;
}

// The job is looked up by number on each call because other contexts' StartDoc and EndDoc move the
// vector's elements; don't keep the pointer across them. The search starts at the newest job. Null
// when none is open or the spooler was reset meanwhile.
PrintJob* TPrintDC::job() {
  if (_job <= 0) return nullptr;
  auto& jobs = spool().jobs;
  for (auto it = jobs.rbegin(); it != jobs.rend(); ++it)
    if (it->number == _job) return &*it;
  return nullptr;
}

PrintedPage* TPrintDC::current_page() {
  PrintJob* open = _in_page ? job() : nullptr;
  return open && !open->pages.empty() ? &open->pages.back() : nullptr;
}

// Measures as if in a 10-point font whose characters are all half as wide as high. At 300 dpi the
// height is 10 * 300 / 72, rounded to 42, so "abc" is 3 * 21 = 63 wide. Bytes are counted, not
// characters.
TSize TPrintDC::GetTextExtent(const std::string& text) const {
  const int32_t height = MulDiv(10, GetDeviceCaps(LOGPIXELSY), 72);
  return {static_cast<int32_t>(text.size()) * (height / 2), height};
}

void TPrintDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  PrintedPage* page = current_page();
  if (!page) return;
  const TSize extent = GetTextExtent(text);
  page->texts.push_back(text);
  page->draws.push_back({{x, y, x + extent.cx, y + extent.cy}, text, {}});
}

bool TPrintDC::StretchBitmap(const TRect& dest, const TBitmap& bitmap) {
  PrintedPage* page = current_page();
  if (!page) return false;
  // Only the bitmap's size is kept beside the destination, not its pixels.
  page->draws.push_back({dest, {}, {bitmap.Width(), bitmap.Height()}});
  return true;
}

// Landscape swaps the two axes of each measure, resolution and offsets included. The sizes in
// millimetres are pixels * 254 / (dpi * 10): 2400 pixels at 300 dpi give 203.
int32_t TPrintDC::GetDeviceCaps(int32_t index) const {
  const bool turned = _orientation == DMORIENT_LANDSCAPE;
  auto pick = [turned](int32_t portrait, int32_t landscape) { return turned ? landscape : portrait; };
  switch (index) {
    case HORZSIZE: return MulDiv(pick(_spec.printable_width, _spec.printable_height), 254, pick(_spec.dpi_x, _spec.dpi_y) * 10);
    case VERTSIZE: return MulDiv(pick(_spec.printable_height, _spec.printable_width), 254, pick(_spec.dpi_y, _spec.dpi_x) * 10);
    case HORZRES: return pick(_spec.printable_width, _spec.printable_height);
    case VERTRES: return pick(_spec.printable_height, _spec.printable_width);
    case LOGPIXELSX: return pick(_spec.dpi_x, _spec.dpi_y);
    case LOGPIXELSY: return pick(_spec.dpi_y, _spec.dpi_x);
    case PHYSICALWIDTH: return pick(_spec.physical_width, _spec.physical_height);
    case PHYSICALHEIGHT: return pick(_spec.physical_height, _spec.physical_width);
    case PHYSICALOFFSETX: return pick(_spec.offset_x, _spec.offset_y);
    case PHYSICALOFFSETY: return pick(_spec.offset_y, _spec.offset_x);
    default: return 0;
  }
}

int32_t TPrintDC::StartDoc(const char* document, const char*) {
  // A device context whose job is still open starts no other one.
  if (job()) return -1;
  // A printer set to fail answers its code here, before a job number is used up or a job recorded.
  if (_spec.start_doc_result != 0) return _spec.start_doc_result;
  _job = ++last_job_number();
  spool().jobs.push_back(PrintJob{_job, document ? document : "", _spec.device, {}, false});
  _page = 0;
  _in_page = false;
  return _job;
}

int32_t TPrintDC::StartPage() {
  PrintJob* open = job();
  if (!open) return -1;
  // Counted before the checks, so a refused page uses up its number too: with fail_page 2 the
  // second call fails and the third one is page 3. A fail_page of 0 never matches, since the count
  // is at least 1 here.
  ++_page;
  if (_page == _spec.fail_page) return _spec.fail_code;
  // The abort procedure is asked before the page is recorded; when it answers false, the job gains
  // no page.
  if (_abort && !_abort(this, 0)) return -2;
  // The page keeps the measures of this moment, so a ResetDC between two pages shows in the later
  // one only.
  PrintedPage printed;
  printed.orientation = _orientation;
  printed.paper = {GetDeviceCaps(PHYSICALWIDTH), GetDeviceCaps(PHYSICALHEIGHT)};
  printed.printable = {GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)};
  printed.offset = {GetDeviceCaps(PHYSICALOFFSETX), GetDeviceCaps(PHYSICALOFFSETY)};
  printed.dpi_x = GetDeviceCaps(LOGPIXELSX);
  printed.dpi_y = GetDeviceCaps(LOGPIXELSY);
  open->pages.push_back(std::move(printed));
  _in_page = true;
  return 1;
}

int32_t TPrintDC::EndPage() {
  if (!_in_page) return -1;
  _in_page = false;
  return 1;
}

int32_t TPrintDC::EndDoc() {
  PrintJob* open = job();
  // Cleared even if the job has vanished from the spooler, so that this context can start another
  // document.
  _job = 0;
  _in_page = false;
  if (!open) return -1;
  open->ended = true;
  // The job that ended first goes once more than kEndedKept are ended.
  Spooler& s = spool();
  s.ended.push_back(open->number);
  if (s.ended.size() > spooler::kEndedKept) {
    const int32_t gone = s.ended.front();
    s.ended.pop_front();
    // The erase needs an element to be found: a number enters `ended` only for a job present in
    // `jobs`, and the two lists shrink together. It also shifts the later jobs, so `open` must not
    // be used after it.
    s.jobs.erase(std::find_if(s.jobs.begin(), s.jobs.end(), [gone](const PrintJob& j) { return j.number == gone; }));
  }
  return 1;
}

void TPrintDC::ResetDC(const DevMode& dm) {
  if (dm.dmFields & DM_ORIENTATION) _orientation = dm.dmOrientation;
}

TPrinterAbortDlg::TPrinterAbortDlg(TWindow* parent, int32_t resId, const std::string& title, const std::string& device,
                                   const std::string& port, HDC)
    : TDialog(parent, resId), _title(title), _device(device), _port(port) {}

TPrinterAbortDlg::~TPrinterAbortDlg() {
  // A box created later may have taken the place; it must stay active when an older one goes.
  if (active_abort() == this) active_abort() = nullptr;
}

bool TPrinterAbortDlg::Create() {
  _template = GetModule() ? GetModule()->LoadDialog(static_cast<uint32_t>(GetResId())) : nullptr;
  if (!_template) return false;
  UseTemplate(*_template);
  // The raw template texts go in first, for SetupWindow and the page messages to overwrite.
  // Controls with negative ids are left out.
  for (const TDialogControl& control : _template->controls)
    if (control.id >= 0) _texts[control.id] = control.text;
  // Set before TDialog::Create, so whatever runs during the creation already finds the box through
  // Active.
  active_abort() = this;
  return TDialog::Create();
}

void TPrinterAbortDlg::SetupWindow() {
  TDialog::SetupWindow();
  Fill(ID_TITLE, {_title});
  Fill(ID_DEVICE, {_device, _port});
}

void TPrinterAbortDlg::Fill(int32_t id, const std::vector<std::string>& values) {
  const TDialogControl* control = _template ? _template->Control(id) : nullptr;
  // Filled from the template's text each time, not from the text last shown, which has already
  // lost its placeholders; this lets the page number be replaced page after page.
  if (control) _texts[id] = FillText(control->text, values);
}

intptr_t TPrinterAbortDlg::SendDlgItemMessage(int32_t id, uint32_t msg, intptr_t wparam, intptr_t lparam) {
  const intptr_t answer = TDialog::SendDlgItemMessage(id, msg, wparam, lparam);
  // The base class handles the message first; then the page number, carried in wparam, goes into
  // the text that GetDlgItemText reads.
  if (id == ID_PAGE && msg == WM_SETNUMBER) Fill(ID_PAGE, {std::to_string(wparam)});
  return answer;
}

std::string TPrinterAbortDlg::GetDlgItemText(int32_t id) const {
  auto it = _texts.find(id);
  return it == _texts.end() ? std::string() : it->second;
}

void TPrinterAbortDlg::EvCommand(int32_t id) {
  // The flag is static: a cancel in one box is seen by every TPrinter.
  if (id == IDCANCEL) TPrinter::UserAbortDC = true;
}

void TPrinterAbortDlg::EvUserInput() {
  // A copy: the script may replace itself.
  if (auto script = abort_script()) script(*this);
}

TPrinterAbortDlg* TPrinterAbortDlg::Active() { return active_abort(); }

bool TPrinter::UserAbortDC = false;

TPrinter::TPrinter(TApplication* app) : Data(new TPrintDialog::TData), Application(app) {
  try {
    GetDefaultPrinter();
  } catch (...) {
    delete Data;  // no destructor for an object not made
    throw;
  }
}

TPrinter::~TPrinter() { delete Data; }

void TPrinter::SetPageSizes(const TPrintDC& dc) {
  PageSize = TSize{dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
}

void TPrinter::GetDefaultPrinter() {
  // With no default printer, Data keeps the names and settings it had.
  if (const PrinterSpec* spec = spooler::Default()) {
    SetPrinter(spec->driver.c_str(), spec->device.c_str(), spec->output.c_str());
  }
}

void TPrinter::SetPrinter(const char* driver, const char* device, const char* output) {
  Data->SetDevNames(driver, device, output);
  // A fresh DevMode replaces the former one, so an orientation chosen for the previous printer is
  // dropped. SetDevMode copies it, which is why a local will do.
  DevMode dm;
  dm.device = device ? device : "";
  Data->SetDevMode(&dm);
}

// The script plays the user: it may edit Data in place, and its answer is the dialog's. With no
// script set, the answer is false and Data is untouched.
bool TPrinter::ExecPrintDialog(TWindow*) {
  auto& script = dialog_script();
  return script ? script(*Data) : false;
}

}  // namespace OWL
