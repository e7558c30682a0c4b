// Captures what the libraries log through log4cxx, so that tests can check
// the logger, the level and the exact text of each line.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace suite::test {

struct LogLine {
  std::string logger;  // "tessaly.ywnstore", ...
  std::string level;   // "DEBUG", "INFO", "WARN", "ERROR", "FATAL"
  std::string text;    // the message as the library wrote it (Windows-1252)
  std::string file;    // the source the line says it was written from
  int line = 0;        // and its line there
};

// While an object of this class lives, every line logged at or above DEBUG on
// any logger is kept. Captures do not nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // The lines of one logger, optionally of one level only.
  std::vector<LogLine> Lines(const std::string& logger, const std::string& level = "") const;
  // True when some line of `logger` (at `level`, when given) has exactly `text`.
  bool Contains(const std::string& logger, const std::string& level, const std::string& text) const;
  void Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace suite::test
