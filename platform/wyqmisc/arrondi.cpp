#include <cmath>
#include <cstdlib>

#include "wyqmisc/wyqmisc.h"

namespace KLB {

double Arrondi(double amount, int decimals) {
  if (!std::isfinite(amount)) return amount;
  // Powers of ten with a negative exponent are inexact: tens and hundreds
  // divide and multiply back by an exact power instead.
  // (No double has a digit beyond 10^±400.)
  const int places = decimals < -400 ? -400 : decimals > 400 ? 400 : decimals;
  const double power = std::pow(10.0, std::abs(places));
  const double scaled = places >= 0 ? amount * power : amount / power;
  // Beyond 2^52 a double has no fraction left to round.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return amount;
  // The nudge, a relative 1e-12 of the scaled amount, brings a half that the
  // binary value misses by its representation error back onto the half; it
  // is far below any decimal an amount carries.
  const double nudge = std::fabs(scaled) * 1e-12 + 1e-12;
  const double rounded = std::round(scaled + std::copysign(nudge, scaled));
  // A small negative amount rounds to zero, never to a signed "-0.00".
  if (rounded == 0.0) return 0.0;
  return places >= 0 ? rounded / power : rounded * power;
}

}  // namespace KLB
