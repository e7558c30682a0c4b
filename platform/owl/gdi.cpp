#include "owl/gdi.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace OWL {
namespace {

// The bitmaps whose handle was taken and that still live.
struct Handles {
  std::mutex lock;
  std::set<const TBitmap*> live;
};
Handles& handles() {
  static Handles* const h = new Handles;  // never destroyed: see window.cpp
  return *h;
}

}  // namespace

TBitmap::TBitmap(int32_t width, int32_t height, TColor fill)
    : _w(std::max(width, 0)), _h(std::max(height, 0)), _pixels(static_cast<size_t>(_w) * _h, fill) {}

// A copy is a new object: it has no handle until one is asked of it.
TBitmap::TBitmap(const TBitmap& other) : _w(other._w), _h(other._h), _pixels(other._pixels) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  _w = other._w;
  _h = other._h;
  _pixels = other._pixels;
  return *this;
}

TBitmap::~TBitmap() {
  Handles& h = handles();
  std::lock_guard<std::mutex> guard(h.lock);
  h.live.erase(this);
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return 0;
  return _pixels[static_cast<size_t>(y) * _w + x];
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor c) {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return;
  _pixels[static_cast<size_t>(y) * _w + x] = c;
}

intptr_t TBitmap::Handle() const {
  Handles& h = handles();
  std::lock_guard<std::mutex> guard(h.lock);
  h.live.insert(this);
  return reinterpret_cast<intptr_t>(this);
}

const TBitmap* TBitmap::FromHandle(intptr_t handle) {
  Handles& h = handles();
  std::lock_guard<std::mutex> guard(h.lock);
  // Looked up as an address only: an unknown value is never dereferenced.
  auto it = h.live.find(reinterpret_cast<const TBitmap*>(handle));
  return it == h.live.end() ? nullptr : *it;
}

}  // namespace OWL

OWL::TRect HDC__::DrawPicture(const OWL::TRect& box, intptr_t picture) {
  const OWL::TRect none{box.left, box.top, box.left, box.top};
  const OWL::TBitmap* bitmap = OWL::TBitmap::FromHandle(picture);
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0 || box.Width() <= 0 || box.Height() <= 0) return none;
  // The largest size of the picture's proportions that the box holds.
  int32_t width = box.Width();
  int32_t height = OWL::MulDiv(bitmap->Height(), width, bitmap->Width());
  if (height > box.Height()) {
    height = box.Height();
    width = OWL::MulDiv(bitmap->Width(), height, bitmap->Height());
  }
  if (width <= 0 || height <= 0) return none;
  const OWL::TRect dest{box.left, box.top, box.left + width, box.top + height};
  return StretchBitmap(dest, *bitmap) ? dest : none;
}
