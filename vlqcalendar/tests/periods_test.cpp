/*
 * Checks how many periods lie between two dates, first as whole counts from Compte_Periode, then
 * through its shorthands and the functions that return fractions.
 */
#include <gtest/gtest.h>

#include "vlqcalendar/vlqcalendar.h"

namespace {

struct CountCase {
  int32_t from, to, period, inclusive, base, expected;
};

TEST(PeriodsTest, CountsWholePeriods) {
  // With `inclusive` set the last day counts too, so 15 January to 14 April makes three full
  // months. Quarters are three-month spans from the start date, not calendar quarters: February to
  // April is one. A year from 29 February 2024 is complete only on 1 March 2025, yet 31 January to
  // 29 February is a whole month.
  const CountCase cases[] = {
      // months, both ends counted and as anniversaries
      {20240115, 20240414, 1, 1, 0, 3}, {20240101, 20240331, 1, 1, 0, 3}, {20240101, 20240131, 1, 1, 0, 1},
      {20240115, 20240115, 1, 1, 0, 0}, {20240101, 20240201, 1, 0, 0, 1}, {20240101, 20240131, 1, 0, 0, 0},
      {20240115, 20240214, 1, 0, 0, 0}, {20240115, 20240215, 1, 0, 0, 1}, {20240131, 20240229, 1, 0, 0, 1},
      // years from and to 29 February
      {20240229, 20250228, 4, 0, 0, 0}, {20240229, 20250301, 4, 0, 0, 1}, {20240228, 20250228, 4, 0, 0, 1},
      {20240229, 20280228, 4, 0, 0, 3}, {20240229, 20280229, 4, 0, 0, 4},
      // days
      {20240101, 20241231, 0, 1, 0, 366}, {20240101, 20241231, 0, 0, 0, 365}, {20230101, 20250101, 0, 0, 0, 731},
      {20240315, 20240315, 0, 0, 0, 0},   {20240316, 20240315, 0, 1, 0, 0},   {20240101, 20241231, 0, 1, 1, 361},
      {20200101, 20250101, 0, 0, 0, 1827},
      // quarters
      {20240101, 20241231, 2, 1, 0, 4}, {20240115, 20240714, 2, 1, 0, 2}, {20240201, 20240430, 2, 1, 0, 1},
      // unknown period
      {20240101, 20241231, 9, 1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compte_Periode(c.from, c.to, c.period, c.inclusive, c.base), c.expected)
        << c.from << " -> " << c.to << " period " << c.period << " inclusive " << c.inclusive << " base " << c.base;
  }
}

TEST(PeriodsTest, ShorthandsAndFractions) {
  EXPECT_EQ(NombreMois(20240115, 20240414), 3);
  EXPECT_EQ(NombreMoisAnniversaire(20240115, 20240215), 1);
  // The tolerance is far below one day's share of a year, about 0.0027, so an error of one day
  // fails.
  EXPECT_NEAR(AgeReel(19800615, 20240614), 43.9945, 1e-4);
  EXPECT_DOUBLE_EQ(AgeReel(19800615, 20240615), 44.0);
  EXPECT_NEAR(AgeReel(19800615, 20240616), 44.0027, 1e-4);
  EXPECT_DOUBLE_EQ(Calcule_Periode(0, 20240101, 1, 1, 0), 0.0);
  EXPECT_DOUBLE_EQ(Calcule_Periode(20240101, 0, 1, 1, 0), 0.0);
  // One day counted inclusively is one thirtieth of June, where Compte_Periode would give 0 whole
  // months.
  EXPECT_DOUBLE_EQ(Calcule_Periode(20250624, 20250624, 1, 1, 0), 1.0 / 30);
  EXPECT_DOUBLE_EQ(Calcule_Periode(20240101, 20241231, 8, 1, 0), 0.0);
}

}  // namespace
