// The page geometry shared by preview, print and export: paper size, margins
// and the printer's minimum margins.
#pragma once

#include "vrdpagefmt/dimension.h"

class PageDims {
 public:
  static PageDims& GetInstance();

  const vrd::Dimension& get_page_width() const { return _page_width; }
  const vrd::Dimension& get_page_height() const { return _page_height; }
  void set_page_width(const vrd::Dimension& d) { _page_width = d; }
  void set_page_height(const vrd::Dimension& d) { _page_height = d; }

  const vrd::Dimension& get_min_margin_left() const { return _min_left; }
  const vrd::Dimension& get_min_margin_right() const { return _min_right; }
  const vrd::Dimension& get_min_margin_top() const { return _min_top; }
  const vrd::Dimension& get_min_margin_bottom() const { return _min_bottom; }
  void set_min_margin_left(const vrd::Dimension& d) { _min_left = d; }
  void set_min_margin_right(const vrd::Dimension& d) { _min_right = d; }
  void set_min_margin_top(const vrd::Dimension& d) { _min_top = d; }
  void set_min_margin_bottom(const vrd::Dimension& d) { _min_bottom = d; }

  // The rectangle of a target `width` x `height` that lies inside the
  // minimum margins, the paper turned when `landscape`; the whole target when
  // no paper size is known.
  VRD::Rect get_min_draw_area(bool landscape, int32_t width, int32_t height) const;

 private:
  vrd::Dimension _page_width, _page_height;
  vrd::Dimension _min_left, _min_right, _min_top, _min_bottom;
};
