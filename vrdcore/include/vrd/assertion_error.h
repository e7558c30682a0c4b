// The failure raised by a check of the report component: the check has been
// reported to the suite's assertion service (expression, place, level and the
// values it was about), and the operation ends here.
#pragma once

#include <stdexcept>
#include <string>

namespace vrd {

class AssertionError : public std::runtime_error {
 public:
  // what() is the message, or the expression when the check has none.
  AssertionError(const std::string& expression, const std::string& message)
      : std::runtime_error(message.empty() ? expression : message) {}
};

}  // namespace vrd
