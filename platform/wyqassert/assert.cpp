#include "wyq/assert.h"

#include "wyq/log.h"

namespace wyq {
namespace {

std::vector<AssertReport>& reports() {
  static std::vector<AssertReport> r;
  return r;
}

void report(AssertReport r) {
  static log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.assert");
  const std::string line = r.unit + "(" + std::to_string(r.line) + "): " + r.expression +
                           (r.message.empty() ? "" : " : " + r.message);
  WYQ_LOG(logger, r.severity == "warn" ? log4cxx::Level::getWarn() : log4cxx::Level::getError(), line);
  reports().push_back(std::move(r));
}

}  // namespace

void Assert::Error(const std::string& expression, const std::string& unit, int line, int level,
                   const std::string& message) {
  report({expression, unit, line, level, "error", message});
}

void Assert::Warn(const std::string& expression, const std::string& unit, int line, int level,
                  const std::string& message) {
  report({expression, unit, line, level, "warn", message});
}

const std::vector<AssertReport>& Assert::Reports() { return reports(); }
void Assert::ClearReports() { reports().clear(); }

}  // namespace wyq
