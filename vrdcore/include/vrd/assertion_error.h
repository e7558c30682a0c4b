// The failure raised by a check of the report component: the check has been
// reported to the suite's assertion service, and the operation ends here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vrd {

class AssertionError : public std::runtime_error {
 public:
  using NamedValue = std::pair<std::string, int64_t>;

  // what() is the message, or the expression when the check has none.
  AssertionError(std::string expression, int level, std::string message, std::vector<NamedValue> values);

  const std::string& expression() const { return _expression; }
  int level() const { return _level; }
  const std::vector<NamedValue>& values() const { return _values; }

 private:
  std::string _expression;
  int _level;
  std::vector<NamedValue> _values;
};

}  // namespace vrd
