// What the report component writes on its logger while a session runs: the
// warnings, errors and fatal reports of the input (the host logs nothing
// below WARN).
#pragma once

#include <cstddef>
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
// The bytes the record of those lines takes on the heap (the target's own,
// not the process's under test).
size_t LoggedBytes();
// True when a line of `level` reads `text` exactly, among the lines from
// `from` on.
bool Logged(const std::string& level, const std::string& text, size_t from = 0);
// True when a line of `level` begins with `prefix`, among the lines from
// `from` on.
bool LoggedStartingWith(const std::string& level, const std::string& prefix, size_t from = 0);

}  // namespace fuzz::session
