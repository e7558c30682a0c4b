/*
 * Recomputes the scroll ranges when the window is resized, and centres windows by writing Attr.X
 * and Attr.Y from the sizes held in Attr. The main window variant hands over to the parent one,
 * whose null checks cover a missing window, application or main window.
 */
#include "wyqctrl/wyqctrl.h"

#include "owl/gadgets.h"

intptr_t TWindowWithScrollbar::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  const intptr_t answer = OWL::TWindowEx::WindowProc(msg, wparam, lparam);
  if (msg == WM_SIZE && Scroller) Scroller->SetSBarRange();
  return answer;
}

void TWindowWithScrollbar::ShowScrollBar(int32_t bar, bool show) {
  if (bar == SB_HORZ || bar == SB_BOTH) _hbar = show;
  if (bar == SB_VERT || bar == SB_BOTH) _vbar = show;
}

namespace KLB {

void CentrerFenetre(OWL::TWindowEx* window) {
  if (!window) return;
  window->Attr.X = (OWL::GetSystemMetrics(SM_CXSCREEN) - window->Attr.W) / 2;
  window->Attr.Y = (OWL::GetSystemMetrics(SM_CYSCREEN) - window->Attr.H) / 2;
}

void CentrerFenetreInParent(OWL::TWindowEx* window, OWL::TWindowEx* parent) {
  if (!window || !parent) return;
  const OWL::TPoint origin = parent->ScreenOrigin();
  // Parent origin 100 and width 800, window width 300: X is 100 + 250 = 350.
  window->Attr.X = origin.x + (parent->Attr.W - window->Attr.W) / 2;
  window->Attr.Y = origin.y + (parent->Attr.H - window->Attr.H) / 2;
}

void CentrerFenetreInMainWindow(OWL::TWindowEx* window) {
  OWL::TApplication* app = window ? window->GetApplication() : nullptr;
  CentrerFenetreInParent(window, dynamic_cast<OWL::TWindowEx*>(app ? app->GetMainWindow() : nullptr));
}

}  // namespace KLB
