// The process-wide access point to the printer the report component prints
// with. The printer itself is made for the report sessions and dropped when
// the last of them closes; each operation keeps it while it runs, so that
// host code running meanwhile (a message pumped between two pages) cannot
// take it from under the operation.
#pragma once

#include <memory>
#include <string>

#include "owl/printer.h"
#include "vrdengine/element_prn.h"

class TPrinterWqr;

class VrdPrinter {
 public:
  // The single instance; makes a printer for `app` when none is held.
  static VrdPrinter& GetInstance(OWL::TApplication* app);
  explicit VrdPrinter(OWL::TApplication* app);
  ~VrdPrinter();
  VrdPrinter(const VrdPrinter&) = delete;
  VrdPrinter& operator=(const VrdPrinter&) = delete;

  // Lets the printer go (deleted once no operation runs with it and no
  // preview page paints with it); the instance stays.
  void destroy();
  // A printer is installed: the session's printer has a device context.
  bool ready() const;

  bool print(OWL::TWindow* parent, OWL::TPrintout& printout);
  // The pages the last print that ended put out, whatever became of the
  // rest of it.
  int32_t pages_printed() const { return _pages_printed; }
  std::string get_device_name() const;
  std::string get_output_name() const;
  bool SetupAndReturnMakeChange(OWL::TWindow* parent);
  OWL::TPrintDC& print_dc();
  // The printer itself, shared: what works or paints with it (a print, a
  // preview page) keeps it when the last session lets it go.
  std::shared_ptr<TPrinterWqr> shared_printer() const;
  OWL::TSize& get_extent();
  void save_printer() const;
  void set_orientation(const orientation_page& o);
  const orientation_page& get_orientation() const;

 private:
  // Deleted once the holder, the operations running and whatever paints
  // with it let it go.
  std::shared_ptr<TPrinterWqr> _printer;
  int32_t _pages_printed = 0;
};
