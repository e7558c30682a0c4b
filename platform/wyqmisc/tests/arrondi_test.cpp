// Rounding of amounts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "wyqmisc/wyqmisc.h"

namespace {

TEST(Arrondi, HalvesAwayFromZeroAtTheirDecimalValue) {
  struct Case {
    double amount;
    int decimals;
    double rounded;
  };
  const Case cases[] = {
      {10.005, 2, 10.01},   {-10.005, 2, -10.01}, {2.675, 2, 2.68},  {1.005, 2, 1.01},
      {3.333, 2, 3.33},     {1.0049999, 2, 1.0},  {0.125, 2, 0.13},  {-2.5, 0, -3.0},
      {2.4999, 0, 2.0},     {1234.5, -2, 1200.0}, {1250.0, -2, 1300.0}, {123456789.125, 2, 123456789.13},
      {-0.001, 2, 0.0},     {0.0, 2, 0.0},
  };
  for (const Case& c : cases) {
    const double rounded = KLB::Arrondi(c.amount, c.decimals);
    EXPECT_EQ(rounded, c.rounded) << c.amount << " to " << c.decimals;
    EXPECT_FALSE(std::signbit(rounded) && rounded == 0.0) << c.amount;
  }
}

TEST(Arrondi, WhatCannotBeRoundedComesBackUnchanged) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(KLB::Arrondi(inf, 2), inf);
  EXPECT_EQ(KLB::Arrondi(-inf, 2), -inf);
  EXPECT_TRUE(std::isnan(KLB::Arrondi(std::nan(""), 2)));
  EXPECT_EQ(KLB::Arrondi(1e300, 2), 1e300);
  EXPECT_EQ(KLB::Arrondi(9007199254740993.0, 2), 9007199254740993.0);
}

}  // namespace
