/*
 * Paints one report page in a child window, scaled from the printer's page. Paint wraps the
 * window's device context and the printer's in a preview context, lends it to the print-out for
 * the duration and has TMDIPrintOut::AffichePage draw the page. The printer and its context come
 * from the PreviewPrinter base and live as long as the window object. A click stores its place as
 * fractions of the window and sends CM_ZOOM, whose handler can read them only during that call.
 */
#include "dialogs_OWL/Prviewcl.h"

#include <string>

#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/check.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/trace_values.h"
#include "vrdpagefmt/page_dims.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/assert.h"
#include "wyq/log.h"
#include "wyq/trace.h"

namespace {

constexpr const char* kUnitPrviewcl = "src/dialogs_OWL/Prviewcl";

std::string RectText(const OWL::TRect& r) {
  return "( " + std::to_string(r.left) + ", " + std::to_string(r.top) + " => " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + " )";
}

void Info(const std::string& text) { WYQ_LOG(vrd::logger(), log4cxx::Level::getInfo(), text); }

}  // namespace

// dc is taken from printer, which works because printer is declared first and so initialised
// first.
vrdscreens::PreviewPrinter::PreviewPrinter()
    : printer(VrdPrinter::GetInstance(nullptr).shared_printer()), dc(printer->shared_print_dc()) {}

// PreviewPrinter must stay the first base: TPreviewPage is built from its dc and printer, and
// destroyed before them.
TBigPreviewPage::TBigPreviewPage(OWL::TWindow* parent, OWL::TPrintout& printout, TPagePrn* pageprn)
    : vrdscreens::PreviewPrinter(), OWL::TPreviewPage(parent, printout, *dc, printer->get_extent(), 1), PagePrn(pageprn) {
  wyq::Trace trace("TBigPreviewPage::TBigPreviewPage", "parent", parent, "pageprn", pageprn);
  Attr.Style |= WS_CHILD | WS_CLIPSIBLINGS;
  Attr.ExStyle &= ~uint32_t{WS_EX_NOPARENTNOTIFY};
}

TBigPreviewPage::~TBigPreviewPage() {
  wyq::Trace trace("TBigPreviewPage::~TBigPreviewPage");
  Destroy();
}

void TBigPreviewPage::SetupWindow() {
  wyq::Trace trace("TBigPreviewPage::SetupWindow");
  OWL::TPreviewPage::SetupWindow();
  SetCursor(&vrdscreens::Module(), vrdscreens::kPreviewCursor);
}

void TBigPreviewPage::Paint(HDC dc, bool erase, OWL::TRect& rect) {
  wyq::Trace trace("TBigPreviewPage::Paint", "dc", dc, "erase", erase, "rect", rect);
  _paintPreviewPage(dc, rect);
}

void TBigPreviewPage::_paintPreviewPage(HDC dc, const OWL::TRect& clip) {
  wyq::Trace trace("TBigPreviewPage::_paintPreviewPage", "dc", dc, "clip", clip);
  Info("TBigPreviewPage::_paintPreviewPage : clip =" + RectText(clip));
  if (!PagePrn) {
    wyq::Assert::Warn("PagePrn", kUnitPrviewcl, __LINE__, 0, "");
    return;
  }
  const OWL::TRect client = GetClientRect();
  OWL::TPrintPreviewDC preview(dc, PrnDC, client, clip);
  // The print-out keeps the preview context only while it paints.
  struct ParamsGuard {
    OWL::TPrintout* printout;
    // The guard is declared after preview, so it runs first on leaving, by return or by exception:
    // the print-out drops the pointer before the context is destroyed.
    ~ParamsGuard() { printout->SetPrintParams(nullptr, printout->PageSize); }
  } guard{Printout};
  Printout->SetPrintParams(&preview, OWL::TSize{client.Width(), client.Height()});
  Info("TBigPreviewPage::_paintPreviewPage : GetClientRect() =" + RectText(client));
  Printout->BeginDocument(PageNum, PageNum, 3);
  auto* printout = dynamic_cast<TMDIPrintOut*>(Printout);
  VRDS_CHECK_FATAL(printout, kUnitPrviewcl);
  // The orientation of the printer the page paints with.
  const bool landscape = printer->get_orientation() == LANDSCAPE;
  // client.right and client.bottom serve as width and height, as a client rectangle starts at 0,
  // 0.
  const VRD::Rect area = PageDims::GetInstance().get_min_draw_area(landscape, client.right, client.bottom);
  printout->AffichePage(PagePrn, preview.GetHDC(), area, true);
  Printout->EndDocument();
}

intptr_t TBigPreviewPage::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  // This class's table first; the other messages go to the base's.
  switch (msg) {
    case WM_LBUTTONUP: EvLButtonUp(static_cast<uint32_t>(wparam), OWL::PointFromLParam(lparam)); return 0;
    case WM_SIZE: EvSize(static_cast<uint32_t>(wparam), OWL::SizeFromLParam(lparam)); return 0;
    default: return OWL::TPreviewPage::WindowProc(msg, wparam, lparam);
  }
}

void TBigPreviewPage::EvLButtonUp(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TBigPreviewPage::EvLButtonUp", "modKeys", modKeys, "point", point);
  _click = ScreenToClient(OWL::GetCursorPos());
  const OWL::TRect client = GetClientRect();
  // A window without width or height has no place to zoom on: fraction 0.
  _fraction_x = client.Width() > 0 ? static_cast<double>(_click.x) / client.Width() : 0.0;
  _fraction_y = client.Height() > 0 ? static_cast<double>(_click.y) / client.Height() : 0.0;
  OWL::TWindow* parent = GetParentO();
  if (parent && parent->GetParentO()) {
    // SendMessage returns after the handler has run, so the zoom code sees the fractions before
    // they go back to 0. A click at x = 200 in a window 800 wide gives 0.25.
    OWL::SendMessage(parent->GetParentO(), WM_COMMAND, vrdscreens::CM_ZOOM, 0);
  }
  _fraction_x = 0;
  _fraction_y = 0;
}

void TBigPreviewPage::EvSize(uint32_t sizeType, const OWL::TSize& size) {
  wyq::Trace trace("TBigPreviewPage::EvSize", "sizeType", sizeType, "size", size);
  // The page is scaled to the window, so a new size makes the whole drawing stale, not just the
  // uncovered strip.
  Invalidate(true);
  OWL::TPreviewPage::EvSize(sizeType, size);
}
