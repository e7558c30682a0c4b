// The print client window's zoom: the normal layout (list and fitted page side
// by side) and the zoomed one (page area alone, page enlarged), the page sized
// and placed in the page area, and the page-step enablers.
#include <algorithm>
#include <stdexcept>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/trace_values.h"
#include "owl/gadgets.h"
#include "wyq/assert.h"
#include "wyq/trace.h"

namespace {
constexpr int32_t kScrollUnit = 20;
constexpr int32_t kFitMargin = 4;
constexpr double kHorizontalScrollFactor = 0.05;
constexpr int32_t kCursorZoomIn = 1130, kCursorZoomOut = 1129;
}  // namespace

void TClientPrint::CmActiverZoom(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverZoom", "ce", ce);
  if (!PreviewPage) wyq::Assert::Warn("Page", kUnitClntprt, __LINE__, 0, "");
  if (!PrevLayout) wyq::Assert::Warn("layout", kUnitClntprt, __LINE__, 0, "");
  ce.Enable(PreviewPage && PrevLayout);
  ce.SetCheck(bZoome ? OWL::TCommandEnabler::Checked : OWL::TCommandEnabler::Unchecked);
}

void TClientPrint::CmZoom() {
  wyq::Trace trace("TClientPrint::CmZoom");
  // A client window always has its page area: without one the zoom cannot go on.
  if (!PrevLayout) {
    wyq::Assert::Fatal("layout", kUnitClntprt, __LINE__, 0, "");
    throw std::logic_error("layout");
  }
  if (!PreviewPage) wyq::Assert::Warn("Page", kUnitClntprt, __LINE__, 0, "");
  // The zoom combo is usable in the zoomed layout only.
  if (ZoomCombo) ZoomCombo->EnableWindow(!bZoome);
  bZoome = !bZoome;
  AccesListe();
  // Back in the normal layout the keys go to the list again, once it takes
  // them.
  if (!bZoome && ListBox && ListBox->IsWindowEnabled()) OWL::SetFocus(ListBox->GetHandle());
  if (PreviewPage) {
    PreviewPage->SetCursor(&vrdscreens::Module(), bZoome ? kCursorZoomOut : kCursorZoomIn);
    PreviewPage->_zoom = bZoome;
  }
  PlaceChildren();
  ZoomInOrOut();
}

void TClientPrint::AccesListe() {
  if (!ListBox) return;
  if (bZoome)
    ListBox->Attr.Style &= ~uint32_t{WS_VISIBLE};
  else
    ListBox->Attr.Style |= WS_VISIBLE;
  ListBox->EnableWindow(!bZoome && !SortieEnCours());
}

void TClientPrint::ZoomInOrOut() {
  wyq::Trace trace("TClientPrint::ZoomInOrOut");
  if (!PrevLayout || !PreviewPage) {
    if (!PrevLayout) wyq::Assert::Warn("layout", kUnitClntprt, __LINE__, 0, "");
    if (!PreviewPage) wyq::Assert::Warn("Page", kUnitClntprt, __LINE__, 0, "");
    return;
  }
  PrevLayout->PositionneFenetre(PreviewPage, 0, 0, 0, 0);
  OWL::TSize extent;
  GetExtentScreenPrndc(extent);
  const int32_t px = extent.cx, py = extent.cy;
  OWL::TScroller* scroller = PrevLayout->GetScroller();
  scroller->SetRange(0, 0);
  const OWL::TRect area = PrevLayout->GetClientRect();
  const int32_t cw = area.right - area.left, ch = area.bottom - area.top;
  if (px <= 0 || py <= 0) return;
  int32_t w, h;
  if (bZoome) {
    w = OWL::MulDiv(cw, Zoom, 100);
    h = OWL::MulDiv(w, py, px);
  } else if (px > py) {
    w = cw - kFitMargin;
    h = OWL::MulDiv(w, py, px);
  } else {
    h = ch - kFitMargin;
    w = OWL::MulDiv(h, px, py);
  }
  const int32_t xo = std::max((cw - w) / 2, 0), yo = std::max((ch - h) / 2, 0);
  int32_t ox = std::max(w - cw, 0), oy = std::max(h - ch, 0);
  const int32_t x = xo - kScrollUnit * scroller->XPos, y = yo - kScrollUnit * scroller->YPos;
  if (!bZoome) {
    PrevLayout->PositionneFenetre(PreviewPage, x, y, w, h);
    scroller->SetRange(ox / kScrollUnit, oy / kScrollUnit);
    return;
  }
  // The scroll bars the overflow brings take room of their own.
  if (ox > 0) ox += OWL::GetSystemMetrics(SM_CXVSCROLL);
  if (oy > 0) oy += OWL::GetSystemMetrics(SM_CYHSCROLL);
  const int32_t ry = (oy + kScrollUnit - 1) / kScrollUnit, rx = ox / kScrollUnit;
  PrevLayout->PositionneFenetre(PreviewPage, x, y, w, h);
  scroller->SetRange(rx, ry);
  const int32_t dx = static_cast<int32_t>(ox * PreviewPage->_fraction_x * kHorizontalScrollFactor);
  const int32_t dy = static_cast<int32_t>(ry * PreviewPage->_fraction_y);
  scroller->ScrollBy(dx, dy);
}

intptr_t TClientPrint::HandleZoomFromCombo(intptr_t zoom) {
  wyq::Trace trace("TClientPrint::HandleZoomFromCombo", "zoom", static_cast<int64_t>(zoom));
  if (ListBox && ListBox->IsWindowVisible()) return trace.result(0);
  Zoom = static_cast<int32_t>(zoom);
  ZoomInOrOut();
  return trace.result(0);
}

void TClientPrint::PPR_PrecedentEnable(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::PPR_PrecedentEnable", "ce", ce);
  ce.Enable(ListBox && ListBox->GetSelIndex() > 0);
}

void TClientPrint::PPR_SuivanteEnable(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::PPR_SuivanteEnable", "ce", ce);
  TElementPrn* element = ListBox ? ListBox->ElementAt(ListBox->GetSelIndex()) : nullptr;
  ce.Enable(element && element != (GetRoot() ? GetRoot()->LastVisibleChild() : nullptr));
}
