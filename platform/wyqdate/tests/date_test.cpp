#include <gtest/gtest.h>

#include <climits>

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
    EXPECT_EQ(wyq::Date(c.annee, c.mois, c.jour, c.checked).str(2), c.text)
        << c.annee << "-" << c.mois << "-" << c.jour;
  }
}

TEST(Date, OtherFormatsAndNullDate) {
  EXPECT_EQ(wyq::Date(1965, 3, 7, false).str(0), "");
  EXPECT_TRUE(wyq::Date().IsNull());
  EXPECT_EQ(wyq::Date(), wyq::Date(0, 0, 0, true));
}

TEST(Date, ReadsFormat2) {
  EXPECT_EQ(wyq::Date("1965-03-07", 2), wyq::Date(1965, 3, 7, false));
  for (const char* bad : {"1965-3-07", "1965/03/07", "1965-02-30", "19650307", "", "+965-03-07", "1965-03-0x"}) {
    EXPECT_TRUE(wyq::Date(bad, 2).IsNull()) << bad;
  }
  EXPECT_TRUE(wyq::Date("1965-03-07", 0).IsNull());
}

}  // namespace
