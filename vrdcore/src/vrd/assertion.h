// Checks of the report component: a failed check is reported to wyq::Assert
// with its expression text, source unit, line and level, then ends the
// operation with vrd::AssertionError.
#pragma once

#include <initializer_list>
#include <string>

#include "vrd/assertion_error.h"

namespace vrd::detail {

[[noreturn]] void assertion_failed(const char* expression, const char* unit, int line, int level,
                                   const std::string& message,
                                   std::initializer_list<AssertionError::NamedValue> values = {});

// Reports a failed check without raising (for destructors).
void assertion_reported(const char* expression, const char* unit, int line, int level,
                        const std::string& message);

}  // namespace vrd::detail

// VRD_CHECK(condition, unit, level, message [, {{"name", value}}]): the
// condition's text is the reported expression.
#define VRD_CHECK(condition, unit, level, ...)                                            \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      ::vrd::detail::assertion_failed(#condition, (unit), __LINE__, (level), __VA_ARGS__); \
    }                                                                                     \
  } while (false)
