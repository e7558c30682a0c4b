// Assertion reports of the suite: an expression that did not hold, where, at
// which level, the values it was about (each by name), then error, fatal or
// warn with an optional message. Reports are logged on "tessaly.assert"; the
// latest ones, at most 256, are kept for the tests (from any thread).
// Reporting raises nothing: the caller ends the operation after an error or a
// fatal report.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace wyq {

// A value named in a report, written as text: a number in decimal, a text as
// it stands, a null pointer (or a null text) "Null", another pointer as its
// address.
struct AssertValue {
  AssertValue(std::string name, const std::string& text) : name(std::move(name)), value(text) {}
  AssertValue(std::string name, const char* text) : name(std::move(name)), value(text ? text : "Null") {}
  template <class Number, std::enable_if_t<std::is_integral_v<Number> || std::is_enum_v<Number>, int> = 0>
  AssertValue(std::string name, Number number) : name(std::move(name)), value(Decimal(number)) {}
  AssertValue(std::string name, const void* pointer) : name(std::move(name)), value(Address(pointer)) {}

  std::string name;
  std::string value;

 private:
  template <class Number>
  static std::string Decimal(Number number) {
    if constexpr (std::is_enum_v<Number>) {
      return std::to_string(static_cast<long long>(number));
    } else {
      return std::to_string(number);
    }
  }
  static std::string Address(const void* pointer);
};

using AssertValues = std::initializer_list<AssertValue>;

struct AssertReport {
  std::string expression;
  std::string unit;
  int line;
  int level;
  std::string severity;  // "error", "fatal", "warn"
  std::string message;
  std::vector<AssertValue> values;
};

class Assert {
 public:
  // A check that did not hold: its expression, source unit and line, level,
  // the message (may be empty) and the values it was about.
  static void Error(const std::string& expression, const std::string& unit, int line, int level,
                    const std::string& message, AssertValues values = {});
  static void Fatal(const std::string& expression, const std::string& unit, int line, int level,
                    const std::string& message, AssertValues values = {});
  static void Warn(const std::string& expression, const std::string& unit, int line, int level,
                   const std::string& message, AssertValues values = {});
  // The reports kept, oldest first: read while no thread reports.
  static const std::vector<AssertReport>& Reports();
  static void ClearReports();
};

}  // namespace wyq
