// Fatal checks of the report screens: the failed expression is reported to
// wyq::Assert as fatal, with its unit and line, then the operation ends with
// std::logic_error carrying the expression.
#pragma once

#include <stdexcept>

#include "wyq/assert.h"

#define VRDS_CHECK_FATAL(condition, unit)                        \
  do {                                                           \
    if (!(condition)) {                                          \
      ::wyq::Assert::Fatal(#condition, (unit), __LINE__, 0, ""); \
      throw std::logic_error(#condition);                        \
    }                                                            \
  } while (false)
