// The preview's page window: one report page painted through a preview
// device context that maps the printer's page onto the window; a left click
// asks the client window to zoom at the clicked place.
#pragma once

#include <cstdint>
#include <memory>

#include "owl/preview.h"
#include "vrdengine/element_prn.h"

class TPrinterWqr;

namespace vrdscreens {
constexpr int32_t kPreviewCursor = 1130;
constexpr int32_t CM_ZOOM = 8004;

// What a preview page paints with, held while the page lives: the session's
// printer and its device context as they were when the page was made. A
// session closed meanwhile (its printer let go) or a printer reset (its
// device context replaced) does not take them from under the page.
struct PreviewPrinter {
  PreviewPrinter();
  std::shared_ptr<TPrinterWqr> printer;
  std::shared_ptr<OWL::TPrintDC> dc;
};
}  // namespace vrdscreens

class TBigPreviewPage : private vrdscreens::PreviewPrinter, public OWL::TPreviewPage {
 public:
  TBigPreviewPage(OWL::TWindow* parent, OWL::TPrintout& printout, TPagePrn* pageprn);
  ~TBigPreviewPage() override;

  void SetupWindow() override;
  void Paint(HDC dc, bool erase, OWL::TRect& rect) override;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // A click: the client window zooms at the clicked place (read from the
  // cursor's position on the screen).
  void EvLButtonUp(uint32_t modKeys, const OWL::TPoint& point);
  void EvSize(uint32_t sizeType, const OWL::TSize& size) override;

  OWL::TPoint _click;
  double _fraction_x = 0;
  double _fraction_y = 0;
  bool _zoom = false;
  TPagePrn* PagePrn;

 private:
  void _paintPreviewPage(HDC dc, const OWL::TRect& clip);
};
