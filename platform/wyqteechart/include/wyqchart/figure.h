// A chart of the chart library: asked for its picture at a given size.
#pragma once

#include <cstdint>

namespace WYQCHART {

class TFigure {
 public:
  virtual ~TFigure() = default;
  // The picture of the chart `width` wide and `height` high (each in a unit
  // of the page-dimension service, by number), for a page whose drawing value
  // is `page_value`; 0 when the figure has nothing to draw.
  virtual intptr_t GetImageChart(double width, int32_t width_unit, double height, int32_t height_unit,
                                 int32_t page_value) const = 0;
};

}  // namespace WYQCHART
