/*
 * Keeps one process-wide list of the events at WARN or above that reach two loggers, and searches
 * it by level and text. The first call to a function here attaches the appender through Get(), so
 * events logged before that call are not recorded. Appending, searching and clearing take the same
 * lock.
 */
#include "report_session/log_watch.h"

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <memory>
#include <mutex>

#include "wyq/cp1252.h"

namespace fuzz::session {
namespace {

class Watch : public log4cxx::AppenderSkeleton {
 public:
  void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
    const log4cxx::LevelPtr& level = event->getLevel();
    if (level->toInt() < log4cxx::Level::WARN_INT) return;
    std::string name;
    log4cxx::helpers::Transcoder::encode(level->toString(), name);
    std::string utf8;
    log4cxx::helpers::Transcoder::encodeUTF8(event->getMessage(), utf8);
    // Taken only after both conversions, so that other logging threads wait just for the push.
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back({name, wyq::cp1252::FromUtf8(utf8)});
  }
  void close() override {}
  // The raw message is stored, so log4cxx need not ask for a layout.
  bool requiresLayout() const override { return false; }

  std::mutex lock;
  std::vector<LogLine> lines;
};

struct Installed {
  std::shared_ptr<Watch> watch = std::make_shared<Watch>();
  Installed() {
    log4cxx::Logger::getLogger("tessaly.vrd")->addAppender(watch);
    log4cxx::Logger::getLogger("tessaly.assert")->addAppender(watch);
  }
};

Installed& Get() {
  static Installed* installed = new Installed;  // lives as long as the process
  return *installed;
}

// A line shorter than the prefix does not match, since compare() stops at the line's end; an empty
// prefix matches every line of the level.
bool Matches(const LogLine& line, const std::string& level, const std::string& text, bool prefix) {
  return line.level == level && (prefix ? line.text.compare(0, text.size(), text) == 0 : line.text == text);
}

// A `from` at or past the end finds nothing, so an index noted before ClearLoggedLines() must not
// be used after it.
bool Find(const std::string& level, const std::string& text, size_t from, bool prefix) {
  Watch& watch = *Get().watch;
  std::lock_guard<std::mutex> guard(watch.lock);
  for (size_t i = from; i < watch.lines.size(); ++i)
    if (Matches(watch.lines[i], level, text, prefix)) return true;
  return false;
}

}  // namespace

const std::vector<LogLine>& LoggedLines() { return Get().watch->lines; }

// Counts capacities, not sizes: a string of capacity 15 adds 0, one of capacity 30 adds 31.
// Clearing the lines frees their strings, but the vector's own block still counts.
size_t LoggedBytes() {
  const std::vector<LogLine>& lines = LoggedLines();
  // A string holds up to 15 characters in place, more in a block of its
  // capacity and a terminating NUL.
  const auto heap = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
  size_t bytes = lines.capacity() * sizeof(LogLine);
  for (const LogLine& line : lines) bytes += heap(line.level) + heap(line.text);
  return bytes;
}

void ClearLoggedLines() {
  Watch& watch = *Get().watch;
  std::lock_guard<std::mutex> guard(watch.lock);
  watch.lines.clear();
}

bool Logged(const std::string& level, const std::string& text, size_t from) { return Find(level, text, from, false); }

bool LoggedStartingWith(const std::string& level, const std::string& prefix, size_t from) {
  return Find(level, prefix, from, true);
}

}  // namespace fuzz::session
