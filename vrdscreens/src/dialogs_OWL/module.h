// This library's own module: its string table (the printer messages) and the
// abort dialog template.
#pragma once

#include <cstdint>

#include "owl/window.h"

namespace vrdscreens {

constexpr int32_t kAbortDialogTemplate = 32599;
constexpr int32_t kAbortPageControl = 104;

// Printer messages of the string table.
enum : uint32_t {
  IDS_PRNON = 32589,
  IDS_PRNERRORTEMPLATE = 32591,
  IDS_PRNOUTOFMEMORY = 32592,
  IDS_PRNOUTOFDISK = 32593,
  IDS_PRNCANCEL = 32594,
  IDS_PRNMGRABORT = 32595,
  IDS_PRNGENERROR = 32596,
  IDS_PRNERRORCAPTION = 32597,
};

OWL::TModule& Module();

}  // namespace vrdscreens
