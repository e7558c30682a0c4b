// Centring a window on the screen (opening a written document is tried end to
// end, through the report component's runs).
#include <gtest/gtest.h>

#include "dialogs_OWL/OuvreDocument.h"
#include "owl/gadgets.h"

namespace {

TEST(CentreFenetre, PutsTheWindowInTheMiddleKeepingItsSize) {
  struct Case {
    int32_t w, h, x, y;
  } cases[] = {{200, 100, 412, 334}, {201, 101, 411, 333}, {1100, 800, -38, -16}, {1025, 769, 0, 0}};
  for (const Case& c : cases) {
    OWL::TWindowEx window(nullptr);
    window.SetWindowPos(5, 7, c.w, c.h, 0);
    CentreFenetre(&window);
    EXPECT_EQ(window.GetWindowRect(), (OWL::TRect{c.x, c.y, c.x + c.w, c.y + c.h})) << c.w;
    EXPECT_EQ(window.LastPosFlags(), static_cast<uint32_t>(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER));
  }
  CentreFenetre(nullptr);
}

}  // namespace
