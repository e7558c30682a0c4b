// The unit name that the facade's files give to assertions and error traces.
#pragma once

namespace vrd {

constexpr const char* kUnitVrd = "src/vrd/vrd";

}  // namespace vrd
