#include "wyq/log.h"

#include <log4cxx/basicconfigurator.h>

#include <clocale>

#include "wyq/cp1252.h"

namespace wyq::log {

void Write(const log4cxx::LoggerPtr& logger, const log4cxx::LevelPtr& level, const std::string& text,
           const log4cxx::spi::LocationInfo& where) {
  if (logger == nullptr || !logger->isEnabledFor(level)) return;
#if LOG4CXX_LOGCHAR_IS_UTF8
  logger->forcedLogLS(level, cp1252::ToUtf8(text), where);
#else
  log4cxx::LogString message;
  log4cxx::helpers::Transcoder::decode(cp1252::ToUtf8(text), message);
  logger->forcedLogLS(level, message, where);
#endif
}

}  // namespace wyq::log

namespace wyq::log {

void ConfigureConsole(const log4cxx::LevelPtr& level) {
  std::setlocale(LC_CTYPE, "");
  log4cxx::BasicConfigurator::configure();
  log4cxx::Logger::getRootLogger()->setLevel(level);
}

}  // namespace wyq::log
