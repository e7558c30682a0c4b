// Amount texts: thousands apart, cents after a comma when there are any,
// compared with the shortest decimal text of the double rounded by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "wyqmisc/wyqmisc.h"

namespace {

// The shortest decimal text that reads back as `magnitude`, in plain
// notation ("2.675", "370000000000001"), found by printf and strtod.
std::string ShortestText(double magnitude) {
  char text[1200];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
    if (std::strtod(text, nullptr) == magnitude) break;
  }
  // Plain notation from "d.ddde±xx".
  const std::string scientific(text);
  const size_t e = scientific.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const size_t units = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= units) return digits + std::string(units - digits.size(), '0');
  return digits.substr(0, units) + "." + digits.substr(units);
}

// The amount text of `amount` (below 9e16 in magnitude): its shortest
// decimal text rounded to cents, halves away from zero, as a person rounds
// what is written.
std::string Expected(double amount) {
  std::string whole = ShortestText(std::fabs(amount));
  if (whole.find('.') == std::string::npos) whole += '.';
  whole += "000";
  const size_t point = whole.find('.');
  std::string digits = whole.substr(0, point) + whole.substr(point + 1, 2);  // in cents
  if (whole[point + 3] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const std::string units = digits.substr(0, digits.size() - 2);
  const std::string cents = digits.substr(digits.size() - 2);
  std::string grouped;
  for (size_t i = 0; i < units.size(); ++i) {
    if (i > 0 && (units.size() - i) % 3 == 0) grouped += ' ';
    grouped += units[i];
  }
  if (cents != "00") grouped += "," + cents;
  const bool zero = units == "0" && cents == "00";
  return (amount < 0 && !zero ? "-" : "") + grouped;
}

TEST(Montant2Str, AmountsAtTheirEnds) {
  const double two53 = 9007199254740992.0;
  const double amounts[] = {
      0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.125, -0.125, 0.375, 1.005, 2.675, 10.5, 158122.5, 1234.56,
      // Where a product by 100 stops being exact, and above.
      90071992547409.91, 90071992547409.92, 360000000000000.25, 370000000000001.0, -370000000000001.0,
      370000000000000.96875, 999999999999999.9, 4503599627370495.5, -4503599627370495.5, two53 - 1, two53, two53 + 2,
      -two53 - 2, 36028797018963968.0, 89999999999999984.0, -89999999999999984.0,
      std::nextafter(9e16, 0.0), DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN, 1e-300};
  for (const double amount : amounts) {
    EXPECT_EQ(KLB::montant2str(amount, "", 0), Expected(amount)) << std::to_string(amount);
  }
  EXPECT_EQ(KLB::montant2str(370000000000001.0, "", 0), "370 000 000 000 001");
  EXPECT_EQ(KLB::montant2str(0.125, "", 0), "0,13");
  EXPECT_EQ(KLB::montant2str(2.675, "", 0), "2,68");
  EXPECT_EQ(KLB::montant2str(10.005, "", 0), "10,01");
  EXPECT_EQ(KLB::montant2str(-999.995, "", 0), "-1 000");
  EXPECT_EQ(KLB::montant2str(-0.004, "", 0), "0");
}

// Past 9e16 an amount is whole: its shortest digits, followed by zeros; the
// infinities and not-a-number have words of their own.
TEST(Montant2Str, WholeAmountsAndWhatIsNoNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double amount;
    const char* text;
  } cases[] = {
      {9e16, "90 000 000 000 000 000"},
      {-1e17, "-100 000 000 000 000 000"},
      {1e18, "1 000 000 000 000 000 000"},
      {inf, "infini"},
      {-inf, "-infini"},
      {std::nan(""), "indéfini"},
  };
  for (const auto& c : cases) EXPECT_EQ(KLB::montant2str(c.amount, "", 0), c.text) << c.text;
}

// Amounts of every magnitude below 9e16, drawn from a fixed seed: each the
// shortest decimal text rounded to cents.
TEST(Montant2Str, DrawnAmountsMatchTheirDecimalValue) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  int wrong = 0;
  for (int i = 0; i < 100000 && wrong < 10; ++i) {
    const uint64_t bits = next();
    const double mantissa = static_cast<double>(bits >> 11) / 9007199254740992.0;  // [0, 1), 53 bits
    const int exponent = static_cast<int>(next() % 70) - 14;                         // up to 2^56
    double amount = std::ldexp(mantissa, exponent);
    if (bits & 1) amount = -amount;
    if (std::fabs(amount) >= 9e16) continue;
    const std::string got = KLB::montant2str(amount, "", 0);
    const std::string expected = Expected(amount);
    if (got != expected) {
      ++wrong;
      ADD_FAILURE() << std::to_string(amount) << ": " << got << " instead of " << expected;
    }
  }
}

}  // namespace
