/*
 * Turns mouse input and button clicks into window messages; the mouse goes to the window holding
 * the capture, when there is one.
 */
#include "owl/user_input.h"

namespace OWL {

void MouseInput(TWindowEx* window, uint32_t msg, const TPoint& point, uint32_t keys) {
  TWindowEx* target = window;
  TPoint at = point;
  if (auto* holder = dynamic_cast<TWindowEx*>(GetWindowPtr(GetCapture())); holder && window) {
    // Converts through the screen: with window at (100,50) and holder at (80,20), point (5,5)
    // becomes (25,35).
    const TPoint from = window->ScreenOrigin(), to = holder->ScreenOrigin();
    at = {point.x + from.x - to.x, point.y + from.y - to.y};
    target = holder;
  }
  SendMessage(target, msg, static_cast<intptr_t>(keys), MakePointLParam(at));
}

void ClickButton(TWindowEx& dialog, int32_t id) {
  if (!dialog.IsCreated() || !dialog.IsWindowEnabled() || !dialog.IsControlVisible(id) || !dialog.IsControlEnabled(id))
    return;
  // Stays null when no created child button has this id; the dialog still gets its command, with
  // lparam 0.
  HWND button = nullptr;
  for (TWindow* child : CreatedChildren(&dialog)) {
    auto* control = dynamic_cast<TButton*>(child);
    if (!control) continue;
    const bool clicked = control->GetId() == id;
    if (clicked) button = control->GetHandle();
    // Buttons with another id go back to the plain style, so the default follows the click.
    SendMessage(control, BM_SETSTYLE, clicked ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
  }
  SendMessage(&dialog, WM_COMMAND, MakeCommandWParam(id, BN_CLICKED), reinterpret_cast<intptr_t>(button));
}

}  // namespace OWL
