// The look of a dialog's glyph buttons, as the user sees it.
#pragma once

#include <cstdint>
#include <vector>

#include "owl/window.h"
#include "wyqctrl/wyqctrl.h"

namespace vrdscreens::test {

// Each glyph button among the dialog's children, in their order: its id,
// its bitmap (0: none) and whether it has the default look (1) or not (0).
inline std::vector<std::vector<int32_t>> GlyphButtons(const OWL::TWindow& dialog) {
  std::vector<std::vector<int32_t>> buttons;
  for (OWL::TWindow* child : dialog.GetChildren())
    if (auto* button = dynamic_cast<TGlyphButtonTessaly*>(child))
      buttons.push_back({button->GetId(), button->GetGlyph(), button->IsDefault()});
  return buttons;
}

}  // namespace vrdscreens::test
