// What the chart library asks the report component: the size in pixels of a
// length measured against the printable area of a report page, and whether
// output is in colour. DefaultVrd is the neutral answer (0, 0, false).
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "vrdpagefmt/dimension.h"

using vrd::ENUNIT;

class IInterfaceVrd {
 public:
  virtual ~IInterfaceVrd() = default;
  // `value` in `unit` as pixels, against the width (height) of the printable
  // area of a page with the properties `page_properties`.
  virtual int32_t getDrawAreaWidthPixel(int32_t value, ENUNIT unit, int32_t page_properties) = 0;
  virtual int32_t getDrawAreaHeightPixel(int32_t value, ENUNIT unit, int32_t page_properties) = 0;
  virtual bool getColor() = 0;
};

class DefaultVrd : public IInterfaceVrd {
 public:
  int32_t getDrawAreaWidthPixel(int32_t, ENUNIT, int32_t) override { return 0; }
  int32_t getDrawAreaHeightPixel(int32_t, ENUNIT, int32_t) override { return 0; }
  bool getColor() override { return false; }
};

// The shared default interface. Each library that includes this header keeps
// one of its own (the name is not seen outside the library), made when the
// library is loaded and released when it is unloaded.
inline __attribute__((visibility("hidden"))) const boost::shared_ptr<IInterfaceVrd> DefaultInterfaceVrd(
    new DefaultVrd);
