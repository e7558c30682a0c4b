// The preview window's own gestures, as a host drives them through the facade
// and the public scripts of the windows: Ctrl+P, the tool bar docked at an
// edge or floated, and the window resized by its border. What they change is
// read in what comes out: the pages printed and the host's log, where the bar
// is in the next preview, the part of the page shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "hote.h"
#include "vrdengine/callbacks.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using Place = dialogs::ToolBarPlace;

class CadreApercuTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    Vrd::set_Callback([this](const std::string& ligne) { journal.push_back(ligne); });
    Vrd::set_Workflow([this](HWND, std::string& nom, TWyqMailer&, std::string&) {
      demandes.push_back(nom);
      return VALIDATION_OK;
    });
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    Vrd::set_etat(Vrd::etat_impression, true);
    HoteTest::TearDown();
  }

  // The host's log, and the outputs it was asked about.
  std::vector<std::string> journal, demandes;
};

auto Champs(const Place& p) { return std::make_tuple(p.location, p.left, p.top, p.enabled); }

// Ctrl+P prints the report once, as the menu's "Imprimer" does, wherever the
// keyboard focus is; like that entry it does nothing, not even ask the host,
// while nothing is ticked (the entry greyed) or while the host does not allow
// printing (no entry).
TEST_F(CadreApercuTest, CtrlPPrintsAsTheMenuEntryDoes) {
  struct Cas {
    const char* nom;
    bool permise, ctrl, zoome, decoche;
    bool imprime;
  } cas[] = {
      {"liste", true, true, false, false, true},
      {"vue zoomée", true, true, true, false, true},
      {"P sans Ctrl", true, false, false, false, false},
      {"impression non permise", false, true, false, false, false},
      // Last: the unticked documents stay so in the profile.
      {"rien de coché", true, true, false, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OWL::spooler::RestoreMachine();
    journal.clear();
    demandes.clear();
    ASSERT_TRUE(Vrd::set_etat(Vrd::etat_impression, c.permise));
    bool menu = false;
    Apercu([&](dialogs::Preview& preview) {
      const std::vector<int32_t> commandes = preview.MenuCommands();
      menu = std::find(commandes.begin(), commandes.end(), dialogs::Preview::Print) != commandes.end();
      if (c.decoche) preview.Command(dialogs::Preview::ClearSelection);
      if (c.zoome) preview.Command(dialogs::Preview::Zoom);
      preview.Key('P', c.ctrl);
    });
    EXPECT_EQ(menu, c.permise);
    EXPECT_EQ(OWL::spooler::Jobs().size(), c.imprime ? 1u : 0u);
    if (c.imprime) {
      EXPECT_EQ(DocumentsImprimes(),
                (std::vector<std::string>{"Document 1", "Document 2", "Document 2", "Document 3"}));
      EXPECT_EQ(journal, std::vector<std::string>{"print,Bilan patrimonial"});
      EXPECT_EQ(demandes, std::vector<std::string>{"Bilan patrimonial"});
    } else {
      EXPECT_TRUE(journal.empty());
      EXPECT_TRUE(demandes.empty());  // no print was started
    }
  }
}

// A scripted command is the menu's command a user gives: the commands the
// host does not allow (printing, printer set-up, RTF, PDF) are disabled and
// do nothing, as their menu entries are gone; allowed, they run.
TEST_F(CadreApercuTest, CommandsTheHostDoesNotAllowAreDisabledAndDoNothing) {
  struct Cas {
    const char* nom;
    Vrd::elt_bool etat;
    int32_t commande;
  } cas[] = {
      {"imprimer", Vrd::etat_impression, dialogs::Preview::Print},
      {"configuration de l'impression", Vrd::etat_impression, dialogs::Preview::PrinterSetup},
      {"RTF", Vrd::etat_export_rtf, dialogs::Preview::ExportRtf},
      {"PDF", Vrd::etat_export_pdf, dialogs::Preview::ExportPdf},
  };
  for (const Cas& c : cas) {
    for (const bool permise : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (permise ? " permis" : " non permis"));
      OWL::spooler::RestoreMachine();
      journal.clear();
      demandes.clear();
      ASSERT_TRUE(Vrd::set_etat(c.etat, permise));
      // The windows a command opens: the printer set-up and the save dialog
      // of the exports, both cancelled.
      int fenetres = 0;
      dialogs::SetPrinterSetupScript([&](dialogs::PrinterSetup&) { return ++fenetres, false; });
      dialogs::SetSaveScript([&](const dialogs::SaveRequest&) { return ++fenetres, std::string(); });
      bool actif = !permise;
      Apercu([&](dialogs::Preview& preview) {
        actif = preview.IsEnabled(c.commande);
        preview.Command(c.commande);
      });
      ASSERT_TRUE(Vrd::set_etat(c.etat, true));
      EXPECT_EQ(actif, permise);
      if (c.commande == dialogs::Preview::Print) {
        EXPECT_EQ(OWL::spooler::Jobs().size(), permise ? 1u : 0u);
        EXPECT_EQ(journal, permise ? std::vector<std::string>{"print,Bilan patrimonial"} : std::vector<std::string>{});
      } else {
        EXPECT_EQ(fenetres, permise ? 1 : 0);
        EXPECT_TRUE(OWL::spooler::Jobs().empty());
      }
      if (!permise) {
        EXPECT_TRUE(demandes.empty());  // no output was started
      }
    }
  }
}

// The tool bar stays where the user leaves it: docked at an edge or floated,
// it is there again in the next preview of the process, a floating bar with
// its corner where it was dropped. A bar dropped just inside an edge of the
// frame docks at that edge.
TEST_F(CadreApercuTest, TheToolBarComesBackWhereTheUserLeftIt) {
  struct Cas {
    const char* nom;
    int32_t bord;  // the edge it is docked at; Floating: dropped at (x, y)
    int32_t x, y;
    Place attendu;
  } cas[] = {
      {"à gauche", Place::Left, 0, 0, {Place::Left, 0, 0, true}},
      {"en bas", Place::Bottom, 0, 0, {Place::Bottom, 0, 0, true}},
      {"à droite", Place::Right, 0, 0, {Place::Right, 0, 0, true}},
      {"flottante", Place::Floating, 300, 200, {Place::Floating, 300, 200, true}},
      {"en haut", Place::Top, 0, 0, {Place::Top, 0, 0, true}},
      {"flottante hors du cadre", Place::Floating, 1100, 40, {Place::Floating, 1100, 40, true}},
      {"lâchée près du bord gauche", Place::Floating, 6, 300, {Place::Left, 0, 0, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Place pendant, suivant;
    Apercu([&](dialogs::Preview& preview) {
      if (c.bord == Place::Floating) {
        preview.FloatToolBar(c.x, c.y);
      } else {
        preview.DockToolBar(c.bord);
      }
      pendant = preview.ToolBar();
    });
    Apercu([&](dialogs::Preview& preview) { suivant = preview.ToolBar(); });
    EXPECT_EQ(Champs(pendant), Champs(c.attendu));
    EXPECT_EQ(Champs(suivant), Champs(c.attendu));
  }
}

// While the page set-up window is open a floating tool bar takes no input,
// and it does again once the window is closed; a docked bar is left alone.
TEST_F(CadreApercuTest, AFloatingToolBarTakesNoInputWhileThePageSetUpIsOpen) {
  for (const bool flottante : {true, false}) {
    SCOPED_TRACE(flottante ? "flottante" : "à gauche");
    Place avant, pendant, apres;
    bool ouverte = false;
    Apercu([&](dialogs::Preview& preview) {
      if (flottante) {
        preview.FloatToolBar(300, 200);
      } else {
        preview.DockToolBar(Place::Left);
      }
      avant = preview.ToolBar();
      dialogs::SetPageSetupScript([&](dialogs::PageSetup&) {
        ouverte = true;
        pendant = preview.ToolBar();
        return false;
      });
      preview.Command(dialogs::Preview::PageSetup);
      apres = preview.ToolBar();
    });
    EXPECT_TRUE(ouverte);
    EXPECT_EQ(avant.location, flottante ? Place::Floating : Place::Left);
    EXPECT_TRUE(avant.enabled);
    EXPECT_EQ(pendant.enabled, !flottante);
    EXPECT_EQ(Champs(apres), Champs(avant));
  }
}

// The preview resized by its border keeps to 640 by 480 inside its sizing
// borders; the page area follows the window and the page shown is fitted to
// it again: as high as the area less its margin in the normal layout, as wide
// as the area in the zoomed one (at 100 percent).
TEST_F(CadreApercuTest, AResizedPreviewFitsItsPageToItsNewSize) {
  struct Cas {
    const char* nom;
    bool zoome;
    int32_t largeur, hauteur;  // asked
    int32_t l, h;              // the frame's size then
  } cas[] = {
      {"plus petite", false, 800, 600, 800, 600}, {"trop petite", false, 500, 300, 648, 488},
      {"à la limite", false, 648, 488, 648, 488}, {"trop étroite", false, 300, 700, 648, 700},
      {"zoomée", true, 800, 600, 800, 600},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    int32_t l = 0, h = 0;
    dialogs::DrawnPage avant, apres;
    Apercu([&](dialogs::Preview& preview) {
      if (c.zoome) preview.Command(dialogs::Preview::Zoom);
      avant = preview.PaintPage();
      preview.Resize(c.largeur, c.hauteur);
      l = preview.Width();
      h = preview.Height();
      apres = preview.PaintPage();
    });
    EXPECT_EQ(l, c.l);
    EXPECT_EQ(h, c.h);
    ASSERT_GT(avant.area_height, 0);
    if (c.zoome) {
      EXPECT_EQ(apres.area_width, c.l);
      EXPECT_EQ(apres.area_height, c.h);
      EXPECT_EQ(apres.window_width, apres.area_width);
      EXPECT_EQ(apres.page_left, 0);
    } else {
      EXPECT_LT(apres.area_width, c.l / 2);
      EXPECT_EQ(apres.area_height, c.h - 4);
      EXPECT_EQ(apres.window_height, apres.area_height - 4);
      EXPECT_EQ(apres.page_top, 2);
    }
    EXPECT_LT(apres.window_width, avant.window_width);
    // The page keeps its proportions.
    EXPECT_NEAR(apres.window_height * 1.0 / apres.window_width, avant.window_height * 1.0 / avant.window_width, 0.01);
  }
}

}  // namespace
}  // namespace vrd::test
