#include "file_log.h"

#include "wyq/log.h"

namespace wyq::file {
namespace {

const log4cxx::LoggerPtr& Logger() {
  // Never destroyed: a write may run from an object a host destroys at exit.
  static const auto* const logger = new log4cxx::LoggerPtr(wyq::log::LibraryLogger("tessaly.wyqfile"));
  return *logger;
}

}  // namespace

void LogWarning(const std::string& text) {
  WYQ_LOG_FROM(Logger(), log4cxx::Level::getWarn(), "wyqfile", text);
}

void LogError(const std::string& text) { WYQ_LOG_FROM(Logger(), log4cxx::Level::getError(), "wyqfile", text); }

}  // namespace wyq::file
