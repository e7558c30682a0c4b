// Checks of the report component: a failed check is reported to wyq::Assert
// with its expression text, source unit, line, level and named values, then
// ends the operation with vrd::AssertionError.
#pragma once

#include <string>

#include "vrd/assertion_error.h"
#include "wyq/assert.h"

namespace vrd::detail {

[[noreturn]] void assertion_failed(const char* expression, const char* unit, int line, int level,
                                   const std::string& message, wyq::AssertValues values = {});
[[noreturn]] void assertion_fatal(const char* expression, const char* unit, int line, int level,
                                  const std::string& message);

}  // namespace vrd::detail

// VRD_CHECK(condition, unit, level, message [, {{"name", value}, ...}]): the
// condition's text is the reported expression; a failure is an error.
#define VRD_CHECK(condition, unit, level, ...)                                            \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      ::vrd::detail::assertion_failed(#condition, (unit), __LINE__, (level), __VA_ARGS__); \
    }                                                                                     \
  } while (false)

// VRD_CHECK_FATAL(condition, unit, level, message): the same, as a fatal
// failure.
#define VRD_CHECK_FATAL(condition, unit, level, message)                                 \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      ::vrd::detail::assertion_fatal(#condition, (unit), __LINE__, (level), (message));  \
    }                                                                                    \
  } while (false)
