/*
 * Converts amounts by a constant 3x3 rate table, then rounds the product in the way the mode
 * selects. An unknown currency code is answered differently by each export: the franc symbol, a
 * rate of 0, or the amount unchanged. The functions keep no state between calls.
 */
#include "fxrates/fxrates.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int16_t kFranc = 0;
constexpr int16_t kEuro = 1;
constexpr int16_t kDollar = 2;

constexpr double kFrancsPerEuro = 6.55957;
constexpr double kEurosPerDollar = 0.854;

// rate[from][to]: an amount in `from` times the rate gives the amount in `to`.
// The franc-dollar rates are the quotients of the two published rates.
constexpr double kRates[3][3] = {
    {1.0, 1.0 / kFrancsPerEuro, kEurosPerDollar / kFrancsPerEuro},
    {kFrancsPerEuro, 1.0, 1.0 / kEurosPerDollar},
    {kFrancsPerEuro / kEurosPerDollar, kEurosPerDollar, 1.0},
};

bool isKnown(int16_t currency) { return currency >= kFranc && currency <= kDollar; }

double ArrondiInferieur(double value, int16_t decimals) {
  const double p = std::pow(10.0, decimals);
  return p == 0.0 ? 0.0 : std::floor(value * p) / p;
}

// Halves go toward plus infinity, not away from zero: at 0 decimals 2.5 gives floor(3.0) = 3, but
// -2.5 gives floor(-2.0) = -2.
double ArrondiProche(double value, int16_t decimals) {
  const double p = std::pow(10.0, decimals);
  return p == 0.0 ? 0.0 : std::floor(value * p + 0.5) / p;
}

double ArrondiSuperieur(double value, int16_t decimals) {
  const double p = std::pow(10.0, decimals);
  return p == 0.0 ? 0.0 : std::ceil(value * p) / p;
}

// Truncation toward zero to a 32-bit integer; values outside the range stop at its bounds.
double truncateToInt32(double value) {
  // NaN fails both bound comparisons below and would reach the integer cast, which is undefined
  // for it.
  if (std::isnan(value)) return 0.0;
  const double low = std::numeric_limits<int32_t>::min();
  const double high = std::numeric_limits<int32_t>::max();
  if (value <= low) return low;
  if (value >= high) return high;
  return static_cast<double>(static_cast<int32_t>(value));
}

}  // namespace

extern "C" {

const char* getSigleDevise(int16_t currency, int16_t variant) {
  switch (currency) {
    case kEuro: return variant == 2 ? "&euro;" : variant == 0 ? "€" : "E";
    case kDollar: return "$";
    default: return "F";
  }
}

double getTauxConversion(int16_t from, int16_t to) {
  if (!isKnown(from) || !isKnown(to)) return 0.0;
  return kRates[from][to];
}

double ConversionDevise(double amount, int16_t from, int16_t to, int16_t rounding, int16_t decimals) {
  // Tested before the rate is taken, since the rate of 0 for an unknown code would turn the amount
  // into 0. Negative decimals return the amount unconverted too, even in modes that do not use
  // them.
  if (!isKnown(from) || !isKnown(to) || decimals < 0) return amount;
  const double v = getTauxConversion(from, to) * amount;
  switch (rounding) {
    case 1: return ArrondiInferieur(v, decimals);
    case 2: return ArrondiProche(v, decimals);
    case 3: return ArrondiSuperieur(v, decimals);
    case 4: return truncateToInt32(v);
    default: return v;
  }
}

}  // extern "C"
