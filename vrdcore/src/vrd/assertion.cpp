/*
 * Hands a failed check to the reporter it was given, then throws AssertionError, so control does
 * not return to the checking code.
 */
#include "assertion.h"

namespace vrd::detail {

void assertion_failed(AssertionReport report, const char* expression, const char* unit, int line, int level,
                      const std::string& message, wyq::AssertValues values) {
  report(expression, unit, line, level, message, values);
  throw AssertionError(expression, message);
}

}  // namespace vrd::detail
