// A modal window of the report screens is the active window while it runs,
// as the system makes a window it shows modally; the window that was
// active before it is active again once it has closed.
#pragma once

#include "owl/window.h"

class ActiveWhileRunning {
 public:
  // `window` is created.
  explicit ActiveWhileRunning(const OWL::TWindow& window) : _previous(OWL::GetActiveWindow()) {
    OWL::SetActiveWindow(window.GetHandle());
  }
  ~ActiveWhileRunning() { OWL::SetActiveWindow(_previous); }
  ActiveWhileRunning(const ActiveWhileRunning&) = delete;
  ActiveWhileRunning& operator=(const ActiveWhileRunning&) = delete;

 private:
  HWND _previous;
};
