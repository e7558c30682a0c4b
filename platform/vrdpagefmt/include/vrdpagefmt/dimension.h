// Lengths with a unit, and the rectangle in which a page is drawn.
#pragma once

#include <cstdint>
#include <ostream>

namespace vrd {

// Units of a length; 0 is hundredths of a millimetre.
enum ENUNIT { UNIT_HMM = 0, UNIT_MM = 1, UNIT_POINT = 2 };

class Dimension {
 public:
  Dimension() = default;
  Dimension(double value, ENUNIT unit) : _value(value), _unit(unit) {}
  double value() const { return _value; }
  ENUNIT unit() const { return _unit; }
  // The length in hundredths of a millimetre.
  double hmm() const;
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
