// The report component's printer: selects the configured printer (or the
// default one), keeps its device context for the session, publishes the paper
// and printable area to the page dimensions, applies each page's orientation
// and runs the print loop.
#pragma once

#include <memory>
#include <string>

#include "owl/printer.h"
#include "vrdengine/element_prn.h"

class TPrinterWqr : public OWL::TPrinter {
 public:
  // A printer's driver, device and output (port) names.
  struct Names {
    std::string driver, device, output;
    bool operator==(const Names& other) const {
      return driver == other.driver && device == other.device && output == other.output;
    }
  };

  explicit TPrinterWqr(OWL::TApplication* app);
  ~TPrinterWqr() override;

  bool Print(OWL::TWindow* parent, OWL::TPrintout& printout, bool prompt) override;
  OWL::TWindow* CreateAbortWindow(OWL::TWindow* parent, OWL::TPrintout& printout) override;

  void save_printer() const;
  bool SetupAndReturnMakeChange(OWL::TWindow* parent);
  OWL::TPrintDC& print_dc();
  // The device context, shared: what paints with it (a preview page) keeps
  // the one it was made with when a reset replaces it.
  std::shared_ptr<OWL::TPrintDC> shared_print_dc();
  OWL::TSize& get_extent();
  void set_orientation(const orientation_page& o);
  const orientation_page& get_orientation() const;
  // The pages the last run sent to the printer (ended without error), even
  // when the run then failed or was cancelled.
  int32_t pages_printed() const { return _pages_printed; }
  // False when no printer is installed: there is no device context to
  // preview or print with.
  bool has_device() const { return _print_dc != nullptr; }

 private:
  void _set_device_name(const char* szDeviceName, const char* szDriverName, const char* szOutputName);
  void _reset();
  void _calc_dims();
  void _report_error(OWL::TWindow* parent, OWL::TPrintout& printout);
  bool _has_printer() const;
  // Saves the printer of the set-up data as the configured one, when it is
  // another; false when it could not be saved (the configuration tells why).
  bool _keep_choice();

  std::shared_ptr<OWL::TPrintDC> _print_dc;
  OWL::TSize _extent;
  orientation_page _orientation = PORTRAIT;
  int32_t _pages_printed = 0;
  // A job is printing (Print is running).
  bool _printing = false;
  // The printer the configuration named when the session began, or the one
  // the user confirmed and saved since.
  Names _configured;
};

namespace vrdscreens {
// True when the session's printer can preview and print; otherwise tells the
// user that no printer is installed and answers false.
bool ImprimantePrete();
}  // namespace vrdscreens

// The abort procedure installed on the printer device context.
int32_t TPrinterAbortProc(HDC dc, int32_t code);
