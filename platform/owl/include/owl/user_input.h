// What a user's hand does to the headless windows, turned into the messages
// the system sends for it. The pointer has no position of its own: each
// gesture says where, in the client area of a window.
#pragma once

#include <cstdint>

#include "owl/controls.h"

namespace OWL {

// A mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
// WM_LBUTTONDBLCLK) at `point` of `window`'s client area, `keys` the keys and
// buttons held (MK_LBUTTON ...): it goes to the window holding the mouse
// capture, the point in that window's client area, else to `window`
// (no child window under the point is looked for).
void MouseInput(TWindowEx* window, uint32_t msg, const TPoint& point, uint32_t keys);

// A click on push button `id` of `dialog`: nothing while the dialog is not
// open or disabled, or the button hidden or disabled. Otherwise the clicked
// button takes the default look, as the dialog manager gives it to the push
// button a click focuses (BM_SETSTYLE with BS_DEFPUSHBUTTON to its object,
// BS_PUSHBUTTON to the dialog's other push-button objects; the keyboard
// focus itself does not move); then the button tells the dialog
// (WM_COMMAND with the id and BN_CLICKED, and the button's window when the
// button has an object of its own).
void ClickButton(TWindowEx& dialog, int32_t id);

}  // namespace OWL
