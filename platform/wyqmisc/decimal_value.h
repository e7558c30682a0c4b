// An amount's decimal value, as the amount texts and the rounding read it:
// the shortest decimal digits that read back as the double.
#pragma once

#include <string>

namespace KLB {

struct DecimalValue {
  bool negative = false;
  std::string digits;  // most significant first, no leading zero ("0" for zero)
  int exponent = 0;    // the first digit stands at the place 10^exponent
};

DecimalValue DecimalValueOf(double amount);

}  // namespace KLB
