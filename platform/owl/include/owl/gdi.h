// Device contexts of the headless class library. A device context handle
// points at a drawing target that records or renders what is drawn on it.
#pragma once

#include <cstdint>
#include <string>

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

// A drawing target: texts drawn at a place, and its capabilities.
struct HDC__ {
  virtual ~HDC__() = default;
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
  virtual int32_t GetDeviceCaps(int32_t index) const = 0;
};
typedef HDC__* HDC;

namespace OWL {

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

// Rounded a * b / c, as the system computes it; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace OWL
