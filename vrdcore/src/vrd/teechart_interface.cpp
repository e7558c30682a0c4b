// The facade's chart interface and the sizes it answers.
#include "vrd/teechart_interface.h"

#include "vrd/vrd.h"
#include "vrdpagefmt/page_settings.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyqchart/figure.h"

int32_t TeechartInterface::getDrawAreaWidthPixel(int32_t value, ENUNIT unit, int32_t page_properties) {
  return vrd::Vrd::getDrawAreaWidthPixel(value, unit, page_properties);
}

int32_t TeechartInterface::getDrawAreaHeightPixel(int32_t value, ENUNIT unit, int32_t page_properties) {
  return vrd::Vrd::getDrawAreaHeightPixel(value, unit, page_properties);
}

bool TeechartInterface::getColor() { return vrd::Vrd::get_etat(vrd::Vrd::etat_couleur); }

namespace vrd {
namespace {

// `value` in `unit` as pixels, measured against the width or the height of
// the drawing area of a page with `page_properties`.
int32_t DrawAreaPixel(int32_t value, ENUNIT unit, int32_t page_properties, bool width) {
  VrdPrinter::GetInstance(nullptr);
  const Dimension length(static_cast<double>(value), unit);
  TPageSettings settings;
  settings.set_page_properties(page_properties);
  return length.round(UNIT_PIXEL, width ? settings.getDrawAreaWidth() : settings.getDrawAreaHeight());
}

}  // namespace

void Vrd::set_InterfaceTeechart() {
  boost::shared_ptr<TeechartInterface> chart(new TeechartInterface);
  WYQCHART::TFigure::setInterfaceVrd(boost::shared_ptr<IInterfaceVrd>(chart));
}

int32_t Vrd::getDrawAreaWidthPixel(int32_t value, ENUNIT unit, int32_t page_properties) {
  return DrawAreaPixel(value, unit, page_properties, true);
}

int32_t Vrd::getDrawAreaHeightPixel(int32_t value, ENUNIT unit, int32_t page_properties) {
  return DrawAreaPixel(value, unit, page_properties, false);
}

}  // namespace vrd
