/*
 * Checks the three exports against fixed expected values, including codes outside 0 to 2. Symbols
 * are compared as text, rates and conversions within a tolerance, since they come from
 * floating-point products and quotients.
 */
#include "fxrates/fxrates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FxratesTest, Symbols) {
  EXPECT_STREQ(getSigleDevise(0, 0), "F");
  EXPECT_EQ(std::string(getSigleDevise(1, 0)), std::string("\x80"));  // the Windows-1252 euro sign
  EXPECT_STREQ(getSigleDevise(1, 2), "&euro;");
  EXPECT_STREQ(getSigleDevise(1, 1), "E");
  EXPECT_STREQ(getSigleDevise(2, 0), "$");
  EXPECT_STREQ(getSigleDevise(7, 0), "F");
  EXPECT_STREQ(getSigleDevise(-1, 2), "F");
}

TEST(FxratesTest, RatesTable) {
  const double expected[3][3] = {{1.0, 0.1524490172374104, 0.13019146072074847},
                                 {6.55957, 1.0, 1.17096018735363},
                                 {7.680995316159251, 0.854, 1.0}};
  for (int16_t from = 0; from < 3; ++from) {
    for (int16_t to = 0; to < 3; ++to) EXPECT_NEAR(getTauxConversion(from, to), expected[from][to], 1e-14);
  }
  EXPECT_EQ(getTauxConversion(0, 5), 0.0);
  EXPECT_EQ(getTauxConversion(-1, 1), 0.0);
}

struct ConversionCase {
  double amount;
  int16_t from, to, rounding, decimals;
  double expected;
};

TEST(FxratesTest, ConversionAndRoundingModes) {
  // 100 euros make 655.957 francs, which the modes turn into 655.96, 655.95 or 655. Currency 3 and
  // -1 decimals give the 10 back unconverted. The euro-to-euro rows have a rate of 1, so they show
  // the rounding alone: negative halves, then both 32-bit bounds.
  const ConversionCase cases[] = {
      {100, 1, 0, 2, 2, 655.96},  {100, 1, 0, 1, 2, 655.95},  {100, 1, 0, 3, 2, 655.96},
      {100, 1, 0, 4, 2, 655.0},   {100, 0, 1, 0, 2, 15.24490172374104},
      {10, 0, 0, 1, 0, 10.0},     {10, 3, 1, 1, 2, 10.0},     {10, 0, 1, 1, -1, 10.0},
      {-2.5, 1, 1, 2, 0, -2.0},   {2.5, 1, 1, 2, 0, 3.0},     {-2.5, 1, 1, 1, 0, -3.0},
      {-2.5, 1, 1, 3, 0, -2.0},   {-2.7, 1, 1, 4, 0, -2.0},   {1e12, 1, 1, 4, 0, 2147483647.0},
      {-1e12, 1, 1, 4, 0, -2147483648.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ConversionDevise(c.amount, c.from, c.to, c.rounding, c.decimals), c.expected, 1e-9)
        << c.amount << " " << c.from << "->" << c.to << " mode " << c.rounding << " decimals " << c.decimals;
  }
}

}  // namespace
