// The scrolling area of the preview in which the client window places the
// current page window: scroll bars hidden at first, keyboard scrolling, the
// focus taken on a click.
#pragma once

#include <cstdint>

#include "wyqctrl/wyqctrl.h"

class TWindowPrevLayout : public TWindowWithScrollbar {
 public:
  explicit TWindowPrevLayout(OWL::TWindow* parent);
  ~TWindowPrevLayout() override;

  void SetupWindow() override;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // A click: the area takes the keyboard focus, then the default processing.
  void EvLButtonUp(uint32_t modKeys, const OWL::TPoint& point);
  // The default answer, with the arrow keys wanted.
  uint32_t EvGetDlgCode(const OWL::Message* msg);
  void EvKeyDown(uint32_t key);

  // Moves and sizes a child window, or sets where it will be created.
  void PositionneFenetre(OWL::TWindow* child, int32_t x, int32_t y, int32_t w, int32_t h);
};
