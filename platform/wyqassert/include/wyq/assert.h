// Assertion reports of the suite: an expression that did not hold, where, at
// which level, with an optional message. Reports are logged on
// "tessaly.assert" and kept for the tests.
#pragma once

#include <string>
#include <vector>

namespace wyq {

struct AssertReport {
  std::string expression;
  std::string unit;
  int line;
  int level;
  std::string severity;  // "error", "fatal", "warn"
  std::string message;
};

class Assert {
 public:
  static void Error(const std::string& expression, const std::string& unit, int line, int level,
                    const std::string& message);
  static void Warn(const std::string& expression, const std::string& unit, int line, int level,
                   const std::string& message);
  static const std::vector<AssertReport>& Reports();
  static void ClearReports();
};

}  // namespace wyq
