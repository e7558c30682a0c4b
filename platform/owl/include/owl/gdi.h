// Device contexts of the headless class library. A device context handle
// points at a drawing target that records or renders what is drawn on it:
// texts at a place, and pictures (bitmaps held in memory, passed around by
// their handle as the system passes picture handles) stretched onto a
// rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Device capability indexes.
enum : int32_t {
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};

namespace OWL {

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TPoint& o) const { return !(*this == o); }
};

struct TRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Colours as 0x00BBGGRR.
using TColor = uint32_t;

// A bitmap held in memory, 32 bits a pixel. Its handle (`Handle`) is what
// a picture is passed around as; a device context draws a handle only while
// its bitmap lives, and any other value draws nothing, as the system refuses
// a handle that is not one of its objects.
class TBitmap {
 public:
  TBitmap(int32_t width, int32_t height, TColor fill = 0);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap();
  int32_t Width() const { return _w; }
  int32_t Height() const { return _h; }
  TColor GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, TColor c);
  // The bitmap's handle (never 0); valid until the bitmap is destroyed.
  intptr_t Handle() const;
  // The live bitmap of a handle, null for any other value.
  static const TBitmap* FromHandle(intptr_t handle);

 private:
  int32_t _w, _h;
  std::vector<TColor> _pixels;
};

// A memory device context: the bitmap selected into it is what is drawn on
// it and copied from it.
class TMemoryDC {
 public:
  explicit TMemoryDC(TBitmap& bitmap) : _bitmap(bitmap) {}
  TBitmap& GetBitmap() { return _bitmap; }
  const TBitmap& GetBitmap() const { return _bitmap; }

 private:
  TBitmap& _bitmap;
};

// A solid brush: the colour it paints with.
class TBrush {
 public:
  explicit TBrush(TColor color) : _color(color) {}
  TColor GetColor() const { return _color; }

 private:
  TColor _color;
};

// Rounded a * b / c, as the system computes it; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace OWL

// A drawing target: texts drawn at a place, pictures, and its capabilities.
struct HDC__ {
  virtual ~HDC__() = default;
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
  virtual int32_t GetDeviceCaps(int32_t index) const = 0;
  // Copies `bitmap` stretched onto `dest` (device units); false when the
  // target cannot draw it. The default target draws no picture.
  virtual bool StretchBitmap(const OWL::TRect& dest, const OWL::TBitmap& bitmap) {
    (void)dest;
    (void)bitmap;
    return false;
  }
  // Draws the picture of handle `picture` as large as fits in `box` with its
  // proportions kept, at the box's top left corner; answers the rectangle
  // drawn, empty (at the box's top left) when nothing was drawn: not a
  // picture, an empty box or a target that failed.
  OWL::TRect DrawPicture(const OWL::TRect& box, intptr_t picture);
};
typedef HDC__* HDC;
