// The modal window of the report screens that runs: the system makes it the
// active window while it runs.
#pragma once

#include "owl/window.h"

namespace vrdscreens::test {

// The active window when it is a `Window`, else null.
template <class Window>
Window* RunningWindow() {
  return dynamic_cast<Window*>(OWL::GetWindowPtr(OWL::GetActiveWindow()));
}

}  // namespace vrdscreens::test
