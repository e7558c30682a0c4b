// Cursors held for the length of an operation: the named system cursor is
// made current on construction and the one it replaced comes back on
// destruction. A long operation holds the hour-glass.
#pragma once

#include <cstdint>

#include "owl/controls.h"

class RaiiCursor {
 public:
  explicit RaiiCursor(int32_t id) : _previous(OWL::SetCurrentCursor(id)) {}
  ~RaiiCursor() { OWL::SetCurrentCursor(_previous); }
  RaiiCursor(const RaiiCursor&) = delete;
  RaiiCursor& operator=(const RaiiCursor&) = delete;

 private:
  int32_t _previous;
};

class WaitingCursor : public RaiiCursor {
 public:
  WaitingCursor() : RaiiCursor(OWL::IDC_WAIT) {}
};
