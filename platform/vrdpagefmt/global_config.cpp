#include <cerrno>
#include <cstring>

#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"

namespace vrd {

bool EltConfigFlag::get() const {
  const std::string text = get_str();
  return !(text.empty() || text[0] == 'N' || text[0] == 'n' || text[0] == '0');
}

GlobalConfig& GlobalConfig::GetInstance() {
  static GlobalConfig instance;
  return instance;
}

void GlobalConfig::save() const {
  for (const EltConfig* e : {static_cast<const EltConfig*>(&export_rtf), static_cast<const EltConfig*>(&export_pdf),
                             &printer_device, &printer_driver, &printer_output}) {
    e->save();
  }
}

void GlobalConfig::reset() {
  for (EltConfig* e : {static_cast<EltConfig*>(&export_rtf), static_cast<EltConfig*>(&export_pdf), &printer_device,
                       &printer_driver, &printer_output}) {
    e->reset();
  }
  print_enabled = true;
  _updates.clear();
}

Printer& Printer::GetInstance() {
  static Printer instance;
  return instance;
}

void log_last_error(const std::string& text) {
  const int code = errno;
  LOG4CXX_ERROR(logger(), text << code << " (" << std::strerror(code) << ")");
}

}  // namespace vrd
