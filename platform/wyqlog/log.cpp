#include "wyq/log.h"

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/consoleappender.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/spi/loggingevent.h>

#include <clocale>
#include <memory>

#include "wyq/cp1252.h"

namespace wyq::log {
namespace {

// Takes every line and writes none.
class QuietAppender : public log4cxx::AppenderSkeleton {
 public:
  void append(const log4cxx::spi::LoggingEventPtr&, log4cxx::helpers::Pool&) override {}
  void close() override {}
  bool requiresLayout() const override { return false; }
};

// True when a line of `logger` reaches at least one appender.
bool ReachesAnAppender(log4cxx::LoggerPtr logger) {
  for (; logger != nullptr; logger = logger->getParent()) {
    if (!logger->getAllAppenders().empty()) return true;
    if (!logger->getAdditivity()) return false;
  }
  return false;
}

// The short name of a source, a file path or a unit named with its folders
// ("src/vrd/vrd", "appl\src\modele\BaremeIR\tmdBaremeIR" as the system
// writes some): what follows its last "/" or "\", the whole name when it has
// neither. log4cxx's own routine would point before the name when it has no
// "/".
const char* ShortName(const char* source) {
  const char* name = source;
  for (const char* c = source; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') name = c + 1;
  }
  return name;
}

}  // namespace

log4cxx::LoggerPtr LibraryLogger(const std::string& name) {
  log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger(name);
  if (!ReachesAnAppender(logger)) {
    auto quiet = std::make_shared<QuietAppender>();
    quiet->setName(LOG4CXX_STR("tessaly-quiet"));
    logger->addAppender(quiet);
  }
  return logger;
}

void Write(const log4cxx::LoggerPtr& logger, const log4cxx::LevelPtr& level, const std::string& text,
           const log4cxx::spi::LocationInfo& where) noexcept {
  try {
    if (logger == nullptr || !logger->isEnabledFor(level)) return;
#if LOG4CXX_LOGCHAR_IS_UTF8
    logger->forcedLogLS(level, cp1252::ToUtf8(text), where);
#else
    log4cxx::LogString message;
    log4cxx::helpers::Transcoder::decode(cp1252::ToUtf8(text), message);
    logger->forcedLogLS(level, message, where);
#endif
  } catch (...) {
    // The line is lost; the caller's work is not.
  }
}

log4cxx::spi::LocationInfo From(const char* source, int line, const char* function) {
  return log4cxx::spi::LocationInfo(source, ShortName(source), function, line);
}

void ConfigureConsole(const log4cxx::LevelPtr& level) {
  std::setlocale(LC_CTYPE, "");
  auto layout = std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{yyyy-MM-dd HH:mm:ss,SSS} %-5p %c - %m%n"));
  auto console = std::make_shared<log4cxx::ConsoleAppender>(layout, log4cxx::ConsoleAppender::getSystemErr());
  auto root = log4cxx::Logger::getRootLogger();
  root->addAppender(console);
  root->setLevel(level);
}

}  // namespace wyq::log
