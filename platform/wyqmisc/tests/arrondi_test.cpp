// Rounding of amounts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "wyqmisc/wyqmisc.h"

namespace {

TEST(Arrondi, HalvesAwayFromZeroAtTheirDecimalValue) {
  struct Case {
    double amount;
    int decimals;
    double rounded;
  };
  const Case cases[] = {
      // Halves, whatever the binary value misses them by.
      {10.005, 2, 10.01},
      {-10.005, 2, -10.01},
      {2.675, 2, 2.68},
      {1.005, 2, 1.01},
      {0.125, 2, 0.13},
      {-2.5, 0, -3.0},
      {0.5, 0, 1.0},
      {-0.005, 2, -0.01},
      {123456789.125, 2, 123456789.13},
      {123456789012.345, 2, 123456789012.35},
      {1000000000000000.5, 0, 1000000000000001.0},
      {4503599627370495.5, 0, 4503599627370496.0},
      // Just under a half: down, at every magnitude.
      {3.333, 2, 3.33},
      {1.0049999, 2, 1.0},
      {2.4999, 0, 2.0},
      {12345678.004999, 2, 12345678.0},
      {-12345678.004999, 2, -12345678.0},
      {123456789012.3449, 2, 123456789012.34},
      {0.0049999, 2, 0.0},
      // Large amounts with no more decimals than asked stay as they are.
      {6000000000.0, 2, 6000000000.0},
      {-6000000000.0, 2, -6000000000.0},
      {1e13, 2, 1e13},
      {600000000000.0, 0, 600000000000.0},
      {98765432109.87, 2, 98765432109.87},
      {1e300, 2, 1e300},
      {9007199254740993.0, 2, 9007199254740993.0},
      // Carries, other counts of decimals, tens and hundreds.
      {9.995, 2, 10.0},
      {-999.5, 0, -1000.0},
      {1.23456789, 8, 1.23456789},
      {1.23456789, 4, 1.2346},
      {0.000123456, 5, 0.00012},
      {1234.5, -2, 1200.0},
      {1250.0, -2, 1300.0},
      {1234567.0, -3, 1235000.0},
      {5.0, -1, 10.0},
      {4.0, -1, 0.0},
      {0.05, 0, 0.0},
      // Zero, and amounts that round to it, are a plain zero.
      {-0.001, 2, 0.0},
      {0.0, 2, 0.0},
      {-0.0, 2, 0.0},
      {0.0, 0, 0.0},
      {-1e-300, 2, 0.0},
  };
  for (const Case& c : cases) {
    const double rounded = KLB::Arrondi(c.amount, c.decimals);
    EXPECT_EQ(rounded, c.rounded) << c.amount << " to " << c.decimals;
    EXPECT_FALSE(std::signbit(rounded) && rounded == 0.0) << c.amount;
  }
}

// Amounts written with two decimals, from cents up to a hundred thousand
// billion, on both sides of zero: rounding them to two decimals moves none,
// and rounding a rounded amount again moves nothing either.
TEST(Arrondi, AmountsWithTheirDecimalsDoNotMove) {
  uint64_t state = 20240611;  // a fixed seed: the same amounts at every run
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  };
  for (int digits = 1; digits <= 17; ++digits) {
    const uint64_t limit = static_cast<uint64_t>(std::pow(10.0, digits));
    for (int i = 0; i < 200; ++i) {
      const uint64_t cents = next() % limit;
      const std::string text = (i % 2 == 0 ? "-" : "") + std::to_string(cents) + "e-2";
      double amount = 0;
      std::from_chars(text.data(), text.data() + text.size(), amount);
      EXPECT_EQ(KLB::Arrondi(amount, 2), amount == 0.0 ? 0.0 : amount) << text;
      const double tenth = amount / 1000.0 + 0.0004;
      EXPECT_EQ(KLB::Arrondi(KLB::Arrondi(tenth, 2), 2), KLB::Arrondi(tenth, 2)) << tenth;
    }
  }
}

TEST(Arrondi, WhatCannotBeRoundedComesBackUnchanged) {
  const double inf = std::numeric_limits<double>::infinity();
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(KLB::Arrondi(inf, 2), inf);
  EXPECT_EQ(KLB::Arrondi(-inf, 2), -inf);
  EXPECT_TRUE(std::isnan(KLB::Arrondi(std::nan(""), 2)));
  // Rounded up to 2e308, beyond the largest double.
  EXPECT_EQ(KLB::Arrondi(largest, -308), largest);
  EXPECT_EQ(KLB::Arrondi(-largest, -308), -largest);
  // Counts of decimals beyond any double's digits.
  EXPECT_EQ(KLB::Arrondi(1.5, 100000), 1.5);
  EXPECT_EQ(KLB::Arrondi(1.5, -100000), 0.0);
}

}  // namespace
