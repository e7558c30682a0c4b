#include "report_session/mouse.h"

#include <algorithm>
#include <string>

namespace fuzz::session {
namespace {

using DocumentList = vrdscreens::dialogs::DocumentList;

// Far below any list: a point off it, over the window around it.
constexpr int32_t kOffTheList = 1 << 20;

}  // namespace

void Mouse::Gesture(Input& in, char gesture, const std::function<void(int32_t)>& pressing_check_mark) {
  if (gesture == 'L') {
    in.Trace("the mouse capture is lost");
    _list.LoseMouseCapture();
    return;
  }
  const int32_t line = in.Number(std::max(_list.Count() + 1, 1));
  const int32_t spot = gesture == 'D' ? in.Number(3) : DocumentList::Text;
  int32_t x = 8, y = kOffTheList;
  const bool on = line < _list.Count() && _list.SpotPoint(line, static_cast<DocumentList::Spot>(spot), x, y);
  if (!on && gesture == 'D') {
    in.Trace("button down on line " + std::to_string(line) + ", spot " + std::to_string(spot) + ": no such spot");
    return;
  }
  switch (gesture) {
    case 'D':
      in.Trace("button down on line " + std::to_string(line) + ", spot " + std::to_string(spot));
      _x = x;
      _y = y;
      if (spot == DocumentList::CheckMark) pressing_check_mark(line);
      _list.ButtonDown(x, y);
      return;
    case 'V':
      in.Trace("mouse moved to line " + std::to_string(line) + (_list.ButtonHeld() ? ", the button held" : ""));
      _x = x;
      _y = y;
      _list.MoveMouse(x, y);
      return;
    default:
      in.Trace("button up on line " + std::to_string(line));
      _x = x;
      _y = y;
      _list.ButtonUp(x, y);
      return;
  }
}

bool Mouse::LetGo(Input& in) {
  if (!_list.ButtonHeld()) return false;
  in.Trace("the button held is let go where the pointer is");
  _list.ButtonUp(_x, _y);
  return true;
}

}  // namespace fuzz::session
