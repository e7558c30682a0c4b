// Centring a window on the screen (opening a written document is tried end to
// end, through the report component's runs).
#include <gtest/gtest.h>

#include "dialogs_OWL/OuvreDocument.h"
#include "owl/gadgets.h"

namespace {

// On the screen the system metrics give: the headless display's, then a
// larger one.
TEST(CentreFenetre, PutsTheWindowInTheMiddleKeepingItsSize) {
  struct Case {
    int32_t screen_w, screen_h, w, h, x, y;
  } cases[] = {{1024, 768, 200, 100, 412, 334}, {1024, 768, 201, 101, 411, 333},
               {1024, 768, 1100, 800, -38, -16}, {1024, 768, 1025, 769, 0, 0},
               {1920, 1080, 400, 200, 760, 440}};
  for (const Case& c : cases) {
    OWL::SetScreenSize(c.screen_w, c.screen_h);
    OWL::TWindowEx window(nullptr);
    window.SetWindowPos(5, 7, c.w, c.h, 0);
    CentreFenetre(&window);
    EXPECT_EQ(window.GetWindowRect(), (OWL::TRect{c.x, c.y, c.x + c.w, c.y + c.h})) << c.screen_w << ' ' << c.w;
    EXPECT_EQ(window.LastPosFlags(), static_cast<uint32_t>(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER));
  }
  OWL::SetScreenSize(OWL::kScreenWidth, OWL::kScreenHeight);
  CentreFenetre(nullptr);
}

}  // namespace
