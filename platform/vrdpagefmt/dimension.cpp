#include <charconv>
#include <cmath>

#include "vrdpagefmt/dimension.h"
#include "vrdpagefmt/page_dims.h"

namespace vrd {

double Dimension::hmm() const {
  switch (_unit) {
    case UNIT_MM: return _value * 100.0;
    case UNIT_POINT: return _value * 2540.0 / 72.0;
    default: return _value;
  }
}

std::ostream& operator<<(std::ostream& out, const Dimension& d) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d.value());
  return out << std::string(buf, res.ptr);
}

}  // namespace vrd

PageDims& PageDims::GetInstance() {
  static PageDims instance;
  return instance;
}

VRD::Rect PageDims::get_min_draw_area(bool landscape, int32_t width, int32_t height) const {
  double paper_w = _page_width.hmm(), paper_h = _page_height.hmm();
  double left = _min_left.hmm(), right = _min_right.hmm(), top = _min_top.hmm(), bottom = _min_bottom.hmm();
  if (landscape) {
    std::swap(paper_w, paper_h);
    // The paper turns a quarter anticlockwise: the left margin goes to the bottom.
    double l = left, r = right, t = top, b = bottom;
    left = t, right = b, top = r, bottom = l;
  }
  VRD::Rect rect{0, 0, width, height};
  if (paper_w <= 0 || paper_h <= 0) return rect;
  rect.left = static_cast<int32_t>(std::lround(width * left / paper_w));
  rect.right = width - static_cast<int32_t>(std::lround(width * right / paper_w));
  rect.top = static_cast<int32_t>(std::lround(height * top / paper_h));
  rect.bottom = height - static_cast<int32_t>(std::lround(height * bottom / paper_h));
  return rect;
}
