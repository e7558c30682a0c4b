// A chart of the chart library: asked for its picture at a given size. The
// library asks the report component, through the interface it was handed,
// how large the printable area of a report page is and whether output is in
// colour.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

class IInterfaceVrd;

namespace WYQCHART {

class TFigure {
 public:
  virtual ~TFigure() = default;
  // The picture of the chart `width` wide and `height` high (each in a unit
  // of the page-dimension service, by number), for a page whose drawing value
  // is `page_value`, as a picture handle: the handle of a bitmap of the class
  // library (OWL::TBitmap::Handle) that lives while the page is output; 0
  // when the figure has nothing to draw.
  virtual intptr_t GetImageChart(double width, int32_t width_unit, double height, int32_t height_unit,
                                 int32_t page_value) const = 0;

  // The report component's interface: the library keeps the one handed last
  // (null until one is handed).
  static void setInterfaceVrd(boost::shared_ptr<IInterfaceVrd> interface_vrd);
  static const boost::shared_ptr<IInterfaceVrd>& getInterfaceVrd();
};

}  // namespace WYQCHART
