#include "wyq/assert.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "wyq/log.h"

namespace wyq {
namespace {

// The reports kept for the tests that read them: at most the latest
// kReportsKept (once they are kept the older half goes), so that a process
// reporting the same check for ever holds no more than that.
constexpr size_t kReportsKept = 256;

std::vector<AssertReport>& reports() {
  // Never destroyed: objects a host keeps in static storage may report at exit.
  static auto* const r = new std::vector<AssertReport>;
  return *r;
}
// Reports come from any thread.
std::mutex& reports_lock() {
  static std::mutex lock;
  return lock;
}

// "unit(line): expression (name = value, ...) : message"
std::string text_of(const AssertReport& r) {
  std::string line = r.unit + "(" + std::to_string(r.line) + "): " + r.expression;
  const char* sep = " (";
  for (const AssertValue& v : r.values) {
    line += sep + v.name + " = " + v.value;
    sep = ", ";
  }
  if (!r.values.empty()) line += ")";
  if (!r.message.empty()) line += " : " + r.message;
  return line;
}

log4cxx::LevelPtr level_of(const std::string& severity) {
  if (severity == "warn") return log4cxx::Level::getWarn();
  if (severity == "fatal") return log4cxx::Level::getFatal();
  return log4cxx::Level::getError();
}

// The source unit a report names, kept for the life of the process: a log
// line's location holds only a pointer to its file name.
const char* lasting(const std::string& unit) {
  static std::mutex lock;
  static auto* const units = new std::set<std::string>;  // never destroyed, as the reports
  std::lock_guard<std::mutex> guard(lock);
  return units->insert(unit).first->c_str();
}

void report(AssertReport r) {
  static const auto* const logger = new log4cxx::LoggerPtr(wyq::log::LibraryLogger("tessaly.assert"));
  // The line is written from the place the report names, not from here.
  wyq::log::Write(*logger, level_of(r.severity), text_of(r), wyq::log::From(lasting(r.unit), r.line));
  std::lock_guard<std::mutex> guard(reports_lock());
  std::vector<AssertReport>& kept = reports();
  if (kept.size() >= kReportsKept) kept.erase(kept.begin(), kept.begin() + kReportsKept / 2);
  kept.push_back(std::move(r));
}

}  // namespace

std::string AssertValue::Address(const void* pointer) {
  if (pointer == nullptr) return "Null";
  char text[2 + 2 * sizeof pointer + 1];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

void Assert::Error(const std::string& expression, const std::string& unit, int line, int level,
                   const std::string& message, AssertValues values) {
  report({expression, unit, line, level, "error", message, values});
}

void Assert::Fatal(const std::string& expression, const std::string& unit, int line, int level,
                   const std::string& message, AssertValues values) {
  report({expression, unit, line, level, "fatal", message, values});
}

void Assert::Warn(const std::string& expression, const std::string& unit, int line, int level,
                  const std::string& message, AssertValues values) {
  report({expression, unit, line, level, "warn", message, values});
}

const std::vector<AssertReport>& Assert::Reports() { return reports(); }
void Assert::ClearReports() {
  std::lock_guard<std::mutex> guard(reports_lock());
  reports().clear();
}

}  // namespace wyq
