// Print preview of the headless class library: a window showing one page of
// a print-out, and the device context that maps the printer's coordinates
// onto a rectangle of the screen.
#pragma once

#include <cstdint>

#include "owl/controls.h"
#include "owl/printer.h"

namespace OWL {

// Draws onto `screen` in the units of `screenRect`, which stands for the
// printer's paper: a point (x, y) lands at the rectangle's top left corner
// plus (x, y). It answers the printer's capabilities scaled to the rectangle,
// its resolution too, so that a length in points keeps its share of the page.
class TPrintPreviewDC : public TPrintDC {
 public:
  TPrintPreviewDC(HDC screen, const TPrintDC& printer, const TRect& screenRect, const TRect& clipRect);
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  bool StretchBitmap(const TRect& dest, const TBitmap& bitmap) override;
  int32_t GetDeviceCaps(int32_t index) const override;
  HDC GetHDC() { return this; }
  const TRect& ClipRect() const { return _clip; }

 private:
  HDC _screen;
  TRect _rect, _clip;
};

class TPreviewPage : public TWindowEx {
 public:
  TPreviewPage(TWindow* parent, TPrintout& printout, TPrintDC& prndc, TSize printExtent, int32_t pagenum = 1)
      : TWindowEx(parent), PageNum(pagenum), Printout(&printout), PrnDC(prndc), PrintExtent(printExtent) {}
  virtual void Paint(HDC dc, bool erase, TRect& rect) {
    (void)dc;
    (void)erase;
    (void)rect;
  }
  // The class library's size handling (counted).
  virtual void EvSize(uint32_t sizeType, const TSize& size) {
    (void)sizeType;
    (void)size;
    ++SizeEvents;
  }
  int32_t SizeEvents = 0;

 protected:
  int32_t PageNum;
  TPrintout* Printout;
  TPrintDC& PrnDC;
  TSize PrintExtent;
};

}  // namespace OWL
