#include "vrdpagefmt/logger.h"

#include <cerrno>
#include <cstring>

#include "wyq/log.h"
#include "wyq/system_text.h"

namespace vrd {

const log4cxx::LoggerPtr& logger() {
  // Never destroyed: objects a host keeps in static storage trace their end.
  static const auto* const instance = new log4cxx::LoggerPtr(wyq::log::LibraryLogger("tessaly.vrd"));
  return *instance;
}

void log_error(const std::string& text, const log4cxx::spi::LocationInfo& where) {
  wyq::log::Write(logger(), log4cxx::Level::getError(), text, where);
}

void log_last_error(const std::string& text, const log4cxx::spi::LocationInfo& where) {
  const int code = errno;
  log_error(text + std::to_string(code) + " (" + wyq::system::Reason(code) + ")", where);
}

}  // namespace vrd
