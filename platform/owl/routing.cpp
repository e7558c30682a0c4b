// The class library's own processing of the messages a window's response
// table leaves to it: commands and notifications routed to the tables that
// answer them, the close box, timers, the owner-draw messages of child
// controls, the window's font and the erasing of its background; the
// accelerators a window translates its keys with.
#include <algorithm>

#include "owl/controls.h"

namespace OWL {
namespace {

// The control id an owner-draw message names.
int32_t OwnerDrawControl(uint32_t msg, intptr_t lparam) {
  if (!lparam) return 0;
  switch (msg) {
    case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->CtlID;
    case WM_MEASUREITEM: return reinterpret_cast<const MEASUREITEMSTRUCT*>(lparam)->CtlID;
    case WM_COMPAREITEM: return reinterpret_cast<const COMPAREITEMSTRUCT*>(lparam)->CtlID;
    case WM_DELETEITEM: return reinterpret_cast<const DELETEITEMSTRUCT*>(lparam)->CtlID;
    default: return 0;
  }
}

// The created child window of `parent` with control id `id`, or null.
TWindowEx* ChildWithId(const TWindowEx& parent, int32_t id) {
  if (id == 0) return nullptr;
  for (TWindow* child : CreatedChildren(&parent))
    if (auto* window = dynamic_cast<TWindowEx*>(child); window && window->Attr.Id == id) return window;
  return nullptr;
}

}  // namespace

intptr_t TWindowEx::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  _received.push_back({msg, wparam, lparam});
  switch (msg) {
    case WM_SETREDRAW: _redraw = wparam != 0; return 0;
    case WM_SETFONT: _font = reinterpret_cast<TFont*>(wparam); return 0;
    case WM_GETFONT: return reinterpret_cast<intptr_t>(_font);
    case WM_ERASEBKGND: {
      auto* dc = dynamic_cast<TRecordingDC*>(reinterpret_cast<HDC>(wparam));
      if (!dc || GetBkgndColor() == kColorNone) return 0;
      dc->FillRect(GetClientRect(), GetBkgndColor());
      return 1;
    }
    case WM_COMMAND: {
      const auto id = static_cast<int32_t>(wparam & 0xFFFF);
      const auto code = static_cast<uint32_t>(wparam) >> 16;
      // A menu entry or an accelerator: no control sent it. (A control
      // without a window of its own tells its notifications with no window.)
      if (!lparam && code == 0) {
        EvCommand(id);
        return 0;
      }
      auto* control = lparam ? dynamic_cast<TWindowEx*>(GetWindowPtr(reinterpret_cast<HWND>(lparam))) : nullptr;
      if (control && control->EvNotify(code)) return 0;
      EvChildNotify(id, code);
      return 0;
    }
    case WM_CLOSE: EvClose(); return 0;
    case WM_TIMER: EvTimer(static_cast<uint32_t>(wparam)); return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM: {
      TWindowEx* control = ChildWithId(*this, OwnerDrawControl(msg, lparam));
      return control ? control->WindowProc(msg, wparam, lparam) : 0;
    }
    default: return 0;
  }
}

bool TWindowEx::EvChildNotify(int32_t id, uint32_t notifyCode) {
  if (notifyCode != BN_CLICKED) return false;
  EvCommand(id);
  return true;
}

void TWindowEx::LoadAcceleratorTable() {
  _accelerators =
      Attr.AccelTable && GetModule() ? GetModule()->LoadAccelerators(static_cast<uint32_t>(Attr.AccelTable)) : nullptr;
}

bool TWindowEx::PreProcessMsg(const Message& msg) {
  if (!_accelerators || (msg.msg != WM_KEYDOWN && msg.msg != WM_SYSKEYDOWN)) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const auto found = std::find_if(_accelerators->begin(), _accelerators->end(), [&](const TAccelerator& a) {
    return a.key == static_cast<uint32_t>(msg.wparam) && a.ctrl == ctrl;
  });
  if (found == _accelerators->end()) return false;
  SendMessage(this, WM_COMMAND, found->command, 0);
  return true;
}

}  // namespace OWL
