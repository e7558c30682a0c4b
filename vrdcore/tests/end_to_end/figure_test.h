// The chart a host hands to the report component in the end-to-end tests: a
// picture of 64 x 48 pixels.
#pragma once

#include <cstdint>

#include "owl/gdi.h"
#include "wyqchart/figure.h"

namespace vrd::test {

class Figure : public WYQCHART::TFigure {
 public:
  intptr_t GetImageChart(double, int32_t, double, int32_t, int32_t) const override { return _image.Handle(); }

 private:
  OWL::TBitmap _image{64, 48, 0x00336699};
};

}  // namespace vrd::test
