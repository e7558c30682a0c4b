// The page geometry shared by preview, print and export: paper size, margins
// and the printer's minimum margins.
#pragma once

#include "vrdpagefmt/dimension.h"

class PageDims {
 public:
  static PageDims& GetInstance();

  // This geometry on paper: itself, or, while the printer gave no paper,
  // the same margins on A4 paper with no unprintable edge.
  PageDims WithPaper() const;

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

  // The page margins chosen for the outputs, the footer's distance from the
  // bottom edge, and the resolution pixels are counted in (dots per inch, 96
  // unless the printer said otherwise).
  const vrd::Dimension& get_margin_top() const { return _top; }
  const vrd::Dimension& get_margin_bottom() const { return _bottom; }
  const vrd::Dimension& get_margin_left() const { return _left; }
  const vrd::Dimension& get_margin_right() const { return _right; }
  const vrd::Dimension& get_margin_Footer() const { return _footer; }
  void set_margin_top(const vrd::Dimension& d) { _top = d; }
  void set_margin_bottom(const vrd::Dimension& d) { _bottom = d; }
  void set_margin_left(const vrd::Dimension& d) { _left = d; }
  void set_margin_right(const vrd::Dimension& d) { _right = d; }
  void set_margin_Footer(const vrd::Dimension& d) { _footer = d; }
  int32_t get_resolution() const { return _resolution; }
  void set_resolution(int32_t dpi) { _resolution = dpi > 0 ? dpi : 96; }

  // The rectangle of a target `width` x `height` that lies inside the
  // minimum margins, the paper turned when `landscape`; the whole target when
  // no paper size is known.
  VRD::Rect get_min_draw_area(bool landscape, int32_t width, int32_t height) const;
  // The part of `printable` (a target's rectangle standing for the area
  // inside the minimum margins, the paper turned when `landscape`) that lies
  // inside the page margins, as the page reads; `printable` itself when no
  // paper size is known. A margin smaller than the minimum one takes none of
  // the area.
  VRD::Rect get_margin_area(bool landscape, const VRD::Rect& printable) const;

 private:
  // The paper and its minimum margins in hundredths of a millimetre, as the
  // page is turned.
  struct Paper {
    double width, height, left, right, top, bottom;
  };
  Paper TurnedPaper(bool landscape) const;

  vrd::Dimension _page_width, _page_height;
  vrd::Dimension _min_left, _min_right, _min_top, _min_bottom;
  vrd::Dimension _top, _bottom, _left, _right, _footer;
  int32_t _resolution = 96;
};
