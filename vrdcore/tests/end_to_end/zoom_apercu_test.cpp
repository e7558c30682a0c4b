// The zoom of the preview as a host drives it: the zoom combo of the tool
// bar, the tick mark of the zoom command and a click on the page, through
// the facade and the public scripts of the windows only. What they change is
// read in the preview: the combo's lines and text, the zoom, the view, and
// the part of the page in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hote.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class ZoomApercuTest : public HoteTest {};

const std::vector<std::string> kLignesZoom{"200 %", "150 %", "100 %", " 75 %", " 50 %", " 10 %"};

// When the preview opens, the combo shows "100 %" selected among its six
// lines, and stays disabled in the normal view.
TEST_F(ZoomApercuTest, TheComboOpensAtAHundredPercentAmongItsSixLines) {
  std::vector<std::string> lignes;
  int32_t ligne = -1, zoom = 0;
  std::string texte;
  bool actif = true, zoome = true;
  Apercu([&](dialogs::Preview& preview) {
    lignes = preview.ZoomLines();
    ligne = preview.ZoomLine();
    texte = preview.ZoomText();
    actif = preview.ZoomComboEnabled();
    zoom = preview.ZoomPercent();
    zoome = preview.Zoomed();
  });
  EXPECT_EQ(lignes, kLignesZoom);
  EXPECT_EQ(ligne, 2);
  EXPECT_EQ(texte, "100 %");
  EXPECT_FALSE(actif);
  EXPECT_EQ(zoom, 100);
  EXPECT_FALSE(zoome);
}

// A line picked from the combo in the zoomed view enlarges the page by its
// percentage; in the normal view the combo takes no pick, and the zoomed
// view then opens at a hundred percent.
TEST_F(ZoomApercuTest, ALinePickedZoomsInTheZoomedViewOnly) {
  struct Choix {
    bool zoome;  // picked in the zoomed view
    int32_t ligne;
    int32_t selection, zoom;  // the combo's line and the zoom afterwards
    const char* texte;
  } choix[] = {
      {true, 4, 4, 50, " 50 %"},  {true, 0, 0, 200, "200 %"},  {true, 5, 5, 10, " 10 %"},
      {true, 1, 1, 150, "150 %"}, {true, 6, 2, 100, "100 %"},  {false, 4, 2, 100, "100 %"},
  };
  for (const Choix& c : choix) {
    SCOPED_TRACE(c.ligne);
    SCOPED_TRACE(c.zoome);
    int32_t selection = -1, zoom = 0;
    std::string texte;
    dialogs::DrawnPage page;
    Apercu([&](dialogs::Preview& preview) {
      if (c.zoome) preview.Command(dialogs::Preview::Zoom);
      preview.PickZoom(c.ligne);
      selection = preview.ZoomLine();
      texte = preview.ZoomText();
      zoom = preview.ZoomPercent();
      if (!c.zoome) preview.Command(dialogs::Preview::Zoom);
      page = preview.PaintPage();
    });
    EXPECT_EQ(selection, c.selection);
    EXPECT_EQ(texte, c.texte);
    EXPECT_EQ(zoom, c.zoom);
    // The zoomed page is that percentage of the page area's width.
    ASSERT_GT(page.area_width, 100);
    EXPECT_EQ(page.window_width, (page.area_width * c.zoom + 50) / 100);
  }
}

// A zoom typed in the combo and Enter pressed (the combo's own key for its
// command) zooms the page in the zoomed view, the text bounded and shown as
// the combo shows a zoom; in the normal view the combo takes nothing typed.
TEST_F(ZoomApercuTest, AZoomTypedThenEnterZoomsInTheZoomedViewOnly) {
  struct Frappe {
    bool zoome;
    const char* tape;
    int32_t zoom;
    const char* texte;
  } frappes[] = {
      {true, "250", 250, "250 %"}, {true, " 40 %", 40, " 40 %"}, {true, "7", 100, "100 %"},
      {true, "abc", 100, "100 %"}, {false, "250", 100, "100 %"},
  };
  for (const Frappe& f : frappes) {
    SCOPED_TRACE(f.tape);
    SCOPED_TRACE(f.zoome);
    int32_t zoom = 0;
    std::string texte;
    dialogs::DrawnPage page;
    Apercu([&](dialogs::Preview& preview) {
      if (f.zoome) preview.Command(dialogs::Preview::Zoom);
      preview.TypeZoom(f.tape);
      zoom = preview.ZoomPercent();
      texte = preview.ZoomText();
      if (!f.zoome) preview.Command(dialogs::Preview::Zoom);
      page = preview.PaintPage();
    });
    EXPECT_EQ(zoom, f.zoom);
    EXPECT_EQ(texte, f.texte);
    ASSERT_GT(page.area_width, 100);
    EXPECT_EQ(page.window_width, (page.area_width * f.zoom + 50) / 100);
  }
}

// The zoom command's menu entry is checked while the view is zoomed, however
// the view changed; no other entry is.
TEST_F(ZoomApercuTest, TheZoomEntryIsCheckedWhileTheViewIsZoomed) {
  enum Geste { Ouverture, Commande, Clic, ClicAuPoint, ClicHorsPage };
  struct Pas {
    Geste geste;
    bool zoome;
  } pas[] = {{Ouverture, false}, {Commande, true},     {Commande, false},     {Clic, true},
             {ClicAuPoint, false}, {ClicAuPoint, true}, {ClicHorsPage, true}, {Clic, false}};
  std::vector<bool> coche, zoome, imprimer;
  Apercu([&](dialogs::Preview& preview) {
    for (const Pas& p : pas) {
      const dialogs::DrawnPage page = preview.PaintPage();
      switch (p.geste) {
        case Ouverture: break;
        case Commande: preview.Command(dialogs::Preview::Zoom); break;
        case Clic: preview.ClickPage(); break;
        case ClicAuPoint: preview.ClickPage(page.window_width / 3, page.window_height / 3); break;
        case ClicHorsPage: preview.ClickPage(page.window_width, 0); break;
      }
      coche.push_back(preview.IsChecked(dialogs::Preview::Zoom));
      zoome.push_back(preview.Zoomed());
      imprimer.push_back(preview.IsChecked(dialogs::Preview::Print));
    }
  });
  ASSERT_EQ(coche.size(), std::size(pas));
  for (size_t i = 0; i < std::size(pas); ++i) {
    EXPECT_EQ(zoome[i], pas[i].zoome) << i;
    EXPECT_EQ(coche[i], pas[i].zoome) << i;
    EXPECT_FALSE(imprimer[i]) << i;
  }
}

// A click on the page in the normal view zooms on the place clicked: the
// zoomed page is scrolled so that this place is in view, and a click at the
// top-left corner leaves it unscrolled.
TEST_F(ZoomApercuTest, AClickZoomsOnThePlaceClicked) {
  struct Clic {
    const char* nom;
    int32_t zoom;
    double fx, fy;  // where on the part of the page in view, as fractions of its width and height
  } clics[] = {
      {"haut gauche", 200, 0, 0}, {"milieu", 200, 0.5, 0.5}, {"bas droite", 200, 1, 1},
      {"bas droite", 100, 1, 1},  {"haut droite", 200, 1, 0},
  };
  for (const Clic& c : clics) {
    SCOPED_TRACE(c.nom);
    SCOPED_TRACE(c.zoom);
    dialogs::DrawnPage zoomee;
    double fx = -1, fy = -1;  // the place clicked, as fractions of the page window
    bool zoome = false;
    Apercu([&](dialogs::Preview& preview) {
      // The zoom is chosen in the zoomed view and kept back in the normal one.
      preview.Command(dialogs::Preview::Zoom);
      preview.PickZoom(c.zoom == 200 ? 0 : 2);
      preview.Command(dialogs::Preview::Zoom);
      const dialogs::DrawnPage normale = preview.PaintPage();
      const int32_t vue_x = std::min(normale.window_width, normale.area_width - normale.page_left);
      const int32_t vue_y = std::min(normale.window_height, normale.area_height - normale.page_top);
      const auto x = static_cast<int32_t>(c.fx * (vue_x - 1)), y = static_cast<int32_t>(c.fy * (vue_y - 1));
      fx = static_cast<double>(x) / normale.window_width;
      fy = static_cast<double>(y) / normale.window_height;
      preview.ClickPage(x, y);
      zoome = preview.Zoomed();
      zoomee = preview.PaintPage();
    });
    ASSERT_TRUE(zoome);
    ASSERT_EQ(zoomee.window_width, (zoomee.area_width * c.zoom + 50) / 100);
    // The place clicked, on the zoomed page, lies in the page area.
    const double x = zoomee.page_left + fx * zoomee.window_width;
    const double y = zoomee.page_top + fy * zoomee.window_height;
    EXPECT_GE(x, 0);
    EXPECT_LE(x, zoomee.area_width);
    EXPECT_GE(y, 0);
    EXPECT_LE(y, zoomee.area_height);
    // Not scrolled at all from the top-left corner; from the far edges of
    // the part in view, past the middle of the page's overflow.
    if (c.fx == 0) {
      EXPECT_EQ(zoomee.page_left, 0);
    } else if (c.fx == 1 && zoomee.window_width > zoomee.area_width) {
      EXPECT_LT(zoomee.page_left, -(zoomee.window_width - zoomee.area_width) / 2);
    }
    if (c.fy == 0) {
      EXPECT_EQ(zoomee.page_top, 0);
    } else if (c.fy == 1) {
      EXPECT_LT(zoomee.page_top, -(zoomee.window_height - zoomee.area_height) / 2);
    }
  }
}

}  // namespace
}  // namespace vrd::test
