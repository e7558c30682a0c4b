// Plain message boxes (an owner window, a text, a caption and a style of
// buttons and icon). Headless: each box is recorded with what it showed and
// answered at once with its first button; tests read the record, which keeps
// the latest boxes only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace msgbox {

// Styles: buttons in the low bits, icon in the next ones.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
// Answers.
constexpr int32_t IDOK = 1;
constexpr int32_t IDYES = 6;

// Shows a box; `owner` null for a box without owner window.
int32_t MessageBox(void* owner, const std::string& text, const std::string& caption, uint32_t style);

struct Shown {
  void* owner;
  std::string text;
  std::string caption;
  uint32_t style;
};

// The latest boxes shown (at most 512), oldest first.
const std::vector<Shown>& Boxes();
void ClearBoxes();

}  // namespace msgbox
