/*
 * Checks arithmetic on dates packed into one integer as year * 10000 + month * 100 + day: moving a
 * date by periods, measuring a period, replacing one field and finding a period's first and last
 * day. Most tests loop over a table of inputs and expected results and print a failing row's
 * inputs. No test leaves state for another, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <climits>

#include "vlqcalendar/vlqcalendar.h"

namespace {

// Period codes run 0 day, 1 month, 2 quarter, 3 half-year, 4 year, and a negative `n` moves back.
// Dates in the first years are written without leading zeros, because a C++ literal that starts
// with 0 is octal: 315 is 15 March of year 0.
struct AddCase {
  int32_t date, period, n, expected;
};

TEST(DatesTest, AddPeriodHandlesMonthEndsLeapDaysAndSigns) {
  // A move by months keeps the day unless the target month is too short, then takes its last day:
  // 31 January 2024 plus one month is 29 February. Five quarters are 15 months, so 15 March 2024
  // becomes 15 June 2025.
  const AddCase cases[] = {
      {20240131, 1, 1, 20240229},   {20240315, 1, -5, 20231015}, {20231115, 1, 3, 20240215},
      {20240229, 4, 1, 20250228},   {20240301, 0, -1, 20240229}, {20231231, 0, 1, 20240101},
      {20240315, 2, 5, 20250615},   {20240315, 3, -1, 20230915}, {20240115, 1, -1, 20231215},
      {20241215, 1, 1, 20250115},   {20240315, 1, 0, 20240315},  {20240315, 1, -12, 20230315},
      {20240131, 0, 366, 20250131}, {20240315, 4, -2024, 315},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ajoute_Periode(c.date, c.period, c.n), c.expected) << c.date << " " << c.period << " " << c.n;
  }
  EXPECT_EQ(AjouteAnnee(20240229, 4), 20280229);
  // One year and one month from 31 January 2024 is February 2025, which has 28 days.
  EXPECT_EQ(AjouteAnneeMois(20240131, 1, 1), 20250228);
  EXPECT_EQ(AjouteAnneeMois(20240131, 0, 0), 20240131);
}

// Past the years a date can hold, adding any period stops at their first or
// last day; short of them, the date moves as usual.
TEST(DatesTest, AddingPastTheYearsADateCanHoldSaturates) {
  // The limits are 101 (1 January of year 0) and 99991231. From 15 August 9999 one quarter still
  // fits, in November, but two reach the year 10000 and stop at the last day. INT_MAX years are
  // more months than 32 bits can count, so the conversion to months must not wrap.
  const AddCase cases[] = {
      {20240315, 0, INT_MAX, 99991231}, {20240315, 0, INT_MIN, 101},      {20240315, 4, INT_MAX, 99991231},
      {20240315, 1, INT_MIN, 101},      {99991231, 1, 1, 99991231},       {99991215, 1, 1, 99991231},
      {99991115, 1, 1, 99991215},       {99990815, 2, 2, 99991231},       {99990815, 2, 1, 99991115},
      {99990915, 3, 1, 99991231},       {99990315, 4, 1, 99991231},       {315, 2, -1, 101},
      {315, 1, -2, 115},                {115, 1, -1, 101},                {1015, 3, -2, 101},
      {315, 4, -1, 101},                {99991231, 0, 1, 99991231},       {101, 0, -1, 101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ajoute_Periode(c.date, c.period, c.n), c.expected) << c.date << " " << c.period << " " << c.n;
  }
  EXPECT_EQ(AjouteAnnee(20240315, 32767), 99991231);
  EXPECT_EQ(AjouteAnneeMois(99990131, 0, 12), 99991231);
}

// Adding days first brings the date's fields back to a real date: a day 0 is
// the last day of the month before, days beyond the month go on into the next
// ones, months beyond December into the next years, and month 0 is January.
TEST(DatesTest, AddingDaysNormalisesTheFieldsFirst) {
  // Month 99 of 2024 lies 98 months after January, 8 years and 2 months on, hence March 2032. Day
  // 99 of January 2023 passes the 90 days up to 31 March and lands on 9 April. 146097 is the
  // number of days in 400 Gregorian years, so that span returns to the same month and day.
  const AddCase cases[] = {
      {20240300, 0, 0, 20240229}, {20240132, 0, 0, 20240201}, {20241315, 0, 0, 20250115},
      {20249915, 0, 0, 20320315}, {20240015, 0, 0, 20240115}, {20230199, 0, 0, 20230409},
      {20240100, 0, -1, 20231230}, {100, 0, 0, 101},         {99991232, 0, 0, 99991231},
      {20240229, 0, 146097, 24240229}, {24240229, 0, -146097, 20240229}, {20240301, 0, -146098, 16240229},
      // more than eight digits: past the years a date can hold, whatever its fields
      {2147483600, 0, 0, 99991231}, {2147483647, 0, -40, 99991231}, {-2147483600, 0, 0, 101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ajoute_Periode(c.date, c.period, c.n), c.expected) << c.date << " " << c.n;
  }
}

// The codes -1 and 5 sit just outside the valid 0 to 4. Counts and Ajoute_Periode answer 0, which
// is no date, while Debut_Periode and Fin_Periode hand the date back unchanged, so callers see two
// different signs of a bad code.
TEST(DatesTest, UnknownPeriodCodesGiveZeroWithoutReadingOutsideTheTables) {
  for (int32_t period : {-1, 5, 1000}) {
    EXPECT_EQ(Nombre_Periode_An_RET(period, 0), 0);
    EXPECT_EQ(Nombre_Mois_Periode_RET(period), 0);
    EXPECT_EQ(NombreDeJourParPeriode(20240315, period, 0), 0);
    EXPECT_EQ(Ajoute_Periode(20240315, period, 3), 0);
    EXPECT_EQ(Debut_Periode(20240315, period), 20240315);
    EXPECT_EQ(Fin_Periode(20240315, period), 20240315);
  }
}

struct DaysCase {
  int32_t date, period, base;
  int16_t expected;
};

TEST(DatesTest, DaysPerPeriodFollowTheBase) {
  // Base 0 follows the real calendar (2000 is a leap year, 1900 is not), base 1 uses 30-day months
  // and a 360-day year, and base 2 gives February 28 days even in 2024. A date whose month is 0
  // gives 0 days.
  const DaysCase cases[] = {
      {20000215, 1, 0, 29}, {19000215, 1, 0, 28}, {20240215, 1, 1, 30}, {20240215, 1, 2, 28},
      {20240515, 2, 0, 91}, {20240515, 4, 1, 360}, {20240515, 4, 0, 366}, {20230515, 4, 0, 365},
      {20240815, 3, 0, 184}, {20240015, 1, 0, 0},  {20240015, 2, 0, 0},  {20240315, 0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NombreDeJourParPeriode(c.date, c.period, c.base), c.expected) << c.date << " " << c.period;
  }
  // Rows are period codes and columns are bases; the base changes only the number of days in a
  // year.
  const int16_t perYear[][3] = {{366, 360, 365}, {12, 12, 12}, {4, 4, 4}, {2, 2, 2}, {1, 1, 1}};
  for (int32_t period = 0; period <= 4; ++period) {
    for (int32_t base = 0; base <= 2; ++base) EXPECT_EQ(Nombre_Periode_An_RET(period, base), perYear[period][base]);
  }
  const int16_t monthsPerPeriod[] = {0, 1, 3, 6, 12};
  for (int32_t period = 0; period <= 4; ++period) EXPECT_EQ(Nombre_Mois_Periode_RET(period), monthsPerPeriod[period]);
}

struct ChangeCase {
  int32_t date, what;
  int16_t value;
  int32_t expected;
};

TEST(DatesTest, ChangeDateClampsAndLowersToTheMonthEnd) {
  // `what` uses the period codes for day (0), month (1) and year (4). Month 14 is cut to 12 rather
  // than carried into the next year, unlike the normalising done when adding days. A date with
  // month 0 or an unknown `what` comes back unchanged.
  const ChangeCase cases[] = {
      {20240115, 0, 40, 20240131}, {20240115, 1, 0, 20240115}, {20240229, 4, 2023, 20230228},
      {20240131, 1, 2, 20240229},  {20240115, 0, -3, 20240101}, {20240115, 4, -5, 115},
      {20240115, 1, 14, 20241215}, {20240015, 0, 10, 20240015}, {20240115, 7, 3, 20240115},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Change_Date(c.date, c.what, c.value), c.expected) << c.date << " " << c.what << " " << c.value;
  }
}

TEST(DatesTest, PeriodStartsAndEnds) {
  EXPECT_EQ(Fin_Periode(20240815, 2), 20240930);
  EXPECT_EQ(Debut_Periode(20240815, 3), 20240701);
  EXPECT_EQ(Fin_Periode(20240215, 1), 20240229);
  EXPECT_EQ(Fin_Periode(20240215, 3), 20240630);
  EXPECT_EQ(Fin_Periode(20241115, 4), 20241231);
  EXPECT_EQ(Debut_Periode(20241115, 2), 20241001);
  EXPECT_EQ(Debut_Periode(20241115, 4), 20240101);
  EXPECT_EQ(Debut_Periode(20240215, 0), 20240215);
}

TEST(DatesTest, TodayIsARealDate) {
  // The value depends on the clock, so only a lower bound is checked. Adding zero days normalises
  // the fields, so the equality below would fail for an impossible date.
  const int32_t today = GetDateNowLong_RET();
  EXPECT_GT(today, 20200101);
  EXPECT_EQ(Ajoute_Periode(today, 0, 0), today);
}

}  // namespace
