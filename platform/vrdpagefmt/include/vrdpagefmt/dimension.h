// Lengths with a unit, and the rectangle in which a page is drawn.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace vrd {

// Units of a length: hundredths of a millimetre, millimetres, points,
// centimetres, percent of a reference length and pixels (at the resolution
// of the page-dimension service).
enum ENUNIT { UNIT_HMM = 0, UNIT_MM = 1, UNIT_POINT = 2, UNIT_CM = 3, UNIT_PERCENT = 7, UNIT_PIXEL = 9 };

class Dimension {
 public:
  Dimension() = default;
  Dimension(double value, ENUNIT unit) : _value(value), _unit(unit) {}
  // A length written as a decimal number ("1.5" or "1,5"), whatever the
  // process locale; a text without a number is 0.
  Dimension(const std::string& text, ENUNIT unit);
  double value() const { return _value; }
  ENUNIT unit() const { return _unit; }
  // The length in hundredths of a millimetre (a percentage of nothing is 0).
  double hmm() const;
  // The length in hundredths of a millimetre, a percentage taken of
  // `reference`.
  double hmm(const Dimension& reference) const;
  // The length in `unit`, rounded to the nearest whole number; percentages
  // (of this length, or asked) are of `reference`. A length too long for 32
  // bits gives the largest number of its sign.
  int32_t round(ENUNIT unit, const Dimension& reference) const;
  bool operator==(const Dimension& other) const { return hmm() == other.hmm(); }

 private:
  double _value = 0;
  ENUNIT _unit = UNIT_HMM;
};

// Written as its value in its own unit, decimals only when there are any.
std::ostream& operator<<(std::ostream& out, const Dimension& d);

}  // namespace vrd

namespace VRD {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

}  // namespace VRD
