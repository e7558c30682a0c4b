// The output kinds of an edition, as bits: the print client window's
// ModeEdition, the print and export dialog's mode and what it returns.
#pragma once

#include <cstdint>

constexpr int16_t kModeApercu = 1, kModeImpression = 2, kModeRtf = 4, kModePdf = 8;
