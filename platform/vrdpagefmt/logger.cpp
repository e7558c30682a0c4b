#include "vrdpagefmt/logger.h"

#include <cerrno>
#include <cstring>

#include "wyq/log.h"

namespace vrd {

const log4cxx::LoggerPtr& logger() {
  static const log4cxx::LoggerPtr instance = wyq::log::LibraryLogger("tessaly.vrd");
  return instance;
}

void log_error(const std::string& text, const log4cxx::spi::LocationInfo& where) {
  wyq::log::Write(logger(), log4cxx::Level::getError(), text, where);
}

void log_last_error(const std::string& text, const log4cxx::spi::LocationInfo& where) {
  const int code = errno;
  // The C library's description in the C locale: the process locale's is in
  // its own encoding, not in the line's Windows-1252.
  const char* description = ::strerrordesc_np(code);
  log_error(text + std::to_string(code) + " (" + (description ? description : "?") + ")", where);
}

}  // namespace vrd
