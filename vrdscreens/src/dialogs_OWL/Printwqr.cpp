/*
 * Ties the print library's set-up data, Data, to a live device context and to the page geometry.
 * At construction the configured names go into Data if that printer answers, then _reset builds
 * _print_dc from Data and _calc_dims turns its measures into paper size and minimum margins. Data
 * is the source: after a change of names or settings _reset must run, or the device context goes
 * on describing the earlier printer; orientation alone is applied to both by set_orientation. A
 * set-up by the user resets, saves and, when saving fails, puts the earlier choice back.
 */
#include "dialogs_OWL/Printwqr.h"

#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "dialogs_OWL/check.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/trace_values.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdpagefmt/page_dims.h"
#include "wyq/log.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr size_t kNameSize = 260;
constexpr const char* kNonEnregistree =
    "La configuration de l'imprimante n'a pas pu être enregistrée : elle reste inchangée.\n";

void info(const std::string& text) { WYQ_LOG(vrd::logger(), log4cxx::Level::getInfo(), text); }

// Copies a configured name into its buffer, cut to fit with its terminator.
void copy_name(char (&buf)[kNameSize], const std::string& name) {
  const size_t n = std::min(name.size(), kNameSize - 1);
  std::memcpy(buf, name.data(), n);
  buf[n] = '\0';
}

// Folds the letters A to Z only, whatever the locale; accented letters must match byte for byte.
// Two null pointers are equal, one null is not, and the last test rejects a name that is merely
// the start of the other.
bool equal_nocase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (; *a && *b; ++a, ++b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

std::string pair(int32_t a, int32_t b) { return std::to_string(a) + " x " + std::to_string(b); }

std::string text(const vrd::Dimension& d) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << d;
  return out.str();
}

// There are 2540 hundredths of a millimetre in an inch: 4960 pixels at 600 dpi give 20997, that is
// 209.97 mm. dpi must be that of the same axis as pixels.
vrd::Dimension hmm(int32_t pixels, int32_t dpi) {
  return vrd::Dimension(OWL::MulDiv(pixels, 2540, dpi), vrd::UNIT_HMM);
}

std::string name(const char* s) { return s ? s : ""; }

// The printer of set-up data and its settings, as they were before a set-up.
struct Choice {
  TPrinterWqr::Names names;
  std::optional<OWL::DevMode> mode;
};

// Copies names and settings by value, as the dialog may rewrite the data they come from; mode
// stays empty when there are no settings.
Choice chosen(const OWL::TPrintDialog::TData& data) {
  Choice choice{{name(data.GetDriverName()), name(data.GetDeviceName()), name(data.GetOutputName())}, std::nullopt};
  if (const OWL::DevMode* mode = data.GetDevMode()) choice.mode = *mode;
  return choice;
}

// Clearing first keeps a choice without settings from inheriting those of the dropped printer.
// _reset must follow to rebuild the device context.
void restore(OWL::TPrintDialog::TData& data, const Choice& choice) {
  data.SetDevNames(choice.names.driver.c_str(), choice.names.device.c_str(), choice.names.output.c_str());
  data.ClearDevMode();
  if (choice.mode) data.SetDevMode(&*choice.mode);
}

}  // namespace

TPrinterWqr::TPrinterWqr(OWL::TApplication* app) : OWL::TPrinter(app) {
  wyq::Trace trace("TPrinterWqr::TPrinterWqr", "app", app);
  auto& config = vrd::GlobalConfig::GetInstance();
  char device[kNameSize], driver[kNameSize], output[kNameSize];
  copy_name(device, config.printer_device.get_str());
  copy_name(driver, config.printer_driver.get_str());
  copy_name(output, config.printer_output.get_str());
  // Names takes the driver first, _set_device_name the device. The configured names are kept here
  // even when that printer cannot be used, so save_printer sees that the session ran on another.
  _configured = {driver, device, output};
  _set_device_name(device, driver, output);
}

TPrinterWqr::~TPrinterWqr() {
  wyq::Trace trace("TPrinterWqr::~TPrinterWqr");
  _print_dc.reset();
}

bool TPrinterWqr::_has_printer() const {
  return Data->GetDriverName() && Data->GetDeviceName() && Data->GetOutputName();
}

// Puts the given printer in the set-up data when it can be opened and returns its settings;
// otherwise the data keeps the printer it had. A refused name still goes through _reset, which
// makes the device context.
void TPrinterWqr::_set_device_name(const char* szDeviceName, const char* szDriverName, const char* szOutputName) {
  wyq::Trace trace("TPrinterWqr::_set_device_name", "szDeviceName", szDeviceName, "szDriverName", szDriverName,
                   "szOutputName", szOutputName);
  if (!_has_printer()) {
    info("Aucune imprimante n'est installée.");
    return;
  }
  const bool given = szDeviceName && szDriverName && szOutputName;
  const bool same = given && equal_nocase(Data->GetDriverName(), szDriverName) &&
                    equal_nocase(Data->GetDeviceName(), szDeviceName) &&
                    equal_nocase(Data->GetOutputName(), szOutputName);
  if (given && !same) {
    if (!OWL::OpenPrinter(szDeviceName)) {
      info(std::string("TPrinterWqr::_set_device_name : Impossible d'ouvrir le driver '") + szDeviceName + "'");
      info(std::string("TPrinterWqr::_set_device_name : Utilisation de l'imprimante par défaut : '") +
           Data->GetDeviceName() + "'");
    } else if (OWL::DocumentProperties(szDeviceName, nullptr, 0) > 0) {
      OWL::DevMode devmode;
      // The names are changed only once the settings have been read, and both go in together, so
      // that _reset does not pair one printer with the settings of another.
      if (OWL::DocumentProperties(szDeviceName, &devmode, OWL::DM_OUT_BUFFER) == OWL::IDOK) {
        Data->SetDevNames(szDriverName, szDeviceName, szOutputName);
        Data->ClearDevMode();
        Data->SetDevMode(&devmode);
      }
    }
  }
  _reset();
}

// Makes a new device context from the set-up data. Without a printer it returns early and
// _print_dc stays as it was, null at first.
void TPrinterWqr::_reset() {
  wyq::Trace trace("TPrinterWqr::_reset");
  if (!_has_printer()) {
    info("Aucune imprimante n'est installée.");
    return;
  }
  info("TPrinterWqr::_reset : Utilisation de l'imprimante :");
  info(std::string("   driver name = \"") + Data->GetDriverName() + "\"");
  info(std::string("   device name = \"") + Data->GetDeviceName() + "\"");
  info(std::string("   output name = \"") + Data->GetOutputName() + "\"");

  _print_dc = std::make_shared<OWL::TPrintDC>(Data->GetDriverName(), Data->GetDeviceName(), Data->GetOutputName(),
                                              Data->GetDevMode());
  const OWL::TPrintDC& dc = *_print_dc;
  info("TPrinterWqr::_reset : dc size (mm)= " + pair(dc.GetDeviceCaps(HORZSIZE), dc.GetDeviceCaps(VERTSIZE)));
  info("TPrinterWqr::_reset : dc size (px)= " + pair(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
  info("TPrinterWqr::_reset : Resolution (dpi)= " + pair(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY)));
  info("TPrinterWqr::_reset : physical size (pixels)= " +
       pair(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT)));
  info("TPrinterWqr::_reset : min margins (pixels)= " +
       pair(dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY)));
  _calc_dims();
  vrd::Printer::GetInstance().set_printer_name(Data->GetDriverName(), Data->GetDeviceName());
}

void TPrinterWqr::_calc_dims() {
  wyq::Trace trace("TPrinterWqr::_calc_dims");
  VRDS_CHECK_FATAL(_print_dc.get(), kUnitPrintwqr);
  const OWL::TPrintDC& dc = *_print_dc;
  const int32_t dpi_x = dc.GetDeviceCaps(LOGPIXELSX), dpi_y = dc.GetDeviceCaps(LOGPIXELSY);
  const int32_t phys_w = dc.GetDeviceCaps(PHYSICALWIDTH), phys_h = dc.GetDeviceCaps(PHYSICALHEIGHT);
  const int32_t off_x = dc.GetDeviceCaps(PHYSICALOFFSETX), off_y = dc.GetDeviceCaps(PHYSICALOFFSETY);

  auto& dims = PageDims::GetInstance();
  dims.set_page_width(hmm(phys_w, dpi_x));
  dims.set_page_height(hmm(phys_h, dpi_y));
  info("TPrinterWqr::_calc_dims : paper size (mm) = " + text(dims.get_page_width()) + " x " +
       text(dims.get_page_height()));

  const vrd::Dimension left = hmm(off_x, dpi_x);
  const vrd::Dimension top = hmm(off_y, dpi_y);
  // What is left of the paper after the offset and the printable width: with 4960 pixels of paper,
  // an offset of 100 and 4760 printable, 100 remain, which at 600 dpi is 423, or 4.23 mm.
  const vrd::Dimension right = hmm(phys_w - off_x - dc.GetDeviceCaps(HORZRES), dpi_x);
  const vrd::Dimension bottom = hmm(phys_h - off_y - dc.GetDeviceCaps(VERTRES), dpi_y);
  dims.set_min_margin_left(left);
  dims.set_min_margin_right(right);
  dims.set_min_margin_top(top);
  dims.set_min_margin_bottom(bottom);
  info("TPrinterWqr::_calc_dims : marges minimum (mm) : left = " + text(left) + ", right = " + text(right) +
       ", top = " + text(top) + ", bottom = " + text(bottom));
}

void TPrinterWqr::save_printer() const {
  wyq::Trace trace("TPrinterWqr::save_printer");
  const Names used{name(Data->GetDriverName()), name(Data->GetDeviceName()), name(Data->GetOutputName())};
  // The printer the configuration named for the session, or the one the
  // user confirmed since (saved then): nothing to record, and what another
  // process saved meanwhile stays.
  if (used == _configured) return;
  auto& config = vrd::GlobalConfig::GetInstance();
  config.printer_device.set_str(used.device);
  config.printer_driver.set_str(used.driver);
  config.printer_output.set_str(used.output);
}

bool TPrinterWqr::_keep_choice() {
  auto& config = vrd::GlobalConfig::GetInstance();
  // The comparison is with c, the configuration as save_change hands it over, and not with
  // _configured, which may be older. Returning false reports that there is nothing to write.
  const bool kept = config.save_change([this](vrd::GlobalConfig& c) {
    const std::string device = name(Data->GetDeviceName()), driver = name(Data->GetDriverName()),
                      output = name(Data->GetOutputName());
    if (c.printer_device.get_str() == device && c.printer_driver.get_str() == driver &&
        c.printer_output.get_str() == output)
      return false;
    c.printer_device.set_str(device);
    c.printer_driver.set_str(driver);
    c.printer_output.set_str(output);
    return true;
  });
  // save_change also answers false when the names were already there, so the failure text decides:
  // empty means nothing went wrong, and the choice counts as kept.
  if (!kept && !config.save_failure().empty()) return false;
  _configured = {name(Data->GetDriverName()), name(Data->GetDeviceName()), name(Data->GetOutputName())};
  return true;
}

bool TPrinterWqr::SetupAndReturnMakeChange(OWL::TWindow* parent) {
  wyq::Trace trace("TPrinterWqr::SetupAndReturnMakeChange", "parent", parent);
  Data->Flags &= ~(OWL::PD_RETURNDEFAULT | OWL::PD_RETURNDC);
  Data->Flags |= OWL::PD_PRINTSETUP;
  const Choice before = chosen(*Data);
  bool changed = ExecPrintDialog(parent);
  // Back to portrait whatever the answer; without a device context there is
  // nothing to turn.
  if (_print_dc) set_orientation(PORTRAIT);
  if (changed) {
    _reset();
    // The printer the user confirmed is kept for the next sessions and the
    // other processes at once, over what they saved meanwhile. One the
    // settings file cannot take is undone, for this session as for the
    // next, and the user is told.
    if (!_keep_choice()) {
      const std::string why = vrd::GlobalConfig::GetInstance().save_failure();
      // The earlier names and settings go back first, then the device context, page dimensions and
      // published name are rebuilt from them. The restored settings may carry the orientation they
      // had before the dialog, hence the second turn to portrait.
      restore(*Data, before);
      _reset();
      if (_print_dc) set_orientation(PORTRAIT);
      changed = false;
      WYQ_STATEMENT(kNonEnregistree + why, 2, "");
    }
  }
  trace.result(changed);
  return changed;
}

OWL::TPrintDC& TPrinterWqr::print_dc() {
  wyq::Trace trace("TPrinterWqr::print_dc");
  VRDS_CHECK_FATAL(_print_dc.get(), kUnitPrintwqr);
  trace.result(_print_dc.get());
  return *_print_dc;
}

std::shared_ptr<OWL::TPrintDC> TPrinterWqr::shared_print_dc() {
  wyq::Trace trace("TPrinterWqr::shared_print_dc");
  VRDS_CHECK_FATAL(_print_dc.get(), kUnitPrintwqr);
  return _print_dc;
}

// Printable area in pixels. The reference is to a member, which the next call overwrites.
OWL::TSize& TPrinterWqr::get_extent() {
  wyq::Trace trace("TPrinterWqr::get_extent");
  VRDS_CHECK_FATAL(_print_dc.get(), kUnitPrintwqr);
  _extent = OWL::TSize{_print_dc->GetDeviceCaps(HORZRES), _print_dc->GetDeviceCaps(VERTRES)};
  trace.result(_extent);
  return _extent;
}

const orientation_page& TPrinterWqr::get_orientation() const {
  wyq::Trace trace("TPrinterWqr::get_orientation");
  trace.result(_orientation);
  return _orientation;
}

// Changes the settings and the existing device context in place, so whoever shares that context
// sees the new orientation too. The published page dimensions are not recomputed here.
void TPrinterWqr::set_orientation(const orientation_page& o) {
  wyq::Trace trace("TPrinterWqr::set_orientation", "o", o);
  VRDS_CHECK_FATAL(_print_dc.get(), kUnitPrintwqr);
  _orientation = o;
  OWL::DevMode* dm = Data->GetDevMode();
  if (!dm) {
    OWL::DevMode fresh;
    Data->SetDevMode(&fresh);
    dm = Data->GetDevMode();
  }
  // The driver takes dmOrientation into account only if this bit marks the member as set; the bits
  // already there stay.
  dm->dmFields |= OWL::DM_ORIENTATION;
  dm->dmOrientation = o == LANDSCAPE ? OWL::DMORIENT_LANDSCAPE : OWL::DMORIENT_PORTRAIT;
  _print_dc->ResetDC(*dm);
}
