/*
 * Pins down how versions become integers that can be compared, and back. A dotted text and the
 * token in a sheet's file name must give the same number, since "2.4" and "020400" both stand for
 * 20400. Two formats exist, and the indicator that tells them apart is both read and written by
 * the parsing of dotted texts. Input that can't be read gives 0 or an empty text, and numbers too
 * large are clamped.
 */
#include <gtest/gtest.h>

#include <climits>

#include "wyqxslt/Versions.h"

namespace {

struct StringCase {
  const char* text;
  int formatBefore;
  int value;
  int formatAfter;
};

TEST(VersionDeChaine, ReadsBothFormatsAndSharesTheIndicator) {
  // Format 0 weighs the parts 10000, 100 and 1: 2.1.10 gives 20000 + 100 + 10 = 20110. Format 1
  // weighs the middle part 1000: 2011.1.2 gives 20110000 + 1000 + 2 = 20111002.
  const StringCase cases[] = {
      {"2.4", 0, 20400, 0},
      {"2.1.10", 0, 20110, 0},
      {"2.4.1.7", 0, 20400, 0},   // four parts: c stays 0
      {"2", 0, 0, 0},
      {"", 0, 0, 0},
      {"2..4", 0, 20004, 0},      // the empty middle part counts as 0
      {"2x.4y", 0, 20400, 0},     // leading digits only
      {"2011.1.2", 0, 20111002, 1},
      {"2.4", 1, 0, 1},           // format 1 needs exactly three parts
      {"2012.1.0", 1, 20121000, 1},
      {"2.4.5", 1, 24005, 1},
  };
  for (const auto& c : cases) {
    // A copy, since the call may change it: 2011.1.2 turns 0 into 1.
    int format = c.formatBefore;
    EXPECT_EQ(VersionDeChaine(c.text, &format), c.value) << c.text;
    EXPECT_EQ(format, c.formatAfter) << c.text;
  }
}

TEST(VersionDeChaine, HugeNumbersAreClampedNotOverflowed) {
  int format = 0;
  EXPECT_EQ(VersionDeChaine("99999999999999999999.4", &format), INT_MAX);
  EXPECT_EQ(VersionDeChaine("-99999999999999999999.4", &format), INT_MIN);
  // 300000 fits an int, but 300000 * 10000 does not: the product has to be clamped too.
  EXPECT_EQ(VersionDeChaine("300000.0", &format), INT_MAX);
  format = 1;
  EXPECT_EQ(VersionDeChaine("2011.99999999999.2", &format), INT_MAX);
}

TEST(VersionDeJeton, LengthDecidesTheFormat) {
  const std::pair<const char*, int> cases[] = {
      {"020400", 20400}, {"0204", 20400}, {"020110", 20110}, {"20111002", 20111002},
      {"0204a", 20400},  {"abc", 0},      {"", 0},           {"99999999", 99999999},
  };
  for (const auto& [token, value] : cases) EXPECT_EQ(VersionDeJeton(token), value) << token;
}

TEST(FormatVersion, WritesTheFileNameToken) {
  EXPECT_EQ(FormatVersion(20400, 0), "020400");
  EXPECT_EQ(FormatVersion(20400, 1), "20400");
  EXPECT_EQ(FormatVersion(20400, 2), "");
  EXPECT_EQ(FormatVersion(20111002, 1), "20111002");
  EXPECT_EQ(FormatVersion(0, 0), "000000");
  EXPECT_EQ(FormatVersion(-5, 0), "0000-5");
  // Padding puts the zeros before the sign, "00-500", and the token must still read back as -500.
  EXPECT_EQ(VersionDeJeton(FormatVersion(-500, 0)), -500);
}

TEST(AnalyseNomFeuille, SplitsOnlyFourPartNames) {
  struct Case {
    const char* name;
    const char* direction;
    int source;
    int target;
  };
  const Case cases[] = {
      {"upgrade_020400_to_020500.xsl", "upgrade", 20400, 20500},
      {"downgrade_020500_to_020400.xsl", "downgrade", 20500, 20400},
      {"upgrade_20111002_to_20121000.xsl", "upgrade", 20111002, 20121000},
      {"upgrade_020400-020500.xsl", "", 0, 0},
      {"readme.xsl.txt", "", 0, 0},
      {"up_grade_020400_to_020500.xsl", "", 0, 0},
      {"upgrade_020400_to_.x", "upgrade", 20400, 0},
  };
  for (const auto& c : cases) {
    // Values no case expects, so that a rejected name is seen to reset all three outputs rather
    // than leave them alone.
    std::string direction = "before";
    int source = -1;
    int target = -1;
    AnalyseNomFeuille(c.name, direction, source, target);
    EXPECT_EQ(direction, c.direction) << c.name;
    EXPECT_EQ(source, c.source) << c.name;
    EXPECT_EQ(target, c.target) << c.name;
  }
}

}  // namespace
