// The user's mouse over a window's document list, one message at a time:
// the left button pressed on a spot of a line, the pointer moved to a line
// or off the list, the button released there, the capture lost to another
// application. The button stays held across the window's other gestures
// (keys, buttons pressed from the keyboard, report types picked), as a
// user's hand does; the list's scripting sends the messages the system
// sends, each handled by the list's own handlers.
#pragma once

#include <functional>

#include "report_session/input.h"
#include "vrdscreens/scripted_dialogs.h"

namespace fuzz::session {

class Mouse {
 public:
  // `keeps_presses`: the list keeps a press on a check mark or in a margin
  // for itself (the preview's and dialog 1414's lists): the pointer moved
  // with that press held selects nothing, which is checked.
  Mouse(vrdscreens::dialogs::DocumentList& list, bool keeps_presses) : _list(list), _keeps_presses(keeps_presses) {}

  // 'D' l s  the button pressed at spot s (0 indentation, 1 check mark, 2
  //          text) of line l
  // 'V' l    the pointer moved to line l (the line after the last: off the
  //          list); with a press the list kept held, the selection stays
  // 'U' l    the button released at line l (after the last: off the list,
  //          over the window around it)
  // 'L'      the capture lost: another application takes it
  // `pressing_check_mark` is called with the line before the button goes
  // down on its check mark, when the press reaches the list: a point above
  // the list's top edge lies on the window around it, which gets the press
  // instead. A press on the check mark of a line the list's bottom edge may
  // cut (the last line in view, or one below it) is not made: where that
  // edge lies is not known.
  void Gesture(Input& in, char gesture, const std::function<void(int32_t)>& pressing_check_mark);
  // A gesture that presses the button begins by letting go of a button
  // held, where the pointer is: done here first, so that what the gesture
  // aims at is known once the drop that release makes is done. True when a
  // button was let go.
  bool LetGo(Input& in);

 private:
  enum class Reach { In, Out, Unknown };
  // Whether a press at height y of the line reaches the list.
  Reach Reaches(int32_t line, int32_t y);
  // Which press holds the button, as the list heard it.
  enum class Press { None, Kept, Taken, Unknown };

  vrdscreens::dialogs::DocumentList& _list;
  const bool _keeps_presses;
  Press _press = Press::None;
  int32_t _x = 8, _y = 1 << 20;  // where the pointer is, in the list's pixels
};

}  // namespace fuzz::session
