#include "msgbox/msgbox.h"

#include <cstddef>

namespace msgbox {
namespace {

std::vector<Shown>& boxes() {
  static auto* const b = new std::vector<Shown>;  // never destroyed: boxes may show at exit
  return *b;
}

// A host running for ever keeps no more than this many boxes: once they are
// kept, the older half goes.
constexpr std::size_t kLatestKept = 512;

}  // namespace

int32_t MessageBox(void* owner, const std::string& text, const std::string& caption, uint32_t style) {
  std::vector<Shown>& b = boxes();
  if (b.size() >= kLatestKept) b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(kLatestKept / 2));
  b.push_back({owner, text, caption, style});
  return (style & 0xF) == MB_YESNO ? IDYES : IDOK;
}

const std::vector<Shown>& Boxes() { return boxes(); }
void ClearBoxes() { boxes().clear(); }

}  // namespace msgbox
