#include "report_session/mouse.h"

#include <algorithm>
#include <string>

namespace fuzz::session {
namespace {

using DocumentList = vrdscreens::dialogs::DocumentList;

// Far below any list: a point off it, over the window around it.
constexpr int32_t kOffTheList = 1 << 20;

}  // namespace

bool Mouse::Gesture(Input& in, char gesture) {
  if (gesture == 'L') {
    in.Trace("the mouse capture is lost");
    _list.LoseMouseCapture();
    return false;
  }
  const int32_t line = in.Number(std::max(_list.Count() + 1, 1));
  const int32_t spot = gesture == 'D' ? in.Number(3) : DocumentList::Text;
  int32_t x = 8, y = kOffTheList;
  const bool on = line < _list.Count() && _list.SpotPoint(line, static_cast<DocumentList::Spot>(spot), x, y);
  if (!on && gesture == 'D') {
    in.Trace("button down on line " + std::to_string(line) + ", spot " + std::to_string(spot) + ": no such spot");
    return false;
  }
  switch (gesture) {
    case 'D':
      in.Trace("button down on line " + std::to_string(line) + ", spot " + std::to_string(spot));
      _list.ButtonDown(x, y);
      // A line of the top level has its check mark where others indent.
      return spot != DocumentList::Text;
    case 'V':
      in.Trace("mouse moved to line " + std::to_string(line) + (_list.ButtonHeld() ? ", the button held" : ""));
      _list.MoveMouse(x, y);
      return false;
    default:
      in.Trace("button up on line " + std::to_string(line));
      _list.ButtonUp(x, y);
      return false;
  }
}

}  // namespace fuzz::session
