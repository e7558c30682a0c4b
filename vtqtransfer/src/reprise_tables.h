#pragma once

#include <cstddef>

namespace vtqtransfer {
// Rows of the table of release 0 (PLF2008) to 6 (2012_2), in calling order.
size_t NombreLignesReprise(int release);
}  // namespace vtqtransfer
