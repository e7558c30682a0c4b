// The preview: a page window placed in the scrolling page area, painted
// through the preview device context, zooming on a click; the area's
// keyboard scrolling.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "print_fixture.h"
#include "suite/log_capture.h"
#include "vrdpagefmt/page_dims.h"

namespace vrdscreens::test {
namespace {

// The client window reads the click's fractions while it handles the zoom.
struct ZoomClient : TClientPrint {
  ZoomClient() : TClientPrint(nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1) {}
  TBigPreviewPage* page = nullptr;
  std::vector<std::pair<double, double>> zooms;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override {
    if (msg == WM_COMMAND && wparam == CM_ZOOM && page) zooms.emplace_back(page->_fraction_x, page->_fraction_y);
    return TClientPrint::WindowProc(msg, wparam, lparam);
  }
};

// Remembers the drawing area each page is given.
struct AreaPrintOut : TMDIPrintOut {
  using TMDIPrintOut::TMDIPrintOut;
  std::vector<VRD::Rect> areas;
  void AffichePage(TPagePrn* pageprn, HDC dc, const VRD::Rect& rect, bool preview) override {
    areas.push_back(rect);
    TMDIPrintOut::AffichePage(pageprn, dc, rect, preview);
  }
};

class Preview : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    client.Attr.W = 800;
    client.Attr.H = 700;
    area.Attr.X = 200;
    area.Attr.W = 600;
    area.Attr.H = 700;
    area.Create();
    printout.BeginPrinting();
  }
  std::unique_ptr<TElementPrn> tree = MakeTree({{"A", "a1"}, {"A", "a2"}});
  ZoomClient client;
  TWindowPrevLayout area{&client};
  AreaPrintOut printout{&client, tree.get(), &client};
};

TEST_F(Preview, ShowsAPageInTheAreaWithItsGeometry) {
  TBigPreviewPage page(&area, printout, printout.GetPage(1));
  EXPECT_EQ(page.Attr.Style & (WS_CHILD | WS_CLIPSIBLINGS), uint32_t{WS_CHILD | WS_CLIPSIBLINGS});
  // Not created yet: only where it will be created.
  area.PositionneFenetre(&page, 10, 20, 400, 600);
  EXPECT_EQ(page.GetWindowRect(), (OWL::TRect{10, 20, 410, 620}));
  EXPECT_EQ(page.LastPosFlags(), 0u);
  page.Create();
  EXPECT_EQ(page.CursorId(), 1130);
  area.PositionneFenetre(&page, 10, 20, 400, 600);
  EXPECT_EQ(page.LastPosFlags(), uint32_t{SWP_NOZORDER | SWP_NOACTIVATE});
  area.PositionneFenetre(nullptr, 1, 2, 3, 4);  // ignored

  suite::test::LogCapture cap;
  OWL::TRecordingDC dc;
  OWL::TRect clip{0, 0, 400, 300};
  page.Paint(&dc, true, clip);
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "INFO", "TBigPreviewPage::_paintPreviewPage : clip =( 0, 0 => 400, 300 )"));
  EXPECT_TRUE(
      cap.Contains("tessaly.vrd", "INFO", "TBigPreviewPage::_paintPreviewPage : GetClientRect() =( 0, 0 => 400, 600 )"));
  // The paper scaled onto the window: the page inside the printer's minimum
  // margins (50 of 2480 x 3508 pixels), its name drawn inside the page's
  // margins there.
  ASSERT_EQ(printout.areas.size(), 1u);
  EXPECT_EQ(printout.areas[0], (VRD::Rect{8, 9, 392, 591}));
  ASSERT_FALSE(dc.ops.empty());
  const VRD::Rect zone = PageDims::GetInstance().get_margin_area(false, printout.areas[0]);
  EXPECT_EQ(dc.ops[0].text, "a2");
  EXPECT_EQ(dc.ops[0].rect.left, zone.left);
  EXPECT_EQ(dc.ops[0].rect.top, zone.top);
  EXPECT_EQ(printout.DC, nullptr);  // the preview context does not outlive the paint

  // Landscape: the paper turned, the drawing area the landscape one.
  VrdPrinter::GetInstance(nullptr).set_orientation(LANDSCAPE);
  page.Paint(&dc, true, clip);
  EXPECT_EQ(printout.areas.back(), (VRD::Rect{6, 12, 394, 588}));

  // Resizing repaints the whole page.
  const int32_t before = page.Invalidations();
  page.WindowProc(WM_SIZE, 0, (600 << 16) | 400);
  EXPECT_EQ(page.Invalidations(), before + 1);
  EXPECT_EQ(page.SizeEvents, 1);
}

TEST_F(Preview, APagesPictureIsPaintedOnTheWindowBelowItsText) {
  OWL::TBitmap chart(40, 30, 0x00336699);
  TPagePrn* pageprn = printout.GetPage(0);
  PageContent content;
  content.lignes.push_back({"Graphique", ""});
  content.images.push_back({chart.Handle(), 3});
  content.images.push_back({0x77, 3});  // not a picture: nothing drawn
  pageprn->SetContent(content);
  TBigPreviewPage page(&area, printout, pageprn);
  area.PositionneFenetre(&page, 0, 0, 400, 600);
  page.Create();
  OWL::TRecordingDC dc;
  OWL::TRect clip{0, 0, 400, 600};
  page.Paint(&dc, true, clip);
  std::vector<OWL::DrawOp> pictures, texts;
  for (const OWL::DrawOp& op : dc.ops) (op.op == "StretchBlt" ? pictures : texts).push_back(op);
  ASSERT_EQ(pictures.size(), 1u);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "Graphique");
  EXPECT_EQ(pictures[0].picture, (OWL::TSize{40, 30}));
  EXPECT_EQ(pictures[0].rect.left, texts[0].rect.left);
  EXPECT_GT(pictures[0].rect.top, texts[0].rect.top);
  // As wide as the page's text area on the window, in the picture's proportions.
  EXPECT_GT(pictures[0].rect.Width(), 300);
  EXPECT_NEAR(pictures[0].rect.Height() * 40.0 / pictures[0].rect.Width(), 30.0, 1.0);
}

TEST_F(Preview, AClickZoomsTheClientWindowOnTheClickedPlace) {
  TBigPreviewPage page(&area, printout, printout.GetPage(0));
  client.page = &page;
  area.PositionneFenetre(&page, 10, 20, 400, 600);
  page.Create();
  OWL::SetCursorPos({200 + 10 + 200, 20 + 300});  // the middle of the page
  page.WindowProc(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(client.zooms, (std::vector<std::pair<double, double>>{{0.5, 0.5}}));
  EXPECT_EQ(page._fraction_x, 0);
  EXPECT_EQ(page._fraction_y, 0);
  EXPECT_EQ(page._click.x, 200);

  // A page window whose parent has no parent sends nothing.
  TWindowPrevLayout lonely(nullptr);
  TBigPreviewPage orphan(&lonely, printout, printout.GetPage(0));
  orphan.WindowProc(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(client.zooms.size(), 1u);
}

TEST_F(Preview, APageWindowWithoutPageOrWithAnotherPrintOutDrawsNothing) {
  TBigPreviewPage empty(&area, printout, nullptr);
  OWL::TRecordingDC dc;
  OWL::TRect clip{0, 0, 10, 10};
  empty.Paint(&dc, true, clip);
  EXPECT_TRUE(dc.ops.empty());
  ASSERT_FALSE(wyq::Assert::Reports().empty());
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "PagePrn");
  EXPECT_EQ(wyq::Assert::Reports().back().severity, "warn");

  OWL::TPrintout other("autre");
  TBigPreviewPage stray(&area, other, printout.GetPage(0));
  EXPECT_THROW(stray.Paint(&dc, true, clip), std::logic_error);
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "printout");
  EXPECT_EQ(other.DC, nullptr);
}

TEST_F(Preview, TheAreaScrollsWithTheKeyboardAndTakesTheFocus) {
  OWL::TScroller& s = *area.GetScroller();
  EXPECT_EQ(s.XUnit, 20);
  EXPECT_EQ(s.YRange, 24);
  EXPECT_GE(s.SBarRangeSets, 1);
  EXPECT_FALSE(area.HorizontalBarShown());
  EXPECT_FALSE(area.VerticalBarShown());
  EXPECT_EQ(area.WindowProc(WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, intptr_t{DLGC_WANTARROWS});
  area.WindowProc(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(OWL::GetFocus(), area.GetHandle());

  // Pages are 600 / 20 = 30 units wide and 700 / 20 = 35 high.
  struct Case {
    uint32_t key;
    bool ctrl;
    int32_t x, y;  // position afterwards, from (5, 5)
  };
  const std::vector<Case> cases{
      {VK_RIGHT, false, 6, 5}, {VK_RIGHT, true, 32, 5}, {VK_LEFT, false, 4, 5}, {VK_LEFT, true, 0, 5},
      {VK_DOWN, false, 5, 6},  {VK_UP, false, 5, 4},    {VK_NEXT, false, 5, 24}, {VK_PRIOR, false, 5, 0},
      {VK_HOME, false, 5, 0},  {VK_END, false, 5, 24},  {'A', false, 5, 5},
  };
  for (const Case& c : cases) {
    s.XPos = s.YPos = 5;
    OWL::SetKeyDown(VK_CONTROL, c.ctrl);
    area.WindowProc(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(s.XPos, c.x) << c.key << (c.ctrl ? " ctrl" : "");
    EXPECT_EQ(s.YPos, c.y) << c.key;
  }
  OWL::SetKeyDown(VK_CONTROL, false);
}

}  // namespace
}  // namespace vrdscreens::test
