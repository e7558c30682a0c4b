// The edit control of the headless class library: a static text the user
// types into. It holds the text typed, at most its text limit less one
// characters (the limit counts the terminating zero; 0 for none), and a
// selection: the characters from a start to an end position (equal: no
// selection, the caret there).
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
  // The whole text replaced, cut at the limit; nothing selected, the caret
  // at the start.
  void SetText(const std::string& text);
  // Selects from `startPos` to `endPos` (-1: to the end of the text);
  // positions past the end stand for the end. A start of -1 selects nothing
  // and keeps the caret where it is.
  void SetSelection(int32_t startPos, int32_t endPos);
  // The selection now (within the text, the start first).
  void GetSelection(int32_t& startPos, int32_t& endPos) const;
  // What the user types: it replaces the selection (is put at the caret
  // when nothing is selected), cut so that the text keeps within its limit;
  // the caret then follows it.
  void Insert(const std::string& text);

 private:
  int32_t _sel_start = 0, _sel_end = 0;
};

}  // namespace OWL
