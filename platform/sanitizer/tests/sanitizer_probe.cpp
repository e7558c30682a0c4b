// Compiled only (never run) by the tests, with EXPECTED telling whether the
// compiler was asked for AddressSanitizer.
#include "suite/address_sanitizer.h"

static_assert(SUITE_ADDRESS_SANITIZER == EXPECTED, "AddressSanitizer seen wrongly");
