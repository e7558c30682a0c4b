// The chart interface that answers from the report component's facade: the
// printable area of a report page in pixels and the colour setting.
#pragma once

#include "vrd/IInterfaceVrd.h"

class TeechartInterface : public IInterfaceVrd {
 public:
  int32_t getDrawAreaWidthPixel(int32_t value, ENUNIT unit, int32_t page_properties) override;
  int32_t getDrawAreaHeightPixel(int32_t value, ENUNIT unit, int32_t page_properties) override;
  // The configuration's colour setting (false, logged, when it cannot be read).
  bool getColor() override;
};
