/*
 * Turns clicks and key presses into focus and scroll requests for a scrollable child area.
 * WindowProc sends three messages to handlers of this class and leaves the rest to the base.
 * Claiming the arrow keys in the dialog-code answer is what lets them arrive as key presses, which
 * are then looked up in a table and passed to the Scroller made in the constructor.
 */
#include "dialogs_OWL/PrevLayout.h"

#include "dialogs_OWL/trace_values.h"
#include "wyq/trace.h"

namespace {

// Keyboard scrolling: the bar and request of each key, and with Ctrl held.
struct KeyScroll {
  uint32_t key;
  bool vertical;
  int32_t code;
  // Differs from `code` only for the horizontal keys: VK_RIGHT gives SB_LINERIGHT, or SB_PAGERIGHT
  // with Ctrl held.
  int32_t code_with_ctrl;
};
constexpr KeyScroll kKeys[] = {
    {VK_PRIOR, true, SB_PAGEUP, SB_PAGEUP},       {VK_NEXT, true, SB_PAGEDOWN, SB_PAGEDOWN},
    {VK_HOME, true, SB_TOP, SB_TOP},              {VK_END, true, SB_BOTTOM, SB_BOTTOM},
    {VK_UP, true, SB_LINEUP, SB_LINEUP},          {VK_DOWN, true, SB_LINEDOWN, SB_LINEDOWN},
    {VK_LEFT, false, SB_LINELEFT, SB_PAGELEFT},   {VK_RIGHT, false, SB_LINERIGHT, SB_PAGERIGHT},
};

}  // namespace

TWindowPrevLayout::TWindowPrevLayout(OWL::TWindow* parent) : TWindowWithScrollbar(parent, nullptr, nullptr) {
  wyq::Trace trace("TWindowPrevLayout::TWindowPrevLayout", "parent", parent);
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL;
  Attr.ExStyle &= ~uint32_t{WS_EX_NOPARENTNOTIFY};
  Scroller = std::make_unique<TWyqScroller>(this, 20, 20, 32, 24);
  Scroller->SetSBarRange();
}

TWindowPrevLayout::~TWindowPrevLayout() {
  wyq::Trace trace("TWindowPrevLayout::~TWindowPrevLayout");
  // Destroying here, not in a base destructor, keeps this class's overrides in effect for virtual
  // calls made meanwhile.
  Destroy();
}

void TWindowPrevLayout::SetupWindow() {
  wyq::Trace trace("TWindowPrevLayout::SetupWindow");
  TWindowWithScrollbar::SetupWindow();
  // Comes after the base set-up because hiding the bars needs an existing window.
  ShowScrollBar(SB_BOTH, false);
}

intptr_t TWindowPrevLayout::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case WM_LBUTTONUP: EvLButtonUp(static_cast<uint32_t>(wparam), OWL::PointFromLParam(lparam)); return 0;
    case WM_KEYDOWN:
      EvKeyDown(static_cast<uint32_t>(wparam));
      return 0;
    case WM_GETDLGCODE: return static_cast<intptr_t>(EvGetDlgCode(reinterpret_cast<const OWL::Message*>(lparam)));
    default:
      return TWindowWithScrollbar::WindowProc(msg, wparam, lparam);
  }
}

void TWindowPrevLayout::EvLButtonUp(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TWindowPrevLayout::EvLButtonUp", "modKeys", modKeys, "point", point);
  OWL::SetFocus(GetHandle());
  // The qualified call matters: this class's own WindowProc would dispatch the message back here
  // without end.
  TWindowWithScrollbar::WindowProc(WM_LBUTTONUP, static_cast<intptr_t>(modKeys), OWL::MakePointLParam(point));
}

uint32_t TWindowPrevLayout::EvGetDlgCode(const OWL::Message* msg) {
  wyq::Trace trace("TWindowPrevLayout::EvGetDlgCode", "msg", msg);
  const auto answer = TWindowWithScrollbar::WindowProc(WM_GETDLGCODE, 0, reinterpret_cast<intptr_t>(msg));
  // The flag is added to the base's answer, so its other flags survive.
  return trace.result(static_cast<uint32_t>(answer) | DLGC_WANTARROWS);
}

void TWindowPrevLayout::EvKeyDown(uint32_t key) {
  wyq::Trace trace("TWindowPrevLayout::EvKeyDown", "key", key);
  for (const KeyScroll& k : kKeys) {
    if (k.key != key) continue;
    // GetKeyState is negative while the key is down; the toggle bit alone leaves it non-negative.
    const int32_t code = OWL::GetKeyState(VK_CONTROL) < 0 ? k.code_with_ctrl : k.code;
    if (k.vertical) {
      Scroller->VScroll(code, 0);
    } else {
      Scroller->HScroll(code, 0);
    }
    return;
  }
  TWindowWithScrollbar::WindowProc(WM_KEYDOWN, key, 0);
}

void TWindowPrevLayout::PositionneFenetre(OWL::TWindow* child, int32_t x, int32_t y, int32_t w, int32_t h) {
  wyq::Trace trace("TWindowPrevLayout::PositionneFenetre", "child", child, "x", x, "y", y, "w", w, "h", h);
  auto* window = dynamic_cast<OWL::TWindowEx*>(child);
  // A null child, or one that is not a TWindowEx, is ignored.
  if (!window) return;
  if (window->GetHandle()) {
    window->SetWindowPos(x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // Without a handle there is nothing to move yet, so the placement is stored in the creation
    // attributes.
    window->Attr.X = x;
    window->Attr.Y = y;
    window->Attr.W = w;
    window->Attr.H = h;
  }
}
