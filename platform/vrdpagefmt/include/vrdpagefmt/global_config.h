// The report component's process-wide configuration, and the printer the
// engine knows to be in use.
#pragma once

#include <string>
#include <vector>

#include "vrdpagefmt/elt_config.h"

namespace vrd {

// A yes/no setting kept as "1" or "0".
class EltConfigFlag : public EltConfig {
 public:
  using EltConfig::EltConfig;
  bool get() const;
  void set(bool value) { set_str(value ? "1" : "0"); }
};

class GlobalConfig {
 public:
  static GlobalConfig& GetInstance();

  EltConfigFlag export_rtf{"VRD_EXPORT_RTF", "1"};
  EltConfigFlag export_pdf{"VRD_EXPORT_PDF", "1"};
  bool print_enabled = true;

  // The printer: device, driver and output (port) names.
  EltConfig printer_device{"VRD_PRINTER_DEVICE", ""};
  EltConfig printer_driver{"VRD_PRINTER_DRIVER", ""};
  EltConfig printer_output{"VRD_PRINTER_OUTPUT", ""};

  // Records that the named configuration was changed.
  void update(const std::string& name) { _updates.push_back(name); }
  const std::vector<std::string>& updates() const { return _updates; }
  // Writes every element into the settings store.
  void save() const;
  // Every element back to its default, no update recorded.
  void reset();

 private:
  std::vector<std::string> _updates;
};

class Printer {
 public:
  static Printer& GetInstance();
  void set_printer_name(const std::string& driver, const std::string& device) {
    _driver = driver;
    _device = device;
  }
  const std::string& driver_name() const { return _driver; }
  const std::string& device_name() const { return _device; }

 private:
  std::string _driver, _device;
};

// Logs `text` followed by the last system error at ERROR on the component's
// logger.
void log_last_error(const std::string& text);

}  // namespace vrd
