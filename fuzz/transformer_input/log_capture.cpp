/*
 * Keeps in memory what one log4cxx logger emits, so that a caller can collect it. The first
 * TakeLines installs the capture, so lines logged before that call are not seen: call it once
 * before the work to observe and again after it. Logging threads append to one shared list and the
 * caller drains it, both under the same mutex.
 */
#include "transformer_input/log_capture.h"

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <memory>
#include <mutex>

#include "wyq/cp1252.h"

namespace fuzz::xslt {

namespace {

class Capture : public log4cxx::AppenderSkeleton {
 public:
  void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
    std::string level;
    log4cxx::helpers::Transcoder::encode(event->getLevel()->toString(), level);
    std::string utf8;
    log4cxx::helpers::Transcoder::encodeUTF8(event->getMessage(), utf8);
    std::lock_guard<std::mutex> hold(lock);
    lines.push_back({level, wyq::cp1252::FromUtf8(utf8)});
  }
  void close() override {}
  bool requiresLayout() const override { return false; }

  std::mutex lock;
  std::vector<Line> lines;
};

Capture& Installed() {
  static Capture* capture = [] {
    auto appender = std::make_shared<Capture>();
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("tessaly.qmx.transform");
    logger->setLevel(log4cxx::Level::getDebug());
    logger->addAppender(appender);
    return appender.get();  // the logger keeps it as long as the process
  }();
  return *capture;
}

}  // namespace

std::vector<Line> TakeLines() {
  Capture& capture = Installed();
  std::lock_guard<std::mutex> hold(capture.lock);
  std::vector<Line> lines;
  // The swap empties the shared list while the lock is held, so a line is handed out once.
  lines.swap(capture.lines);
  return lines;
}

}  // namespace fuzz::xslt
