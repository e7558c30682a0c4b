/*
 * Keeps one interface shared by all figures in a function-local static, created empty on first
 * use; a getter's reference therefore shows later replacements.
 */
#include "wyqchart/figure.h"

namespace WYQCHART {
namespace {

boost::shared_ptr<IInterfaceVrd>& InterfaceVrd() {
  static boost::shared_ptr<IInterfaceVrd> instance;
  return instance;
}

}  // namespace

void TFigure::setInterfaceVrd(boost::shared_ptr<IInterfaceVrd> interface_vrd) {
  InterfaceVrd() = std::move(interface_vrd);
}

const boost::shared_ptr<IInterfaceVrd>& TFigure::getInterfaceVrd() { return InterfaceVrd(); }

}  // namespace WYQCHART
