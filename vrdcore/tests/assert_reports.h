// The values an assertion report names, as "name = value" texts.
#pragma once

#include <string>
#include <vector>

#include "wyq/assert.h"

namespace vrd::test {

inline std::vector<std::string> NamedValues(const wyq::AssertReport& report) {
  std::vector<std::string> texts;
  for (const wyq::AssertValue& v : report.values) texts.push_back(v.name + " = " + v.value);
  return texts;
}

}  // namespace vrd::test
