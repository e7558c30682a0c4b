/*
 * Pixels are stored row by row: at width 10, pixel (2, 1) is element 12. Reads outside the bitmap
 * give black and writes there are dropped.
 */
#include "vcl/graphics.h"

#include <algorithm>

void TBitmap::SetSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), clWhite);
}

TColor TBitmap::Pixel(int x, int y) const {
  return inside(x, y) ? pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]
                      : clBlack;
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (inside(x, y)) pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}
