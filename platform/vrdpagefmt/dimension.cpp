/*
 * Converts lengths between units and derives the printable and margin rectangles of a page. Every
 * length passes through hundredths of a millimetre, and a percentage gets a length only from a
 * reference. PageDims turns its paper figures for landscape first, then scales them to the
 * caller's device units, rounding at the end.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "vrdpagefmt/dimension.h"
#include "vrdpagefmt/page_dims.h"

namespace vrd {

namespace {

// Hundredths of a millimetre in one unit; 0 for the units that depend on a
// reference (percent).
double HmmPerUnit(ENUNIT unit) {
  switch (unit) {
    case UNIT_MM: return 100.0;
    case UNIT_POINT: return 2540.0 / 72.0;
    case UNIT_CM: return 1000.0;
    // The pixel size follows the shared PageDims resolution, so the same pixel count changes
    // length with it.
    case UNIT_PIXEL: return 2540.0 / PageDims::GetInstance().get_resolution();
    case UNIT_PERCENT: return 0.0;
    default: return 1.0;
  }
}

// A number of whole units, rounded to the nearest; beyond what 32 bits hold
// it stays at the nearest end (a length never changes sign), and a length
// that is no number counts none.
int32_t Units(double units) {
  // NaN compares false with both bounds below and would otherwise reach lround.
  if (std::isnan(units)) return 0;
  if (units >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (units <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::lround(units));
}

}  // namespace

Dimension::Dimension(const std::string& text, ENUNIT unit) : _unit(unit) {
  std::string number = text;
  for (char& c : number)
    if (c == ',') c = '.';
  const char* begin = number.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  // std::from_chars accepts a minus sign but no leading plus, and no leading blanks either.
  if (*begin == '+') ++begin;
  double value = 0;
  // Parsing stops at the first character that is not part of the number, so "12,5 mm" gives 12.5.
  // The unit always comes from the argument, and _value is assigned only on success.
  if (std::from_chars(begin, number.c_str() + number.size(), value).ec == std::errc()) _value = value;
}

double Dimension::hmm() const { return _value * HmmPerUnit(_unit); }

double Dimension::hmm(const Dimension& reference) const {
  // 25 percent of a 200 mm reference is 20000 * 25 / 100 = 5000, or 50 mm.
  return _unit == UNIT_PERCENT ? reference.hmm() * _value / 100.0 : hmm();
}

int32_t Dimension::round(ENUNIT unit, const Dimension& reference) const {
  const double length = hmm(reference);
  // Percent needs its own branch because HmmPerUnit gives 0 for it, which the last line would
  // divide by. 50 mm against 200 mm gives 25; a zero reference gives 0.
  if (unit == UNIT_PERCENT) {
    const double base = reference.hmm();
    return base == 0 ? 0 : Units(length * 100.0 / base);
  }
  return Units(length / HmmPerUnit(unit));
}

std::ostream& operator<<(std::ostream& out, const Dimension& d) {
  char buf[64];
  // to_chars writes the shortest form that reads back to the same value, with a point whatever the
  // locale. It adds no terminator, hence the string built up to res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, d.value());
  return out << std::string(buf, res.ptr);
}

}  // namespace vrd

PageDims& PageDims::GetInstance() {
  static PageDims* const instance = new PageDims;  // never destroyed, as the configuration
  return *instance;
}

PageDims PageDims::WithPaper() const {
  PageDims dims = *this;
  // One missing dimension is enough to replace both, together with the minimum margins, which
  // belong to the paper; the chosen margins are kept.
  if (_page_width.hmm() > 0 && _page_height.hmm() > 0) return dims;
  // A4, in hundredths of a millimetre.
  dims._page_width = vrd::Dimension(21000.0, vrd::UNIT_HMM);
  dims._page_height = vrd::Dimension(29700.0, vrd::UNIT_HMM);
  dims._min_left = dims._min_right = dims._min_top = dims._min_bottom = vrd::Dimension(0.0, vrd::UNIT_HMM);
  return dims;
}

PageDims::Paper PageDims::TurnedPaper(bool landscape) const {
  Paper p{_page_width.hmm(), _page_height.hmm(), _min_left.hmm(), _min_right.hmm(), _min_top.hmm(), _min_bottom.hmm()};
  if (landscape) {
    // The paper turns a quarter anticlockwise: the left margin goes to the bottom.
    p = Paper{p.height, p.width, p.top, p.bottom, p.right, p.left};
  }
  return p;
}

VRD::Rect PageDims::get_min_draw_area(bool landscape, int32_t width, int32_t height) const {
  const Paper p = TurnedPaper(landscape);
  VRD::Rect rect{0, 0, width, height};
  if (p.width <= 0 || p.height <= 0) return rect;
  // Minimum margins scale by their share of the paper: 500 out of 21000 on a 595-unit width gives
  // 14.
  rect.left = static_cast<int32_t>(std::lround(width * p.left / p.width));
  rect.right = width - static_cast<int32_t>(std::lround(width * p.right / p.width));
  rect.top = static_cast<int32_t>(std::lround(height * p.top / p.height));
  rect.bottom = height - static_cast<int32_t>(std::lround(height * p.bottom / p.height));
  return rect;
}

VRD::Rect PageDims::get_margin_area(bool landscape, const VRD::Rect& printable) const {
  const Paper p = TurnedPaper(landscape);
  const double area_w = p.width - p.left - p.right, area_h = p.height - p.top - p.bottom;
  if (p.width <= 0 || p.height <= 0 || area_w <= 0 || area_h <= 0) return printable;
  // printable already excludes the minimum margins, so the scale uses the paper without them.
  const double scale_x = (printable.right - printable.left) / area_w;
  const double scale_y = (printable.bottom - printable.top) / area_h;
  auto inset = [](double margin, double minimum, double scale) {
    // Only the part of a margin beyond the minimum is taken off: margin 2000, minimum 500 and
    // scale 0.1 give 150. A margin below the minimum moves nothing.
    return static_cast<int32_t>(std::lround(std::max(0.0, margin - minimum) * scale));
  };
  VRD::Rect rect = printable;
  // The chosen margins apply to the page as turned, so unlike the minimums in p they are not
  // rotated.
  rect.left += inset(_left.hmm(), p.left, scale_x);
  rect.right -= inset(_right.hmm(), p.right, scale_x);
  rect.top += inset(_top.hmm(), p.top, scale_y);
  rect.bottom -= inset(_bottom.hmm(), p.bottom, scale_y);
  // Margins wider than the area collapse the rectangle to zero width instead of inverting it.
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  return rect;
}
