// Colours and pictures: a bitmap is a grid of colours, one of which may be
// its transparent colour; a picture holds a bitmap.
#pragma once

#include <cstdint>
#include <vector>

using TColor = uint32_t;  // 0x00BBGGRR
constexpr TColor clBlack = 0x000000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clBtnFace = 0xF0F0F0;

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height) { SetSize(width, height); }

  // Resizes the grid; every pixel becomes white.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A pixel outside the grid reads as black and is not written.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // When set, the pixels of TransparentColor let the background show.
  bool Transparent = false;
  TColor TransparentColor = clFuchsia;

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

struct TPicture {
  TBitmap Bitmap;
};
