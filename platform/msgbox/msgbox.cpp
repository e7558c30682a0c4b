#include "msgbox/msgbox.h"

namespace msgbox {
namespace {

std::vector<Shown>& boxes() {
  static std::vector<Shown> b;
  return b;
}

}  // namespace

int32_t MessageBox(void* owner, const std::string& text, const std::string& caption, uint32_t style) {
  boxes().push_back({owner, text, caption, style});
  return (style & 0xF) == MB_YESNO ? IDYES : IDOK;
}

const std::vector<Shown>& Boxes() { return boxes(); }
void ClearBoxes() { boxes().clear(); }

}  // namespace msgbox
