// The windows of the report screens that run: the modal one, which the
// system makes the active window while it runs, and the modeless ones open
// beside it.
#pragma once

#include <vector>

#include "owl/window.h"

namespace vrdscreens::test {

// The active window when it is a `Window`, else null.
template <class Window>
Window* RunningWindow() {
  return dynamic_cast<Window*>(OWL::GetWindowPtr(OWL::GetActiveWindow()));
}

// The open window of the process made last that is a `Window`, else null.
template <class Window>
Window* OpenWindow() {
  const std::vector<OWL::TWindow*> open = OWL::OpenWindows();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (auto* window = dynamic_cast<Window*>(*it)) return window;
  return nullptr;
}

}  // namespace vrdscreens::test
