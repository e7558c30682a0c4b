#include "assertion.h"

#include "wyq/assert.h"

namespace vrd {

AssertionError::AssertionError(std::string expression, int level, std::string message,
                               std::vector<NamedValue> values)
    : std::runtime_error(message.empty() ? expression : message),
      _expression(std::move(expression)),
      _level(level),
      _values(std::move(values)) {}

namespace detail {

void assertion_failed(const char* expression, const char* unit, int line, int level, const std::string& message,
                      std::initializer_list<AssertionError::NamedValue> values) {
  assertion_reported(expression, unit, line, level, message);
  throw AssertionError(expression, level, message, values);
}

void assertion_reported(const char* expression, const char* unit, int line, int level,
                        const std::string& message) {
  wyq::Assert::Error(expression, unit, line, level, message);
}

}  // namespace detail
}  // namespace vrd
