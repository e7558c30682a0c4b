/*
 * Hangs an appender on log4cxx's root logger and turns each event that reaches it into a LogLine.
 * The constructor saves the root's level, sets it to DEBUG and adds the appender; the destructor
 * takes the appender off and restores the level. Logging threads push into the appender's vector
 * and the queries copy it, both under the appender's mutex, so a caller works on a snapshot that
 * later logging does not change.
 */
#include "suite/log_capture.h"

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <mutex>

#include "wyq/cp1252.h"

namespace suite::test {
namespace {

class CapturingAppender : public log4cxx::AppenderSkeleton {
 public:
  void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
    std::string level;
    log4cxx::helpers::Transcoder::encode(event->getLevel()->toString(), level);
    std::string logger;
    log4cxx::helpers::Transcoder::encode(event->getLoggerName(), logger);
    // Texts come back as the libraries wrote them: Windows-1252.
#if LOG4CXX_LOGCHAR_IS_UTF8
    const std::string text = wyq::cp1252::FromUtf8(event->getMessage());
#else
    std::string utf8;
    log4cxx::helpers::Transcoder::encodeUTF8(event->getMessage(), utf8);
    const std::string text = wyq::cp1252::FromUtf8(utf8);
#endif
    const log4cxx::spi::LocationInfo& where = event->getLocationInformation();
    // The conversions above touch only locals; the lock protects the vector, which another thread
    // may be copying in Lines() or emptying in Clear().
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back({logger, level, text, where.getFileName(), where.getLineNumber()});
  }
  void close() override {}
  // append() reads the event itself and formats nothing, so no layout is needed.
  bool requiresLayout() const override { return false; }

  mutable std::mutex lock;
  std::vector<LogLine> lines;
};

}  // namespace

struct LogCapture::Impl {
  std::shared_ptr<CapturingAppender> appender = std::make_shared<CapturingAppender>();
  log4cxx::LevelPtr previousLevel;
};

LogCapture::LogCapture() : impl_(std::make_unique<Impl>()) {
  auto root = log4cxx::Logger::getRootLogger();
  impl_->previousLevel = root->getLevel();
  root->setLevel(log4cxx::Level::getDebug());
  root->addAppender(impl_->appender);
}

LogCapture::~LogCapture() {
  auto root = log4cxx::Logger::getRootLogger();
  root->removeAppender(impl_->appender);
  root->setLevel(impl_->previousLevel);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard<std::mutex> guard(impl_->appender->lock);
  return impl_->appender->lines;
}

std::vector<LogLine> LogCapture::Lines(const std::string& logger, const std::string& level) const {
  std::vector<LogLine> out;
  // Lines() locks and unlocks by itself: holding the mutex here as well would deadlock, as
  // std::mutex is not recursive. An empty level lets every level through.
  for (const auto& line : Lines()) {
    if (line.logger == logger && (level.empty() || line.level == level)) out.push_back(line);
  }
  return out;
}

bool LogCapture::Contains(const std::string& logger, const std::string& level,
                          const std::string& text) const {
  for (const auto& line : Lines(logger, level)) {
    if (line.text == text) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> guard(impl_->appender->lock);
  impl_->appender->lines.clear();
}

}  // namespace suite::test
