// The application object: its main window handle and its idle event, which
// the message loop fires whenever its queue is empty.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/controls.h"

// The handler sets `done` to false to be called again at once.
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;

class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}
  uintptr_t Handle = 0;
  TIdleEvent OnIdle;

  // One pass of the message loop with an empty queue: runs the idle handler
  // (when one is installed) and gives back its `done` (true without handler).
  bool DoIdle();
};

TApplication* Application();
