// What the report component writes on its logger while a session runs: the
// warnings, errors and fatal reports of the input (the host logs nothing
// below WARN), and, while a gesture is counted, the rows its lists measure
// (each measure of a list line is a traced MeasureItem, seen at DEBUG).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz::session {

struct LogLine {
  std::string level;  // "WARN", "ERROR", "FATAL"
  std::string text;   // as the library wrote it (Windows-1252)
};

// The lines of the loggers "tessaly.vrd" and "tessaly.assert" at WARN and
// above since the input began.
const std::vector<LogLine>& LoggedLines();
void ClearLoggedLines();
// True when a line of `level` reads `text` exactly, among the lines from
// `from` on.
bool Logged(const std::string& level, const std::string& text, size_t from = 0);
// True when a line of `level` begins with `prefix`, among the lines from
// `from` on.
bool LoggedStartingWith(const std::string& level, const std::string& prefix, size_t from = 0);

// The rows the report windows' lists measure during one gesture, counted
// while the object lives; past `limit` the gesture is a finding, reported at
// once (so that a gesture whose work grows with the square of the list's
// length ends early).
class RowsMeasured {
 public:
  RowsMeasured(int64_t limit, std::string gesture);
  ~RowsMeasured();
  RowsMeasured(const RowsMeasured&) = delete;
  RowsMeasured& operator=(const RowsMeasured&) = delete;
  int64_t Count() const;

 private:
  bool _outer;
};

}  // namespace fuzz::session
