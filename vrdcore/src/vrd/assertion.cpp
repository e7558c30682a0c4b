#include "assertion.h"

namespace vrd::detail {

void assertion_failed(const char* expression, const char* unit, int line, int level, const std::string& message,
                      wyq::AssertValues values) {
  wyq::Assert::Error(expression, unit, line, level, values, message);
  throw AssertionError(expression, message);
}

void assertion_fatal(const char* expression, const char* unit, int line, int level, const std::string& message) {
  wyq::Assert::Fatal(expression, unit, line, level, message);
  throw AssertionError(expression, message);
}

}  // namespace vrd::detail
