// The printed-file preferences window as a host's user meets it, through the
// facade and the public scripts only: where it opens over the host's main
// window, the mouse capture while a title is edited, and how the title
// editor is drawn over its line.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hote.h"
#include "owl/controls.h"

namespace vrdscreens::dialogs {

void PrintTo(const Place& p, std::ostream* os) {
  *os << "{" << p.left << ", " << p.top << ", " << p.right << ", " << p.bottom << "}";
}
void PrintTo(PreferencesDialog::Capture c, std::ostream* os) {
  *os << (c == PreferencesDialog::Capture::Nothing       ? "Nothing"
          : c == PreferencesDialog::Capture::TitleEditor ? "TitleEditor"
                                                         : "Other");
}

}  // namespace vrdscreens::dialogs

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using Capture = dialogs::PreferencesDialog::Capture;

// The host's application of the class library with its main window placed
// on the screen (or no main window at all).
struct Application {
  explicit Application(const dialogs::Place& place, bool main = true) {
    fenetre.Attr.X = place.left;
    fenetre.Attr.Y = place.top;
    fenetre.Attr.W = place.right - place.left;
    fenetre.Attr.H = place.bottom - place.top;
    if (main) app.SetMainWindow(&fenetre);
    fenetre.Create();
  }
  HWND handle() const { return fenetre.GetHandle(); }
  OWL::TApplication app{"hôte"};
  OWL::TFrameWindow fenetre{nullptr, "Succession Dupont", &app};
};

using DialoguePreferencesTest = HoteTest;

// Template 2050 measures 496 x 432 pixels; it opens in the middle of the
// host's main window, half of the room left or of the overflow on each side
// (the halves rounded toward zero on the left and top sides).
TEST_F(DialoguePreferencesTest, TheDialogOpensCentredInTheHostsMainWindow) {
  struct Cas {
    const char* nom;
    dialogs::Place principale;
    bool hwnd;  // the host passes its main window, else no window (its application is the process's)
    dialogs::Place attendue;
  };
  const Cas cas[] = {
      {"plein écran", {0, 0, 1024, 768}, true, {264, 168, 760, 600}},
      {"décalée", {100, 50, 900, 650}, true, {252, 134, 748, 566}},
      {"dimensions impaires", {33, 20, 834, 621}, true, {185, 104, 681, 536}},
      {"écran de gauche", {-1280, 0, 0, 1024}, true, {-888, 296, -392, 728}},
      {"sans fenêtre donnée", {100, 50, 900, 650}, false, {252, 134, 748, 566}},
      {"plus petite que le dialogue", {200, 100, 500, 300}, true, {102, -16, 598, 416}},
      {"plus petite, dimensions impaires", {200, 100, 501, 301}, true, {103, -15, 599, 417}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Application hote(c.principale);
    if (!c.hwnd) OWL::SetApplicationObject(&hote.app);
    dialogs::Place place;
    Preferences(c.hwnd ? hote.handle() : nullptr, [&](dialogs::PreferencesDialog& d) { place = d.WindowPlace(); });
    OWL::SetApplicationObject(nullptr);
    EXPECT_EQ(place, c.attendue);
  }
}

// A host application without a main window: the dialog opens over the
// window the host passes, where its template puts it.
TEST_F(DialoguePreferencesTest, WithoutAMainWindowTheDialogStaysPut) {
  Application hote({100, 50, 900, 650}, false);
  dialogs::Place place;
  Preferences(hote.handle(), [&](dialogs::PreferencesDialog& d) { place = d.WindowPlace(); });
  EXPECT_EQ(place, (dialogs::Place{0, 0, 496, 432}));
}

// While a title is edited the editor takes the mouse capture once the
// pointer comes over it and lets it go when the pointer leaves it; closing
// the editor in any way lets it go; outside an edit the mouse takes nothing.
TEST_F(DialoguePreferencesTest, CaptureFollowsThePointerOverTheTitleEditor) {
  // Gestures: "titre" (Changer le titre on the line), "lent" (a slow click on
  // the line), "dedans", "bord" (the editor's right edge, outside it),
  // "dehors", "ok", "annuler", "vide" (an empty title, then OK), "clic" (a
  // click on the list's first line, which stores the title).
  struct Pas {
    std::string geste;
    Capture capture;
    bool edition;
  };
  struct Cas {
    const char* nom;
    std::string ligne;
    std::vector<Pas> pas;
  };
  const Cas cas[] = {
      {"sans édition", "Projection", {{"dedans", Capture::Nothing, false}, {"dehors", Capture::Nothing, false}}},
      {"dedans puis dehors",
       "Projection",
       {{"titre", Capture::Nothing, true},
        {"dedans", Capture::TitleEditor, true},
        {"dedans", Capture::TitleEditor, true},
        {"dehors", Capture::Nothing, true},
        {"dehors", Capture::Nothing, true},
        {"dedans", Capture::TitleEditor, true}}},
      {"bord droit",
       "Patrimoine",
       {{"titre", Capture::Nothing, true}, {"dedans", Capture::TitleEditor, true}, {"bord", Capture::Nothing, true}}},
      {"clic lent", "Synthèse", {{"lent", Capture::Nothing, true}, {"dedans", Capture::TitleEditor, true}}},
      {"OK valide",
       "Projection",
       {{"titre", Capture::Nothing, true},
        {"dedans", Capture::TitleEditor, true},
        {"ok", Capture::Nothing, false},
        {"dedans", Capture::Nothing, false}}},
      {"titre vide",
       "Projection",
       {{"titre", Capture::Nothing, true}, {"dedans", Capture::TitleEditor, true}, {"vide", Capture::Nothing, true}}},
      {"Annuler",
       "Projection",
       {{"titre", Capture::Nothing, true},
        {"dedans", Capture::TitleEditor, true},
        {"annuler", Capture::Nothing, false}}},
      {"clic dans la liste",
       "Projection",
       {{"titre", Capture::Nothing, true}, {"dedans", Capture::TitleEditor, true}, {"clic", Capture::Nothing, false}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Application hote({0, 0, 1024, 768});
    Preferences(hote.handle(), [&](dialogs::PreferencesDialog& d) {
      const int32_t ligne = Ligne(d.List(), c.ligne);
      ASSERT_GE(ligne, 0);
      d.List().Select(ligne);
      dialogs::Place editeur;  // where the editor lies once opened
      for (const Pas& p : c.pas) {
        SCOPED_TRACE(p.geste);
        const int32_t milieu = (editeur.top + editeur.bottom) / 2;
        if (p.geste == "titre") d.Press(dialogs::PreferencesDialog::ChangeTitle);
        if (p.geste == "lent") d.SlowClick(ligne);
        if (p.geste == "dedans") d.MoveMouse(editeur.left + 1, milieu);
        if (p.geste == "bord") d.MoveMouse(editeur.right, milieu);
        if (p.geste == "dehors") d.MoveMouse(editeur.left + 1, editeur.bottom + 40);
        if (p.geste == "vide") d.TypeTitle("");
        if (p.geste == "ok" || p.geste == "vide") d.Press(dialogs::PreferencesDialog::Ok);
        if (p.geste == "annuler") d.Press(dialogs::PreferencesDialog::Cancel);
        if (p.geste == "clic") d.SlowClick(0);
        if (p.geste == "titre" || p.geste == "lent") {
          editeur = d.TitleEditorPlace();
          ASSERT_GT(editeur.right - editeur.left, 0);
        }
        EXPECT_EQ(d.MouseCapture(), p.capture);
        EXPECT_EQ(d.Editing(), p.edition);
      }
    });
  }
}

// The dialog closed while the editor holds the capture takes it away with
// it: the next dialog opens with no capture held.
TEST_F(DialoguePreferencesTest, ACaptureDoesNotOutliveItsDialog) {
  Application hote({0, 0, 1024, 768});
  Preferences(hote.handle(), [](dialogs::PreferencesDialog& d) {
    d.List().Select(Ligne(d.List(), "Projection"));
    d.Press(dialogs::PreferencesDialog::ChangeTitle);
    const dialogs::Place editeur = d.TitleEditorPlace();
    d.MoveMouse(editeur.left + 1, editeur.top + 1);
    ASSERT_EQ(d.MouseCapture(), Capture::TitleEditor);
  });
  Capture capture = Capture::Other;
  Preferences(hote.handle(), [&](dialogs::PreferencesDialog& d) { capture = d.MouseCapture(); });
  EXPECT_EQ(capture, Capture::Nothing);
}

// The editor lies over the text of the line whose title it edits, whatever
// the line's depth; painted, it clears the line from just after its glyph,
// shows the title being typed and draws a black frame around itself.
TEST_F(DialoguePreferencesTest, TheTitleEditorIsDrawnFramedOverItsLine) {
  constexpr uint32_t kBlanc = 0x00FFFFFF, kNoir = 0x00000000;
  Application hote({0, 0, 1024, 768});
  Preferences(hote.handle(), [&](dialogs::PreferencesDialog& d) {
    EXPECT_FALSE(d.PaintTitleEditor().painted);  // hidden: nothing drawn
    std::vector<int32_t> ecarts_x, ecarts_y;
    for (const char* ligne : {"Patrimoine", "Projection", "Synthèse"}) {
      SCOPED_TRACE(ligne);
      const int32_t l = Ligne(d.List(), ligne);
      ASSERT_GE(l, 0);
      d.List().Select(l);
      d.Press(dialogs::PreferencesDialog::ChangeTitle);
      ASSERT_TRUE(d.Editing());
      d.TypeTitle("Nouveau titre");
      const dialogs::Place e = d.TitleEditorPlace();
      const dialogs::DrawnLine texte = d.List().Draw(l);
      ecarts_x.push_back(e.left - texte.text_left);
      ecarts_y.push_back(e.top - texte.text_top);

      const dialogs::DrawnTitleEditor dessin = d.PaintTitleEditor();
      ASSERT_TRUE(dessin.painted);
      EXPECT_EQ(dessin.text, "Nouveau titre");
      EXPECT_EQ(dessin.text_left, e.left);
      EXPECT_EQ(dessin.text_top, e.top);
      EXPECT_EQ(dessin.frame, (dialogs::Place{e.left - 1, e.top - 1, e.right, e.bottom}));
      EXPECT_EQ(dessin.frame_colour, kNoir);
      EXPECT_EQ(dessin.cleared, (dialogs::Place{e.left - 1, e.top - 1, e.right + 1, e.bottom}));
      EXPECT_EQ(dessin.cleared_colour, kBlanc);
      d.Press(dialogs::PreferencesDialog::Cancel);
      ASSERT_FALSE(d.Editing());
      EXPECT_FALSE(d.PaintTitleEditor().painted);
    }
    // The same offset from the line's text for every line: the editor's
    // text starts where the line's does, whatever the depth.
    EXPECT_EQ(ecarts_x, std::vector<int32_t>(3, ecarts_x[0]));
    EXPECT_EQ(ecarts_y, std::vector<int32_t>(3, ecarts_y[0]));
  });
}

}  // namespace
}  // namespace vrd::test
