// A user's keys and slow clicks in the report windows, as a host drives them:
// only the facade and the public scripts of the windows, no slot set. What
// the keys change is read in what comes out: the pages printed, the part of
// the page shown, the host's windows behind the preview, the titles saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hote.h"
#include "owl/gadgets.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class TouchesTest : public HoteTest {};

// The space bar on the selected line of a list, pressed once or twice.
struct Espace {
  const char* fenetre;  // "apercu", "impression" or "preferences"
  int appuis;
  bool coche;  // "Actif immobilier" ticked afterwards
};

void PrintTo(const Espace& e, std::ostream* os) { *os << e.fenetre << "_x" << e.appuis; }

class EspaceTest : public HoteTest, public ::testing::WithParamInterface<Espace> {
 protected:
  // Space pressed on the line of "Actif immobilier"; answers the line's
  // check state afterwards.
  int32_t EspaceSurActif(dialogs::DocumentList& list) {
    const int32_t actif = Ligne(list, "Actif immobilier");
    EXPECT_GE(actif, 0);
    list.Select(actif);
    for (int i = 0; i < GetParam().appuis; ++i) list.Key(dialogs::kKeySpace);
    return list.CheckState(actif);
  }
};

// The space bar ticks or unticks the selected line of the preview's list,
// of the print dialog's and of the printed-file preferences': the preview
// and the print dialog print without the document or with it again, the
// preferences keep its state for the next time they open.
TEST_P(EspaceTest, SpaceTicksOrUnticksTheSelectedLine) {
  const Espace& c = GetParam();
  const std::vector<std::string> imprimes =
      c.coche ? std::vector<std::string>{"Document 1", "Document 2", "Document 2", "Document 3"}
              : std::vector<std::string>{"Document 2", "Document 2", "Document 3"};
  int32_t etat = -1;
  TravailleListe(c.fenetre, [&](dialogs::DocumentList& list) { etat = EspaceSurActif(list); });
  EXPECT_EQ(etat, c.coche ? 1 : 0);
  if (std::string(c.fenetre) == "preferences") {
    int32_t garde = -1;
    Preferences(nullptr, [&](dialogs::PreferencesDialog& d) {
      garde = d.List().CheckState(Ligne(d.List(), "Actif immobilier"));
      d.Press(dialogs::PreferencesDialog::Cancel);
    });
    EXPECT_EQ(garde, c.coche ? 1 : 0);
  } else {
    ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    EXPECT_EQ(DocumentsImprimes(), imprimes);
  }
}

INSTANTIATE_TEST_SUITE_P(Listes, EspaceTest,
                         ::testing::Values(Espace{"apercu", 1, false}, Espace{"apercu", 2, true},
                                           Espace{"impression", 1, false}, Espace{"impression", 2, true},
                                           Espace{"preferences", 1, false}, Espace{"preferences", 2, true}));

// The keys of the preview's document list move its selection, and the
// preview shows the page of the line selected.
TEST_F(TouchesTest, ListKeysMoveTheSelectionAndThePageShown) {
  const std::vector<std::string> kLignes{"Patrimoine", "Actif immobilier", "Page 1", "Projection",
                                         "Page 1",     "Page 2",           "Synthèse", "Page 1"};
  struct Pas {
    uint32_t touche;
    int32_t ligne;
    const char* document;
    const char* page;
  } pas[] = {
      {dialogs::kKeyDown, 1, "Document 1", "Page 1"},     {dialogs::kKeyDown, 2, "Document 1", "Page 1"},
      {dialogs::kKeyDown, 3, "Document 2", "Page 1"},     {dialogs::kKeyDown, 4, "Document 2", "Page 1"},
      {dialogs::kKeyDown, 5, "Document 2", "Page 2"},     {dialogs::kKeyUp, 4, "Document 2", "Page 1"},
      {dialogs::kKeyEnd, 7, "Document 3", "Page 1"},      {dialogs::kKeyHome, 0, "Document 1", "Page 1"},
      {dialogs::kKeyUp, 0, "Document 1", "Page 1"},       {dialogs::kKeyPageDown, 7, "Document 3", "Page 1"},
      {dialogs::kKeyPageUp, 0, "Document 1", "Page 1"},
  };
  std::vector<std::string> lignes;
  int32_t debut = -1;
  std::vector<int32_t> selections;
  std::vector<std::string> documents, pages;
  Apercu([&](dialogs::Preview& preview) {
    auto document = [&] {
      for (const dialogs::DrawnPage::Text& t : preview.PaintPage().texts)
        if (t.text.rfind("Document ", 0) == 0) return t.text;
      return std::string();
    };
    debut = preview.List().Selected();
    for (const Pas& p : pas) {
      preview.Key(p.touche, false);
      selections.push_back(preview.List().Selected());
      documents.push_back(document());
      pages.push_back(preview.ShownPage());
    }
    lignes = preview.List().Lines();
  });
  EXPECT_EQ(lignes, kLignes);
  EXPECT_EQ(debut, 0);
  ASSERT_EQ(selections.size(), std::size(pas));
  for (size_t i = 0; i < std::size(pas); ++i) {
    EXPECT_EQ(selections[i], pas[i].ligne) << i;
    EXPECT_EQ(documents[i], pas[i].document) << i;
    EXPECT_EQ(pages[i], pas[i].page) << i;
  }
}

// In the zoomed view the keys scroll the page: a line (20 pixels) with the
// arrows, a page of the area with Page Up and Page Down, and with Ctrl held
// Left and Right; Home and End go to the page's top and bottom.
TEST_F(TouchesTest, KeysScrollTheZoomedPage) {
  struct Pas {
    uint32_t touche;
    bool ctrl;
    int32_t lignes_x, lignes_y;  // 20-pixel steps the page moves left and up
    bool pages_x, pages_y;       // ... or an area's width or height in steps
  } pas[] = {
      {dialogs::kKeyDown, false, 0, 1, false, false},    {dialogs::kKeyDown, false, 0, 1, false, false},
      {dialogs::kKeyUp, false, 0, -1, false, false},     {dialogs::kKeyRight, false, 1, 0, false, false},
      {dialogs::kKeyLeft, false, -1, 0, false, false},   {dialogs::kKeyLeft, false, 0, 0, false, false},
      {dialogs::kKeyPageDown, false, 0, 1, false, true}, {dialogs::kKeyPageUp, false, 0, -1, false, true},
      {dialogs::kKeyRight, true, 1, 0, true, false},     {dialogs::kKeyLeft, true, -1, 0, true, false},
      {dialogs::kKeyDown, true, 0, 1, false, false},
  };
  std::vector<dialogs::DrawnPage> vues;
  dialogs::DrawnPage depart, fin, haut;
  Apercu([&](dialogs::Preview& preview) {
    preview.Command(dialogs::Preview::Zoom);
    preview.TypeZoom("200");
    depart = preview.PaintPage();
    for (const Pas& p : pas) {
      preview.Key(p.touche, p.ctrl);
      vues.push_back(preview.PaintPage());
    }
    preview.Key(dialogs::kKeyEnd, false);
    fin = preview.PaintPage();
    preview.Key(dialogs::kKeyHome, false);
    haut = preview.PaintPage();
  });
  ASSERT_EQ(vues.size(), std::size(pas));
  // Twice the area's width: the page overflows both ways.
  ASSERT_GT(depart.area_width, 100);
  EXPECT_EQ(depart.window_width, 2 * depart.area_width);
  EXPECT_EQ(depart.page_left, 0);
  EXPECT_EQ(depart.page_top, 0);
  dialogs::DrawnPage avant = depart;
  for (size_t i = 0; i < std::size(pas); ++i) {
    const Pas& p = pas[i];
    const int32_t dx = 20 * p.lignes_x * (p.pages_x ? depart.area_width / 20 : 1);
    const int32_t dy = 20 * p.lignes_y * (p.pages_y ? depart.area_height / 20 : 1);
    EXPECT_EQ(vues[i].page_left, avant.page_left - dx) << i;
    EXPECT_EQ(vues[i].page_top, avant.page_top - dy) << i;
    avant = vues[i];
  }
  // End shows the page's bottom (the last step may leave less than a line
  // and the horizontal bar's height below it); Home its top again.
  const int32_t bas = fin.page_top + fin.window_height;
  EXPECT_LE(bas, fin.area_height);
  EXPECT_GT(bas, fin.area_height - 40);
  EXPECT_EQ(haut.page_top, 0);
  EXPECT_EQ(haut.page_left, avant.page_left);
}

// Ctrl+Tab, Ctrl+F6 and Ctrl+F4 are the host's keys for its document
// windows: pressed in the preview, they neither switch nor close the study
// behind it, and the preview keeps them (the list still has the keys).
TEST_F(TouchesTest, CtrlTabF6AndF4StayInThePreview) {
  OWL::TMDIFrame hote(nullptr);
  OWL::TMDIClient documents(&hote);
  hote.SetClientWindow(&documents);
  OWL::TMDIChild etude(&documents), autre(&documents);
  hote.Create();
  documents.Create();
  etude.Create();
  autre.Create();
  // Without the preview the host's own windows follow these keys.
  documents.ActiveChild = &etude;
  OWL::SetKeyDown(VK_CONTROL, true);
  OWL::ProcessKeyMessage(&etude, {WM_KEYDOWN, VK_TAB, 0});
  OWL::SetKeyDown(VK_CONTROL, false);
  ASSERT_EQ(documents.ActiveChild, &autre);
  documents.ActiveChild = &etude;

  struct Cas {
    uint32_t touche;
    bool ctrl;
  } cas[] = {{dialogs::kKeyF4, true},  {dialogs::kKeyTab, true}, {dialogs::kKeyF6, true},
             {dialogs::kKeyF4, false}, {dialogs::kKeyTab, false}};
  std::vector<bool> ouvert, active, etat;
  dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
    const int32_t actif = Ligne(preview.List(), "Actif immobilier");
    preview.List().Select(actif);
    for (const Cas& c : cas) {
      preview.Key(c.touche, c.ctrl);
      ouvert.push_back(preview.IsEnabled(dialogs::Preview::Close) && etude.IsCreated());
      active.push_back(documents.ActiveChild == &etude);
      // The list still takes the keys: space unticks the line.
      preview.Key(dialogs::kKeySpace, false);
      etat.push_back(preview.List().CheckState(actif) == 0);
      preview.Key(dialogs::kKeySpace, false);
    }
    preview.Command(dialogs::Preview::Close);
  });
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(etude.GetHandle(), *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  ASSERT_EQ(ouvert.size(), std::size(cas));
  for (size_t i = 0; i < std::size(cas); ++i) {
    EXPECT_TRUE(ouvert[i]) << i;
    EXPECT_TRUE(active[i]) << i;
    EXPECT_TRUE(etat[i]) << i;
  }
  EXPECT_TRUE(etude.IsCreated());
}

// A second click on the selected line of the printed-file preferences, held
// still, opens its title for editing; the title typed is saved with the
// report and printed from then on.
TEST_F(TouchesTest, ASlowSecondClickRenamesTheLine) {
  struct Cas {
    int clics;
    bool edition;
  } cas[] = {{1, false}, {2, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.clics);
    bool edite = false;
    dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
      const int32_t synthese = Ligne(d.List(), "Synthèse");
      ASSERT_GE(synthese, 0);
      ASSERT_NE(d.List().Selected(), synthese);
      for (int i = 0; i < c.clics; ++i) d.SlowClick(synthese);
      EXPECT_EQ(d.List().Selected(), synthese);
      edite = d.Editing();
      if (edite) {
        d.TypeTitle("Synthèse Dupont");
        d.Press(dialogs::PreferencesDialog::Ok);  // the title is stored
        EXPECT_EQ(d.List().Lines().at(static_cast<size_t>(synthese)), "Synthèse Dupont");
      }
      d.Press(dialogs::PreferencesDialog::Ok);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.modification_rapport(nullptr, *edition));
    EXPECT_EQ(edite, c.edition);
  }
  // The next preview lists the new title, and the print carries it.
  std::vector<std::string> lignes;
  Apercu([&](dialogs::Preview& preview) { lignes = preview.List().Lines(); });
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Synthèse Dupont"), lignes.end());
  EXPECT_EQ(std::find(lignes.begin(), lignes.end(), "Synthèse"), lignes.end());
  Imprime();
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  bool titre = false;
  for (const OWL::PrintedPage& page : OWL::spooler::Jobs()[0].pages)
    for (const std::string& text : page.texts) titre = titre || text == "Synthèse Dupont";
  EXPECT_TRUE(titre);
}

}  // namespace
}  // namespace vrd::test
