// Checks of the report component: a failed check is reported to wyq::Assert
// with its expression text, source unit, line, level and named values, then
// ends the operation with vrd::AssertionError.
#pragma once

#include <string>

#include "vrd/assertion_error.h"
#include "wyq/assert.h"

namespace vrd::detail {

// How a failed check is reported: wyq::Assert::Error or wyq::Assert::Fatal.
using AssertionReport = decltype(&wyq::Assert::Error);

[[noreturn]] void assertion_failed(AssertionReport report, const char* expression, const char* unit, int line,
                                   int level, const std::string& message, wyq::AssertValues values = {});

}  // namespace vrd::detail

// VRD_CHECK(condition, unit, level, message [, {{"name", value}, ...}]): the
// condition's text is the reported expression; a failure is an error.
#define VRD_CHECK(condition, unit, level, ...) VRD_CHECK_REPORT(Error, condition, #condition, unit, level, __VA_ARGS__)
// VRD_CHECK_FATAL(condition, unit, level, message [, values]): the same, as a
// fatal failure.
#define VRD_CHECK_FATAL(condition, unit, level, ...) \
  VRD_CHECK_REPORT(Fatal, condition, #condition, unit, level, __VA_ARGS__)

// The body of both: the condition's text is taken by the macros above, before
// any macro inside it is expanded.
#define VRD_CHECK_REPORT(severity, condition, expression, unit, level, ...)                                            \
  do {                                                                                                                 \
    if (!(condition)) {                                                                                                \
      ::vrd::detail::assertion_failed(&::wyq::Assert::severity, (expression), (unit), __LINE__, (level), __VA_ARGS__); \
    }                                                                                                                  \
  } while (false)
