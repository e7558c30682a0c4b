/*
 * Pins down the date class from outside: the three text forms, the null date, today's date and the
 * reading of ISO text. Tables of cases drive the writing tests, and each failure message names the
 * case at fault. Unchecked dates are used where impossible or very wide parts must reach str
 * unchanged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "wyq/date.h"

namespace {

TEST(Date, Format2Texts) {
  struct Case {
    int32_t annee, mois, jour;
    bool checked;
    const char* text;
  };
  const Case cases[] = {
      {1965, 3, 7, false, "1965-03-07"},
      {2024, 2, 29, true, "2024-02-29"},
      {2023, 2, 29, true, ""},      // no such day: null when checked
      {2023, 2, 29, false, "2023-02-29"},
      {2000, 13, 1, true, ""},
      {0, 0, 0, false, ""},        // the null date
      {5, 1, 2, false, "0005-01-02"},
      {12345, 1, 2, false, "12345-01-02"},
      {-44, 3, 15, false, "-0044-03-15"},
      {INT32_MIN, 1, 1, false, "-2147483648-01-01"},
  };
  for (const Case& c : cases) {
    // The same day, 2023-02-29, is written in full when unchecked and gives the empty text when
    // checked, so the flag has to be part of each case.
    EXPECT_EQ(wyq::Date(c.annee, c.mois, c.jour, c.checked).str(2), c.text)
        << c.annee << "-" << c.mois << "-" << c.jour;
  }
}

TEST(Date, ShortAndLongTexts) {
  struct Case {
    int32_t annee, mois, jour;
    const char* court;
    const char* long_;
  };
  const Case cases[] = {
      {1965, 3, 7, "07/03/1965", "7 mars 1965"},
      {2026, 12, 31, "31/12/2026", "31 décembre 2026"},
      {2024, 8, 15, "15/08/2024", "15 août 2024"},
      {2025, 2, 1, "01/02/2025", "1 février 2025"},
      {5, 1, 2, "02/01/0005", "2 janvier 0005"},
      {12345, 1, 2, "02/01/12345", "2 janvier 12345"},
      {2000, 13, 1, "01/13/2000", ""},  // no month name beyond December
      {0, 0, 0, "", ""},                // the null date
  };
  for (const Case& c : cases) {
    const wyq::Date date(c.annee, c.mois, c.jour, false);
    EXPECT_EQ(date.str(wyq::Date::kFormatCourt), c.court) << c.court;
    EXPECT_EQ(date.str(wyq::Date::kFormatLong), c.long_) << c.court;
  }
  // Formats on both sides of the range 0 to 2 give the empty text even for a real day.
  for (int32_t format : {-1, 3, 7}) EXPECT_EQ(wyq::Date(1965, 3, 7, false).str(format), "") << format;
  EXPECT_TRUE(wyq::Date().IsNull());
  // Zero parts fail the validity check, yet the result is still the null date, equal to the
  // default one.
  EXPECT_EQ(wyq::Date(), wyq::Date(0, 0, 0, true));
}

TEST(Date, CurrentIsTodayByTheLocalClock) {
  const auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return wyq::Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, true);
  };
  const wyq::Date before = today();
  // Read between two calls of today(); the second runs only if the first does not match, and then
  // gives the new day.
  const wyq::Date current = wyq::Date::Current();
  // Midnight may pass between two readings: the day read is one of them.
  EXPECT_TRUE(current == before || current == today()) << current.str(wyq::Date::kFormatISO);
  EXPECT_TRUE(current.IsValid());
}

TEST(Date, ReadsFormat2) {
  EXPECT_EQ(wyq::Date("1965-03-07", 2), wyq::Date(1965, 3, 7, false));
  // "1965-02-30" is well formed but no such day exists; "+965-03-07" has the right length and
  // dashes, but a sign is not a digit.
  for (const char* bad : {"1965-3-07", "1965/03/07", "1965-02-30", "19650307", "", "+965-03-07", "1965-03-0x"}) {
    EXPECT_TRUE(wyq::Date(bad, 2).IsNull()) << bad;
  }
  // A good ISO text is still refused when the format asked for is not 2.
  EXPECT_TRUE(wyq::Date("1965-03-07", 0).IsNull());
}

}  // namespace
