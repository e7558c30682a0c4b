#include "report_session/log_watch.h"

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "support/fuzz_target.h"
#include "wyq/cp1252.h"

namespace fuzz::session {
namespace {

constexpr const char* kMeasure = "::MeasureItem";

struct Counting {
  bool on = false;
  int64_t count = 0;
  int64_t limit = 0;
  std::string gesture;
};

class Watch : public log4cxx::AppenderSkeleton {
 public:
  void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
    const log4cxx::LevelPtr& level = event->getLevel();
    if (level->toInt() < log4cxx::Level::WARN_INT) {
      if (counting.on && IsMeasure(event)) Measured();
      return;
    }
    std::string name;
    log4cxx::helpers::Transcoder::encode(level->toString(), name);
    std::string utf8;
    log4cxx::helpers::Transcoder::encodeUTF8(event->getMessage(), utf8);
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back({name, wyq::cp1252::FromUtf8(utf8)});
  }
  void close() override {}
  bool requiresLayout() const override { return false; }

  std::mutex lock;
  std::vector<LogLine> lines;
  Counting counting;

 private:
  // "Enter <class>::MeasureItem ..." (the scope's closing line is not counted).
  static bool IsMeasure(const log4cxx::spi::LoggingEventPtr& event) {
    std::string text;
    log4cxx::helpers::Transcoder::encode(event->getMessage(), text);
    if (text.compare(0, 6, "Enter ") != 0) return false;
    const size_t end = text.find_first_of(" :", 6);
    const size_t at = text.find(kMeasure, 6);
    return at != std::string::npos && (end == std::string::npos || at <= end);
  }
  void Measured() {
    if (++counting.count <= counting.limit) return;
    std::fprintf(stderr, "%s measured more than %lld rows\n", counting.gesture.c_str(),
                 static_cast<long long>(counting.limit));
    Fail("the work of one gesture on a list grows past what the list's length allows");
  }
};

struct Installed {
  std::shared_ptr<Watch> watch = std::make_shared<Watch>();
  log4cxx::LoggerPtr vrd = log4cxx::Logger::getLogger("tessaly.vrd");
  Installed() {
    vrd->addAppender(watch);
    log4cxx::Logger::getLogger("tessaly.assert")->addAppender(watch);
  }
};

Installed& Get() {
  static Installed* installed = new Installed;  // lives as long as the process
  return *installed;
}

bool Matches(const LogLine& line, const std::string& level, const std::string& text, bool prefix) {
  return line.level == level && (prefix ? line.text.compare(0, text.size(), text) == 0 : line.text == text);
}

bool Find(const std::string& level, const std::string& text, size_t from, bool prefix) {
  Watch& watch = *Get().watch;
  std::lock_guard<std::mutex> guard(watch.lock);
  for (size_t i = from; i < watch.lines.size(); ++i)
    if (Matches(watch.lines[i], level, text, prefix)) return true;
  return false;
}

}  // namespace

const std::vector<LogLine>& LoggedLines() { return Get().watch->lines; }

void ClearLoggedLines() {
  Watch& watch = *Get().watch;
  std::lock_guard<std::mutex> guard(watch.lock);
  watch.lines.clear();
}

bool Logged(const std::string& level, const std::string& text, size_t from) { return Find(level, text, from, false); }

bool LoggedStartingWith(const std::string& level, const std::string& prefix, size_t from) {
  return Find(level, prefix, from, true);
}

RowsMeasured::RowsMeasured(int64_t limit, std::string gesture) {
  Installed& installed = Get();
  Counting& counting = installed.watch->counting;
  _outer = !counting.on;
  if (!_outer) return;  // a gesture inside a counted one counts towards it
  counting = {true, 0, limit, std::move(gesture)};
  installed.vrd->setLevel(log4cxx::Level::getDebug());
}

RowsMeasured::~RowsMeasured() {
  if (!_outer) return;
  Installed& installed = Get();
  installed.vrd->setLevel(log4cxx::LevelPtr());
  installed.watch->counting.on = false;
}

int64_t RowsMeasured::Count() const { return Get().watch->counting.count; }

}  // namespace fuzz::session
