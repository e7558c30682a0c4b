#include "report_session/mouse.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "owl/window.h"
#include "support/fuzz_target.h"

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
    // Whether a list that took the press goes on selecting is the system's.
    if (_press == Press::Taken) _press = Press::Unknown;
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
    case 'D': {
      const Reach reach = Reaches(line, y);
      if (spot == DocumentList::CheckMark) {
        if (reach == Reach::Unknown) {
          in.Trace("button down on line " + std::to_string(line) +
                   ", spot 1: the line may be cut by the list's bottom edge");
          return;
        }
        in.Trace("button down on line " + std::to_string(line) + ", spot 1" +
                 (reach == Reach::Out ? ": above the list, on the window around it" : ""));
        if (reach == Reach::In) pressing_check_mark(line);
      } else {
        in.Trace("button down on line " + std::to_string(line) + ", spot " + std::to_string(spot));
      }
      _press = reach == Reach::Out       ? Press::None
               : reach == Reach::Unknown ? Press::Unknown
               : spot == DocumentList::Text ? Press::Taken
                                            : Press::Kept;
      _x = x;
      _y = y;
      _list.ButtonDown(x, y);
      return;
    }
    case 'V': {
      in.Trace("mouse moved to line " + std::to_string(line) + (_list.ButtonHeld() ? ", the button held" : ""));
      _x = x;
      _y = y;
      const int32_t selected = _list.Selected();
      const bool kept = _keeps_presses && _press == Press::Kept && _list.ButtonHeld();
      _list.MoveMouse(x, y);
      if (kept && _list.Selected() != selected) {
        std::fprintf(stderr, "line %d selected, line %d before\n", _list.Selected(), selected);
        Fail("the pointer moved with a press the list kept for itself changed the selection");
      }
      return;
    }
    default:
      in.Trace("button up on line " + std::to_string(line));
      _x = x;
      _y = y;
      _list.ButtonUp(x, y);
      _press = Press::None;
      return;
  }
}

Mouse::Reach Mouse::Reaches(int32_t line, int32_t y) {
  // While a window holds the capture the press goes to it wherever it is:
  // taken here as the list.
  if (OWL::GetCapture()) return Reach::In;
  // The list's client area begins at its top edge: a line scrolled above it
  // has its points above the list.
  if (y < 0) return Reach::Out;
  // The lines in view are painted from the first one shown down to the
  // list's bottom edge: all but the last painted lie wholly inside the list.
  // Where that edge cuts the last one is not told: its middle may lie below
  // it. The first line shown is the first whose points are not above the
  // list.
  int32_t first = 0, last = line;
  while (first < last) {
    const int32_t middle = first + (last - first) / 2;
    int32_t x = 0, top = 0;
    if (_list.SpotPoint(middle, DocumentList::CheckMark, x, top) && top >= 0) {
      last = middle;
    } else {
      first = middle + 1;
    }
  }
  const auto painted = static_cast<int32_t>(_list.Paint().size());
  return line < first + painted - 1 ? Reach::In : Reach::Unknown;
}

bool Mouse::LetGo(Input& in) {
  if (!_list.ButtonHeld()) return false;
  in.Trace("the button held is let go where the pointer is");
  _list.ButtonUp(_x, _y);
  _press = Press::None;
  return true;
}

}  // namespace fuzz::session
