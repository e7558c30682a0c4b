#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "wyqmisc/wyqmisc.h"
#include "decimal_value.h"

namespace KLB {

DecimalValue DecimalValueOf(double amount) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, amount, std::chars_format::scientific);
  // "-d.ddde+xx": sign, digits around the point, then the exponent.
  DecimalValue value;
  const char* p = text;
  if (*p == '-') {
    value.negative = true;
    ++p;
  }
  for (; p != written.ptr && *p != 'e'; ++p) {
    if (*p != '.') value.digits += *p;
  }
  if (p != written.ptr) {
    ++p;  // 'e'
    if (*p == '+') ++p;
    std::from_chars(p, written.ptr, value.exponent);
  }
  return value;
}

double Arrondi(double amount, int decimals) {
  if (!std::isfinite(amount)) return amount;
  if (amount == 0.0) return 0.0;
  // No double has a digit beyond 10^±400.
  const int places = decimals < -400 ? -400 : decimals > 400 ? 400 : decimals;
  const DecimalValue value = DecimalValueOf(amount);
  // Digits kept: those at the place 10^-places and above.
  const int kept = value.exponent + places + 1;
  if (kept >= static_cast<int>(value.digits.size())) return amount;
  // The first digit dropped decides: 5 and above is at least a half, and a
  // half goes away from zero.
  const bool up = kept >= 0 && value.digits[static_cast<std::size_t>(kept)] >= '5';
  std::string rounded = kept > 0 ? value.digits.substr(0, static_cast<std::size_t>(kept)) : std::string();
  if (up) {
    std::size_t i = rounded.size();
    while (i > 0 && rounded[i - 1] == '9') rounded[--i] = '0';
    if (i == 0) {
      rounded.insert(rounded.begin(), '1');
    } else {
      ++rounded[i - 1];
    }
  }
  // A small amount rounds to zero, never to a signed "-0.00".
  if (rounded.find_first_not_of('0') == std::string::npos) return 0.0;
  // The kept digits are a whole number of units of 10^-places.
  const std::string text = (value.negative ? "-" : "") + rounded + "e" + std::to_string(-places);
  double result = 0.0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), result);
  // Beyond the largest double (rounding up to a power of ten that far up),
  // the amount stays as it was.
  if (read.ec != std::errc()) return amount;
  return result;
}

}  // namespace KLB
