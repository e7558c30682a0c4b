/*
 * Checks the conversion between packed integer dates and text, the French month and day names, and
 * the string helpers that edit a caller's buffer in place. Formats are numbered 1 to 6, with 0 for
 * unrecognised text, and the same numbers select the layout when writing and when validating. The
 * round-trip test relies on the day arithmetic to step through whole years.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vlqcalendar/vlqcalendar.h"

namespace {

TEST(TextsTest, RecognisesTheDateFormats) {
  // Recognition goes by the positions of digits and separators, and a separator may be a non-ASCII
  // byte. The literal holding \xE9 is split because a hex escape would otherwise take in the
  // digits 03 as well.
  const std::pair<const char*, int32_t> cases[] = {
      {"2024-03-15", 2}, {"15/03/2024", 4}, {"2024.03", 3}, {"03 2024", 5}, {"20240315", 6}, {"2024", 1},
      {"24-3-15", 0},    {"", 0},           {"2024-3-155", 0}, {"20a40315", 0}, {"2024\xE9" "03", 3},
  };
  for (const auto& [text, format] : cases) EXPECT_EQ(getFormatDate(text), format) << text;
  EXPECT_EQ(getFormatDate(nullptr), 0);
}

// `mode` 1 completes a partial date to its first day and 2 to its last; with `fill` 0 the absent
// fields stay 0, so "2024" reads as 20240000.
struct ReadCase {
  const char* text;
  int32_t mode, fill, expected;
};

TEST(TextsTest, ReadsDatesWithPeriodsAndFill) {
  // A full date ignores the mode, but an impossible day rolls forward: 30 February 2024 becomes 1
  // March.
  const ReadCase cases[] = {
      {"2024", 2, 1, 20241231},       {"03/2024", 1, 1, 20240301}, {"03/2024", 2, 1, 20240331},
      {"2024", 0, 0, 20240000},       {"2024-02-30", 0, 1, 20240301}, {"15/03/2024", 0, 0, 20240315},
      {"20240315", 2, 1, 20240315},   {"2024-05", 2, 1, 20240531}, {"not a date", 0, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FixDateToLong_RET(c.text, c.mode, c.fill), c.expected) << c.text;
  EXPECT_EQ(DateToLong_RET("2024-02-30"), 20240301);
  EXPECT_EQ(FixDateToLong_RET(nullptr, 0, 1), 0);
}

TEST(TextsTest, ValidDatesOnlyInTheRequestedFormat) {
  // Unlike the lenient reader, this one answers 0 for an impossible day, for a separator other
  // than the format's own, and for format 1, which has no month or day.
  const std::tuple<const char*, int32_t, int32_t> cases[] = {
      {"30/02/2024", 4, 0},        {"29/02/2024", 4, 20240229}, {"29-02-2024", 4, 0},
      {"2024-02-29", 2, 20240229}, {"2024/02/29", 2, 0},        {"2024", 1, 0},
      {"00/02/2024", 4, 0},        {"15/03/2024", 2, 0},
  };
  for (const auto& [text, format, expected] : cases) EXPECT_EQ(DateToLongValid_RET(text, format), expected) << text;
}

TEST(TextsTest, WritesDatesInEachFormatWithinTheBuffer) {
  const std::pair<int32_t, const char*> cases[] = {{1, "2024"},    {2, "2024-03-15"}, {3, "2024-03"},
                                                   {4, "15/03/2024"}, {5, "03/2024"},  {6, "20240315"}};
  for (const auto& [format, text] : cases) {
    // Eleven bytes hold the longest layout, ten characters, and its terminator. The initial text
    // shows whether an unknown format left the buffer alone.
    char buffer[11] = "untouched";
    EXPECT_STREQ(LongToDate_RET(20240315, buffer, format), text) << format;
  }
  char buffer[11] = "untouched";
  EXPECT_STREQ(LongToDate_RET(20240315, buffer, 0), "untouched");
  EXPECT_STREQ(LongToDate_RET(20240315, buffer, 7), "untouched");
  EXPECT_EQ(LongToDate_RET(20240315, nullptr, 2), nullptr);
  EXPECT_STREQ(DateLToChaine_RET(0, buffer), "");
  EXPECT_STREQ(DateLToChaineISO_RET(20240315, buffer), "2024-03-15");

  // Values with more than eight digits never write past eleven bytes.
  char guarded[16];
  std::memset(guarded, '#', sizeof guarded);
  LongToDate_RET(-2147483647, guarded, 6);
  // The memset leaves no terminator, so this length also proves that one was written, at index 10;
  // index 11 is the first byte beyond the limit.
  EXPECT_EQ(std::strlen(guarded), 10u);
  EXPECT_EQ(guarded[11], '#');
  LongToDate_RET(2147483647, guarded, 1);
  EXPECT_EQ(guarded[11], '#');
  DateLToChaine_RET(-2147483647, guarded);
  EXPECT_EQ(guarded[11], '#');
}

// Every date the day arithmetic can reach, the first and last years
// included, is written in a text that reads back as the same date.
TEST(TextsTest, DatesWrittenAtTheFirstAndLastYearsReadBack) {
  const std::pair<int32_t, const char*> texts[] = {{1, "0005"},       {2, "0005-03-15"}, {3, "0005-03"},
                                                   {4, "15/03/0005"}, {5, "03/0005"},    {6, "00050315"}};
  for (const auto& [format, text] : texts) {
    char buffer[11];
    EXPECT_STREQ(LongToDate_RET(50315, buffer, format), text) << format;
  }
  int32_t dates = 0;
  for (const int32_t year : {0, 1, 999, 1000, 9999}) {
    // The day after 31 December has the next year in front, which exceeds the bound and ends the
    // loop.
    for (int32_t date = year * 10000 + 101; date <= year * 10000 + 1231; date = Ajoute_Periode(date, 0, 1)) {
      ++dates;
      char buffer[11];
      EXPECT_EQ(DateToLongValid_RET(LongToDate_RET(date, buffer, 2), 2), date) << buffer;
      EXPECT_EQ(DateToLongValid_RET(LongToDate_RET(date, buffer, 4), 4), date) << buffer;
      EXPECT_EQ(FixDateToLong_RET(LongToDate_RET(date, buffer, 6), 0, 0), date) << buffer;
      // Formats 3, 5 and 1 drop the day or the month, so the text can only read back as the start
      // or end of its month or year, depending on the mode.
      EXPECT_EQ(FixDateToLong_RET(LongToDate_RET(date, buffer, 3), 2, 1), Fin_Periode(date, 1)) << buffer;
      EXPECT_EQ(FixDateToLong_RET(LongToDate_RET(date, buffer, 5), 1, 1), Debut_Periode(date, 1)) << buffer;
      EXPECT_EQ(FixDateToLong_RET(LongToDate_RET(date, buffer, 1), 1, 1), Debut_Periode(date, 4)) << buffer;
      // Adding a day to the last date gives the same date again, so without this break the loop
      // would never end.
      if (date == 99991231) break;
    }
  }
  EXPECT_EQ(dates, 5 * 365 + 1);  // year 0 is a leap year, 1000 is not
}

TEST(TextsTest, FrenchMonthAndDayNames) {
  // Months count from 0, and 13 still gives the last one. The accented literals match only while
  // they are encoded in Windows-1252, one byte per letter.
  EXPECT_STREQ(moisToChaine(0), "janvier");
  EXPECT_STREQ(moisToChaine(2), "février");
  EXPECT_STREQ(moisToChaine(8), "août");
  EXPECT_STREQ(moisToChaine(13), "décembre");
  EXPECT_EQ(std::string(moisToChaine(12)), std::string("d\xE9" "cembre"));  // one Windows-1252 byte
  const std::pair<int32_t, const char*> days[] = {
      {20240315, "vendredi"}, {20060101, "dimanche"}, {20051231, "samedi"}, {19000101, "lundi"}, {20060102, "lundi"},
  };
  for (const auto& [date, name] : days) EXPECT_STREQ(jourSemaine(date), name) << date;
}

TEST(TextsTest, TrimsAndSubstitutions) {
  // Only spaces are trimmed; tabs stay.
  const std::tuple<const char*, const char*, const char*, const char*> trims[] = {
      // text, rtrim, ltrim, alltrim
      {"   ", "", "", ""}, {"  a ", "  a", "a ", "a"}, {"\ta\t", "\ta\t", "\ta\t", "\ta\t"}, {"", "", "", ""},
  };
  for (const auto& [text, r, l, all] : trims) {
    // The helpers write into their argument, so each needs its own writable copy of the literal.
    char a[16], b[16], c[16];
    std::strcpy(a, text);
    std::strcpy(b, text);
    std::strcpy(c, text);
    EXPECT_STREQ(rtrim_RET(a), r);
    EXPECT_STREQ(ltrim_RET(b), l);
    EXPECT_STREQ(alltrim_RET(c), all);
  }
  // The text never grows: a replacement longer than the search text leaves it unchanged, as does
  // an empty search text, while an empty replacement deletes the matches.
  const std::tuple<const char*, const char*, const char*, const char*> substitutions[] = {
      {"abcab", "ab", "X", "XcX"}, {"abc", "cd", "X", "abc"}, {"aab", "ab", "X", "aab"},
      {"abc", "", "X", "abc"},     {"abc", "b", "XY", "abc"}, {"a.b.c", ".", "", "abc"},
  };
  for (const auto& [text, find, repl, expected] : substitutions) {
    char s[16];
    std::strcpy(s, text);
    EXPECT_STREQ(substitue(s, find, repl), expected) << text << " " << find;
  }
  char s[] = "a,b,c";
  EXPECT_STREQ(substitue_car(s, ',', ';'), "a;b;c");
  EXPECT_EQ(rtrim_RET(nullptr), nullptr);
  EXPECT_EQ(substitue(nullptr, "a", "b"), nullptr);
}

}  // namespace
