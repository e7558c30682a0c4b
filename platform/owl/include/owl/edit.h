// The edit control of the headless class library: a static text the user
// types into. It holds the text typed, at most its text limit less one
// characters (the limit counts the terminating zero; 0 for none).
#pragma once

#include <cstdint>
#include <string>

#include "owl/controls.h"

namespace OWL {

class TEdit : public TStatic {
 public:
  // Bound to control `resId` of a dialog.
  TEdit(TWindow* parent, int32_t resId, uint32_t textLimit = 0, TModule* module = nullptr)
      : TStatic(parent, resId, textLimit, module) {}
  // What the user types replaces the text, cut at the limit.
  void SetText(const std::string& text) { TStatic::SetText(text.c_str()); }
};

}  // namespace OWL
