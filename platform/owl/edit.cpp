/*
 * Keeps an edit control's selection beside the text held by TStatic. The ends are stored as given
 * and are put in order and in range only when read.
 */
#include "owl/edit.h"

#include <algorithm>

namespace OWL {

void TEdit::SetText(const std::string& text) {
  TStatic::SetText(text.c_str());
  _sel_start = _sel_end = 0;
}

void TEdit::SetSelection(int32_t startPos, int32_t endPos) {
  if (startPos == -1) return;
  const auto length = static_cast<int32_t>(GetText().size());
  _sel_start = startPos;
  _sel_end = endPos == -1 ? length : endPos;
}

void TEdit::GetSelection(int32_t& startPos, int32_t& endPos) const {
  const auto length = static_cast<int32_t>(GetText().size());
  const int32_t a = std::clamp(_sel_start, 0, length), b = std::clamp(_sel_end, 0, length);
  startPos = std::min(a, b);
  endPos = std::max(a, b);
}

void TEdit::Insert(const std::string& text) {
  int32_t start = 0, end = 0;
  GetSelection(start, end);
  const std::string& before = GetText();
  const size_t kept = before.size() - static_cast<size_t>(end - start);
  size_t room = text.size();
  // The limit counts the terminating zero: with limit 10 and 2 of 8 characters selected, 6 are
  // kept and 3 more fit.
  if (GetTextLimit() > 0) room = GetTextLimit() - 1 > kept ? GetTextLimit() - 1 - kept : 0;
  const std::string typed = text.substr(0, std::min(room, text.size()));
  // Built whole before SetText, because `before` refers to the text being replaced.
  const std::string after =
      before.substr(0, static_cast<size_t>(start)) + typed + before.substr(static_cast<size_t>(end));
  TStatic::SetText(after.c_str());
  _sel_start = _sel_end = start + static_cast<int32_t>(typed.size());
}

}  // namespace OWL
