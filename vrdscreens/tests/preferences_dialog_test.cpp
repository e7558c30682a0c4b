// The printed-file preferences dialog 2050 run by a script: ticking,
// titles, drag and drop moves, user pages, report-type change, and what OK
// and Cancel leave for the launcher.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/module.h"
#include "dialog_template_rows.h"
#include "glyph_buttons.h"
#include "owl/message_loop.h"
#include "owl/traitement_defaut.h"
#include "preferences_fixture.h"
#include "running_window.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

using vrdscreens::test::Drag;
using vrdscreens::test::Mouse;
using vrdscreens::test::On;
using vrdscreens::test::PreferencesDialog;
using vrdscreens::test::Report;
using vrdscreens::test::Rows;
using vrdscreens::test::RunningWindow;
using vrdscreens::test::ScriptPreferences;
using vrdscreens::test::Shown;
using vrdscreens::test::TreeLines;
using vrdscreens::test::Writes;

namespace {

TEST_F(PreferencesDialog, TicksAndTitlesAreEditedAndOkWritesTheList) {
  Launch([&](TParamEditionDlg& d) {
    TListBoxParam& list = d.Liste();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C"}));
    // A click in A's indentation does nothing; a click on its glyph unticks it.
    Mouse(list, WM_LBUTTONDOWN, On(3, 5));
    Mouse(list, WM_LBUTTONUP, On(3, 5));
    EXPECT_EQ(list.GetSelIndex(), 0);
    EXPECT_FALSE(list.Modified());
    Mouse(list, WM_LBUTTONDOWN, On(3, 20));
    Mouse(list, WM_LBUTTONUP, On(3, 20));
    EXPECT_EQ(report.a->GetEtatSelectionEx(true), 0);
    EXPECT_EQ(report.ch1->GetEtatSelectionEx(true), 2);
    EXPECT_EQ(TListBoxParam::CelluleGlyphe(report.ch1), 10);
    EXPECT_TRUE(list.Modified());
    // The space bar on the chapter ticks it again (a partly ticked element
    // goes back to its saved state, here ticked).
    report.ch1->SetEtatSelectionPrecedent(1);
    list.SetSelIndex(2);
    list.EvKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(report.a->GetEtatSelectionEx(true), 1);
    EXPECT_EQ(report.ch1->GetEtatSelectionPrecedent(), 2);
    // A new title for B: an empty one keeps the editor open, OK stores the
    // title and stays open, a second OK closes.
    list.SetSelIndex(4);
    d.EvCommand(TParamEditionDlg::IDC_TITRE);
    ASSERT_TRUE(d.Editeur().Editing());
    EXPECT_EQ(d.Editeur().GetText(), "B");
    EXPECT_FALSE(d.IsCommandEnabled(TParamEditionDlg::IDC_CHECK_ALL));
    d.Editeur().SetText("");
    d.EvCommand(OWL::IDOK);
    EXPECT_TRUE(d.Editeur().Editing());
    d.Editeur().SetText("Bilan & compte");
    d.EvCommand(OWL::IDOK);
    EXPECT_FALSE(d.Editeur().Editing());
    EXPECT_TRUE(d.IsCreated());
    EXPECT_EQ(Rows(list)[4], "Bilan & compte");
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(report.b->SupprCaracEchappement(), "Bilan  compte");
  // OK wrote the report type edited, and it alone, into the registry.
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"D1", "D2", "Ch1", "  A", "  Bilan & compte", "Ch2", "  C", "X"}));
  EXPECT_TRUE(Lire(2).empty());
  EXPECT_TRUE(client.bSauverEdition);
}

// Template 2050's glyph buttons show their bitmaps of this library, OK with
// the default look. A pressed button takes the default look, as a push
// button the click focuses does; "Changer le titre" pressed takes it too,
// and the title edit it opens gives it back to OK. The title editor is the
// edit control 2065 of 60 characters, its closing zero included: a longer
// title typed is stored cut.
TEST_F(PreferencesDialog, ButtonsShowTheirGlyphsAndTheTitleEditorKeepsItsLimit) {
  using Dlg = vrdscreens::dialogs::PreferencesDialog;
  using vrdscreens::test::GlyphButtons;
  std::vector<std::vector<int32_t>> buttons, pressed, editing;
  bool titleButtonTookTheLook = false;
  vrdscreens::dialogs::SetPreferencesScript([&](Dlg& d) {
    TParamEditionDlg& dialog = *RunningWindow<TParamEditionDlg>();
    buttons = GlyphButtons(dialog);
    const TEditList& editor = dialog.Editeur();
    EXPECT_EQ(editor.GetId(), 2065);
    EXPECT_EQ(editor.GetTextLimit(), 60u);
    d.Press(Dlg::CheckAll);
    pressed = GlyphButtons(dialog);
    d.List().Select(4);
    d.Press(Dlg::ChangeTitle);
    editing = GlyphButtons(dialog);
    for (OWL::TWindow* child : dialog.GetChildren()) {
      auto* button = dynamic_cast<TGlyphButtonTessaly*>(child);
      if (!button || button->GetId() != TParamEditionDlg::IDC_TITRE) continue;
      for (const OWL::Message& m : button->Received())
        if (m.msg == BM_SETSTYLE) titleButtonTookTheLook = m.wparam == BS_DEFPUSHBUTTON;
    }
    d.TypeTitle(std::string(70, 'x'));
    d.Press(Dlg::Ok);
    d.Press(Dlg::Ok);
  });
  LanceParamEditionDlg(&client);
  const std::vector<std::vector<int32_t>> okDefault{{1, 0, 1},       {2, 0, 0},       {1026, 3010, 0}, {1025, 3011, 0},
                                                    {5016, 3012, 0}, {5017, 3013, 0}, {2064, 0, 0},    {2066, 0, 0},
                                                    {2067, 0, 0},    {1051, 0, 0}};
  std::vector<std::vector<int32_t>> checkAllDefault = okDefault;
  checkAllDefault[0][2] = 0;  // OK
  checkAllDefault[2][2] = 1;  // Tout cocher
  EXPECT_EQ(buttons, okDefault);
  EXPECT_EQ(pressed, checkAllDefault);
  EXPECT_TRUE(titleButtonTookTheLook);
  EXPECT_EQ(editing, okDefault);
  EXPECT_EQ(report.b->SupprCaracEchappement(), std::string(59, 'x'));
}

TEST_F(PreferencesDialog, CancelWarnsOnlyAfterATickChangeAndKeepsEditionUnsaved) {
  Launch([](TParamEditionDlg& d) { d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL); d.EvCommand(OWL::IDCANCEL); });
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].title, "Attention");
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 1);
  EXPECT_FALSE(client.bSauverEdition);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(Lire(1).empty());

  wyq::misc::ClearStatements();
  Launch([](TParamEditionDlg& d) {
    d.Liste().SetSelIndex(6);
    d.EvCommand(TParamEditionDlg::IDC_NOUVELLE_PAGE);
    Drag(d.Liste(), On(4), On(2));
    d.EvCommand(OWL::IDCANCEL);
  });
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

TEST_F(PreferencesDialog, ElementsMoveByDragAndDropAndArePositioned) {
  Launch([&](TParamEditionDlg& d) {
    TListBoxParam& list = d.Liste();
    // A drag that stays in its start zone moves nothing and draws no label.
    Mouse(list, WM_LBUTTONDOWN, On(6));
    Mouse(list, WM_MOUSEMOVE, {103, 6 * 18 + 7});
    EXPECT_TRUE(list.ScreenDrawing().empty());
    Mouse(list, WM_LBUTTONUP, {103, 6 * 18 + 7});
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C"}));
    // C dropped on Ch1 becomes its first document.
    Mouse(list, WM_LBUTTONDOWN, On(6));
    Mouse(list, WM_MOUSEMOVE, On(2));
    EXPECT_EQ(list.CursorId(), TListBoxParam::CURSEUR_OUVERT);
    ASSERT_EQ(list.ScreenDrawing().size(), 1u);  // the dragged title beside the pointer
    EXPECT_EQ(list.ScreenDrawing()[0].text, "C");
    Mouse(list, WM_LBUTTONUP, On(2));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "C", "A", "B", "Ch2"}));
    EXPECT_EQ(list.GetSelIndex(), 3);
    EXPECT_EQ(report.ch1->GetFirstChild(), report.c);
    EXPECT_EQ(report.c->GetPosEltUser(), "3-1");
    EXPECT_EQ(report.b->GetPosEltUser(), "3-3");
    EXPECT_EQ(report.ch2->GetPosEltUser(), "4-0");
    EXPECT_EQ(list.CursorId(), OWL::IDC_ARROW);
    // A chapter cannot go onto a leading document other than the last one,
    // nor onto a document inside a chapter.
    for (int32_t target : {0, 4}) {
      Mouse(list, WM_LBUTTONDOWN, On(2));
      Mouse(list, WM_MOUSEMOVE, On(target));
      EXPECT_EQ(list.CursorId(), TListBoxParam::CURSEUR_INTERDIT);
      Mouse(list, WM_LBUTTONUP, On(target));
      EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "C", "A", "B", "Ch2"}));
      EXPECT_EQ(list.GetSelIndex(), 2);
    }
    // The expanded Ch1 dropped on Ch2 follows it with its documents listed.
    Drag(list, On(2), On(6));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch2", "Ch1", "C", "A", "B"}));
    EXPECT_EQ(list.ElementAt(list.GetSelIndex()), report.ch1);
    EXPECT_EQ(report.ch2->GetNextSibling(), report.ch1);
    EXPECT_EQ(report.ch1->GetPosEltUser(), "4-0");
    EXPECT_EQ(report.a->GetPosEltUser(), "4-2");
    // Ch1 dropped on the last leading document comes right after it.
    Drag(list, On(3), On(1));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "C", "A", "B", "Ch2"}));
    EXPECT_EQ(report.d2->GetNextSibling(), report.ch1);
    EXPECT_FALSE(list.Modified());
    d.EvCommand(OWL::IDOK);
  });
}

// A document the engine lets no other document follow.
class DocumentSansSuivant : public TDocumentPrn {
 public:
  using TDocumentPrn::TDocumentPrn;
  bool AccepteDocumentSuivant() const override { return false; }
};

// After a move the moved element stays selected on its new line, even one
// that would take no document after it: "Changer le titre" renames it.
TEST_F(PreferencesDialog, TheMovedElementStaysSelectedOnItsNewLine) {
  using Dlg = vrdscreens::dialogs::PreferencesDialog;
  TElementPrn* e = report.ch2->Add(std::make_unique<DocumentSansSuivant>("E", 1));
  std::vector<std::string> rows;
  int32_t selected = -1;
  vrdscreens::dialogs::SetPreferencesScript([&](Dlg& d) {
    ASSERT_EQ(d.List().Lines(), (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C", "E"}));
    d.Drag(7, 2);  // E onto Ch1
    rows = d.List().Lines();
    selected = d.List().Selected();
    d.Press(Dlg::ChangeTitle);
    d.TypeTitle("Annexe");
    d.Press(Dlg::Ok);
    d.Press(Dlg::Ok);
  });
  LanceParamEditionDlg(&client);
  EXPECT_EQ(rows, (std::vector<std::string>{"D1", "D2", "Ch1", "E", "A", "B", "Ch2", "C"}));
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(report.ch1->GetFirstChild(), e);
  EXPECT_EQ(e->GetName(), "Annexe");
  EXPECT_EQ(report.c->GetName(), "C");
}

// The dialog is made from template 2050 of the library: its caption, font,
// size, the captions of its buttons and combo, the edit control of the
// titles; the combo starts hidden (it stays so without report types).
TEST_F(PreferencesDialog, IsMadeFromTheLibrarysTemplate) {
  client.ListEdition->ListeTypes = nullptr;
  Launch([&](TParamEditionDlg& d) {
    const OWL::TDialogTemplate* made = d.GetModule()->LoadDialog(2050);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->font, "WYQ Dialog fin");
    EXPECT_EQ(made->point_size, 8);
    EXPECT_EQ(made->caption, "Préférences / Dossier imprimé");
    EXPECT_EQ(d.Caption, made->caption);
    EXPECT_EQ(vrdscreens::test::TemplateRows(*made, false),
              (std::vector<std::string>{"1 default \"OK\"", "2 button \"Annuler\"", "1026 button \"\"",
                                        "1025 button \"\"", "5016 button \"\"", "5017 button \"\"",
                                        "2068 combo \"CBTypeRapImp\" hidden", "1136 list \"\"",
                                        "2064 button \"Changer le titre\"", "2066 button \"Nouvelle page\"",
                                        "2067 button \"Supprimer page\"", "1051 button \"Par défaut\"",
                                        "2065 edit \"\""}));
    vrdscreens::test::ExpectMadeFromTemplate(d, *made);
    EXPECT_EQ(d.Liste().GetWindowRect(), d.GetControlRect(TParamEditionDlg::IDC_LISTE));
    d.EvCommand(OWL::IDOK);
  });
}

TEST_F(PreferencesDialog, UserPagesAreAddedUnderTheirModelAndDeleted) {
  Launch([&](TParamEditionDlg& d) {
    TListBoxParam& list = d.Liste();
    list.SetSelIndex(0);
    EXPECT_FALSE(d.IsCommandEnabled(TParamEditionDlg::IDC_NOUVELLE_PAGE));  // a top-level document
    list.SetSelIndex(3);  // A
    d.EvCommand(TParamEditionDlg::IDC_NOUVELLE_PAGE);
    ASSERT_EQ(list.GetCount(), 8);
    // The list shows the page where the tree holds it, the order the
    // positions are numbered in.
    EXPECT_EQ(Shown(list), TreeLines(report.racine));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "Page utilisateur", "A", "B", "Ch2", "C"}));
    TElementPrn* page = list.ElementAt(3);
    EXPECT_TRUE(page->IsPageUtilisateur());
    EXPECT_EQ(page->GetParent(), report.ch1);
    EXPECT_EQ(page->GetPosEltUser(), "3-1");
    EXPECT_EQ(report.a->GetPosEltUser(), "3-2");
    EXPECT_EQ(TListBoxParam::CelluleGlyphe(page), 16);
    // A page added from the last line, then deleted.
    list.SetSelIndex(7);  // C
    d.EvCommand(TParamEditionDlg::IDC_NOUVELLE_PAGE);
    ASSERT_EQ(list.GetCount(), 9);
    EXPECT_EQ(Shown(list), TreeLines(report.racine));
    EXPECT_EQ(list.ElementAt(8), report.c);
    EXPECT_FALSE(d.IsCommandEnabled(TParamEditionDlg::IDC_SUPPRIMER_PAGE));
    list.SetSelIndex(7);
    ASSERT_TRUE(d.IsCommandEnabled(TParamEditionDlg::IDC_SUPPRIMER_PAGE));
    d.EvCommand(TParamEditionDlg::IDC_SUPPRIMER_PAGE);
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetSelIndex(), 7);
    EXPECT_EQ(report.ch2->GetFirstChild(), report.c);
    EXPECT_EQ(report.c->GetNextSibling(), nullptr);
    EXPECT_FALSE(list.Modified());
    d.EvCommand(OWL::IDOK);
  });
}

TEST_F(PreferencesDialog, AReportTypeChangeWritesThePreviousListFirst) {
  std::vector<std::string> written;
  Launch([&](TParamEditionDlg& d) {
    EXPECT_TRUE(d.IsControlVisible(TParamEditionDlg::IDC_TYPE_RAPPORT));
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    EXPECT_FALSE(d.IsCommandEnabled(TParamEditionDlg::IDC_PAR_DEFAUT));
    EXPECT_EQ(d.WindowProc(WM_TYPE_RAPPORT_COMBO, 1, 0), 0);
    written = Lire(1);
    EXPECT_EQ(client.ListEdition->IndexTypeRapport, 1);
    EXPECT_EQ(d.Liste().ElementAt(0), other.d1);
    EXPECT_EQ(d.Liste().GetSelIndex(), 0);
    EXPECT_FALSE(d.Liste().Modified());
    // The list's commands act on the report now listed, not on the first.
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    EXPECT_EQ(other.c->GetEtatSelectionEx(true), 0);
    d.EvCommand(TParamEditionDlg::IDC_CHECK_ALL);
    EXPECT_EQ(other.c->GetEtatSelectionEx(true), 1);
    EXPECT_EQ(report.c->GetEtatSelectionEx(true), 0);
    d.Liste().SetSelIndex(0);
    d.Liste().EvKeyDown(VK_SPACE, 1, 0);  // the second type's D1 unticked
    d.EvCommand(OWL::IDOK);
  });
  // The list of the first type is written as the second is chosen, the
  // second's on OK.
  const std::vector<std::string> unticked{"D1 (non coché)", "D2 (non coché)", "Ch1 (non coché)",
                                          "  A (non coché)", "  B (non coché)", "Ch2 (non coché)",
                                          "  C (non coché)", "X (non coché)"};
  EXPECT_EQ(written, unticked);
  EXPECT_EQ(Lire(1), unticked);
  EXPECT_EQ(Lire(2), (std::vector<std::string>{"D1 (non coché)", "D2", "Ch1", "  A", "  B", "Ch2", "  C", "X"}));
}

// Cancel after a tick change names the report type edited, as the combo
// gives it.
TEST_F(PreferencesDialog, CancelNamesTheReportTypeEdited) {
  using Dlg = vrdscreens::dialogs::PreferencesDialog;
  vrdscreens::dialogs::SetPreferencesScript([](Dlg& d) {
    d.Choose(1);
    d.Press(Dlg::UncheckAll);
    d.Press(Dlg::Cancel);
  });
  LanceParamEditionDlg(&client);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Seules les modifications liées au rapport  \"Autre\" sont annulées");
}

// A second click on the selected line of the focused list opens the title
// editor once the mouse has stayed still for the rename delay, 50 ms past a
// double click's time; a double click or a move with the button held in
// that time does not.
TEST_F(PreferencesDialog, ASecondClickRenamesOnlyAfterTheDelay) {
  const struct {
    const char* name;
    std::function<void(TListBoxParam&)> gesture;
    uint32_t wait;
    bool editing;
  } cases[] = {
      {"held still for the delay", [](TListBoxParam&) {}, 550, true},
      {"held still a moment less", [](TListBoxParam&) {}, 549, false},
      {"a double click",
       [](TListBoxParam& list) {
         Mouse(list, WM_LBUTTONDBLCLK, On(4));
         Mouse(list, WM_LBUTTONUP, On(4));
       },
       1000, false},
      {"a move with the button held",
       [](TListBoxParam& list) {
         Mouse(list, WM_LBUTTONDOWN, On(4));
         Mouse(list, WM_MOUSEMOVE, {130, 4 * 18 + 6});
         Mouse(list, WM_LBUTTONUP, {130, 4 * 18 + 6});
       },
       1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool editing = !c.editing;
    Launch([&](TParamEditionDlg& d) {
      TListBoxParam& list = d.Liste();
      for (int32_t click = 0; click < 2; ++click) {  // the first selects B
        Mouse(list, WM_LBUTTONDOWN, On(4));
        Mouse(list, WM_LBUTTONUP, On(4));
      }
      c.gesture(list);
      OWL::LetTimePass(c.wait);
      editing = d.Editeur().Editing();
      if (editing) d.EvCommand(OWL::IDCANCEL);  // the edit given up
      d.EvCommand(OWL::IDCANCEL);
    });
    EXPECT_EQ(editing, c.editing);
  }
}

// "Tout développer" and "Tout réduire" hold the drawing of the list while
// they open or close the chapters when the list is shown, and let it draw
// again afterwards; a hidden list is neither held nor let go.
TEST_F(PreferencesDialog, ExpandAndCollapseAllHoldTheDrawingOfAShownListOnly) {
  using Prefs = vrdscreens::dialogs::PreferencesDialog;
  const struct {
    int32_t before, button;
    std::vector<std::string> rows;
  } cases[] = {
      {Prefs::CollapseAll, Prefs::ExpandAll, {"D1", "D2", "Ch1", "A", "B", "Ch2", "C"}},
      {Prefs::ExpandAll, Prefs::CollapseAll, {"D1", "D2", "Ch1", "Ch2"}},
  };
  for (const auto& c : cases) {
    for (bool shown : {true, false}) {
      SCOPED_TRACE(std::to_string(c.button) + (shown ? " shown" : " hidden"));
      std::vector<intptr_t> redraws;
      std::vector<std::string> rows;
      vrdscreens::dialogs::SetPreferencesScript([&](Prefs& d) {
        TListBoxParam& list = RunningWindow<TParamEditionDlg>()->Liste();
        d.Press(c.before);
        list.SetSelIndex(2);
        if (!shown) list.Attr.Style &= ~uint32_t{WS_VISIBLE};
        const size_t before = list.Received().size();
        d.Press(c.button);
        for (size_t i = before; i < list.Received().size(); ++i)
          if (list.Received()[i].msg == WM_SETREDRAW) redraws.push_back(list.Received()[i].wparam);
        rows = Rows(list);
        d.Press(Prefs::Cancel);
      });
      LanceParamEditionDlg(&client);
      EXPECT_EQ(redraws, shown ? (std::vector<intptr_t>{0, 1}) : std::vector<intptr_t>{});
      EXPECT_EQ(rows, c.rows);
    }
  }
}

// The times the list box's own processing of a release ran.
int32_t Releases(const OWL::TListBox& list) {
  return OWL::traitement_defaut::Nombre(list, OWL::traitement_defaut::Evenement::ButtonUp);
}

// Every release of the button on the list ends with the list box's own
// processing, whatever the press did.
TEST_F(PreferencesDialog, AReleaseEndsWithTheListBoxProcessing) {
  Launch([&](TParamEditionDlg& d) {
    TListBoxParam& list = d.Liste();
    const struct {
      const char* name;
      std::function<void()> gesture;
    } gestures[] = {
        {"a click on a line", [&] { Mouse(list, WM_LBUTTONDOWN, On(4)); Mouse(list, WM_LBUTTONUP, On(4)); }},
        {"a drag and drop", [&] { Drag(list, On(6), On(2)); }},
        {"a click on a check mark", [&] { Mouse(list, WM_LBUTTONDOWN, On(3, 20)); Mouse(list, WM_LBUTTONUP, On(3, 20)); }},
        {"a click in an indentation", [&] { Mouse(list, WM_LBUTTONDOWN, On(3, 5)); Mouse(list, WM_LBUTTONUP, On(3, 5)); }},
    };
    for (const auto& g : gestures) {
      const int32_t before = Releases(list);
      g.gesture();
      EXPECT_EQ(Releases(list), before + 1) << g.name;
    }
    d.EvCommand(OWL::IDCANCEL);
  });
}

// Without report types there is no report type to edit: the combo stays
// hidden, the client's report type is unchanged and its root goes, so the
// list is empty.
TEST(PreferencesDialogWithoutTypes, ComboStaysHiddenAndNoReportIsListed) {
  OWL::TWindow parent(nullptr);
  TClientPrint client(&parent, nullptr);
  Report report("Rapport");
  client.SetRoot(report.racine);
  client.ListEdition->IndexTypeRapport = 3;
  int32_t lines = -1;
  ScriptPreferences([&](TParamEditionDlg& d) {
    EXPECT_EQ(d.Combo(), nullptr);
    EXPECT_FALSE(d.IsControlVisible(TParamEditionDlg::IDC_TYPE_RAPPORT));
    lines = d.Liste().GetCount();
    d.EvCommand(OWL::IDOK);
  });
  LanceParamEditionDlg(&client);
  ScriptPreferences(nullptr);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(client.GetRoot(), nullptr);
  EXPECT_EQ(::GetRoot(), nullptr);
  EXPECT_EQ(client.ListEdition->IndexTypeRapport, 3);
}

}  // namespace

namespace {

// "Par défaut" fills the list once from the default tree: three lines stay
// three. The list is drawn in the dialog font, variable pitch and Swiss.
TEST(PreferencesDialogDefault, ParDefautFillsTheListOnceInTheListFont) {
  OWL::TWindow parent{nullptr};
  TElementPrn types(TElementPrn::RACINE, "Types");
  TElementPrn& root = *types.Add(std::make_unique<TElementPrn>(TElementPrn::RACINE, "Rapport"));
  root.SetRacineRapport(true);
  for (const char* title : {"Bilan", "Synthèse", "Annexe"}) root.Add(std::make_unique<TDocumentPrn>(title, 1));
  root.SetPersonalisedFactory(true);
  TClientPrint client(&parent, nullptr);
  client.ListEdition->ListeTypes = &types;
  client.SetRoot(&root);
  int32_t before = -1, after = -1;
  int32_t pitch_and_family = -1;
  vrdscreens::dialogs::SetPreferencesScript([&](vrdscreens::dialogs::PreferencesDialog& dialog) {
    before = dialog.List().Count();
    ASSERT_TRUE(dialog.IsEnabled(vrdscreens::dialogs::PreferencesDialog::Default));
    dialog.Press(vrdscreens::dialogs::PreferencesDialog::Default);
    after = dialog.List().Count();
    for (const auto& message : RunningWindow<TParamEditionDlg>()->Liste().Received())
      if (message.msg == WM_SETFONT)
        pitch_and_family = reinterpret_cast<const OWL::TFont*>(message.wparam)->pitch_and_family;
  });
  LanceParamEditionDlg(&client);
  vrdscreens::dialogs::ResetScripts();
  client.ListEdition->ListeTypes = nullptr;  // the types go with the test
  client.SetRoot(nullptr);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(pitch_and_family, 0x22);
}

// Made without a print client, the dialog still follows a report-type
// message: the list shows the engine's current report afresh (its modified
// flag cleared), its first line selected and focused; nothing is written.
TEST(PreferencesDialogWithoutClient, AReportTypeMessageListsTheEnginesReport) {
  OWL::TWindow parent(nullptr);
  Report report("Rapport");
  vrdengine::Events().clear();
  TParamEditionDlg dialog(&parent, 2050, nullptr, &vrdscreens::Module());
  dialog.Create();
  EXPECT_EQ(dialog.Liste().GetCount(), 0);  // nothing listed without a report
  ::SetRoot(report.root.get());
  for (int32_t message = 0; message < 2; ++message) {
    SCOPED_TRACE(message);
    dialog.Liste().SetSelIndex(3);
    dialog.Liste().CheckAllItems(false);
    EXPECT_EQ(OWL::SendMessage(&dialog, WM_TYPE_RAPPORT_COMBO, 1, 0), 0);
    EXPECT_EQ(Rows(dialog.Liste()), (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C"}));
    EXPECT_EQ(dialog.Liste().GetSelIndex(), 0);
    EXPECT_EQ(OWL::GetFocus(), dialog.Liste().GetHandle());
    EXPECT_FALSE(dialog.Liste().Modified());
  }
  // The list's commands act on that report.
  dialog.EvCommand(TParamEditionDlg::IDC_CHECK_ALL);
  EXPECT_EQ(report.c->GetEtatSelectionEx(true), 1);
  EXPECT_TRUE(Writes().empty());
  ::SetRoot(nullptr);
  dialog.Destroy(OWL::IDCANCEL);
}

}  // namespace

namespace {

using Prefs = vrdscreens::dialogs::PreferencesDialog;
using vrdscreens::dialogs::kKeyHome;
constexpr int32_t kTextHeight = OWL::TRecordingDC::kTextHeight;

// The title editor opens over the selected line with the keyboard focus, its
// whole title selected, in the list's font: what is typed replaces the
// title. "Changer le titre" and a slow click on the selected line open it
// alike; the list has the focus when the dialog opens and once the title is
// stored.
TEST_F(PreferencesDialog, TitleEditorOpensFocusedOnItsWholeTitle) {
  const struct {
    const char* name;
    std::function<void(Prefs&)> open;
    const char* typed;
  } openings[] = {
      {"Changer le titre", [](Prefs& d) { d.Press(Prefs::ChangeTitle); }, "Bilan"},
      {"slow click", [](Prefs& d) { d.SlowClick(4); }, "Compte"},
  };
  for (const auto& o : openings) {
    SCOPED_TRACE(o.name);
    std::string title;
    vrdscreens::dialogs::SetPreferencesScript([&](Prefs& d) {
      TParamEditionDlg& dialog = *RunningWindow<TParamEditionDlg>();
      EXPECT_EQ(OWL::GetFocus(), dialog.Liste().GetHandle());
      d.List().Select(4);  // B
      title = report.b->GetName();
      o.open(d);
      ASSERT_TRUE(d.Editing());
      const TEditList& editor = dialog.Editeur();
      EXPECT_EQ(OWL::GetFocus(), editor.GetHandle());
      int32_t start = -1, end = -1;
      editor.GetSelection(start, end);
      EXPECT_EQ(start, 0);
      EXPECT_EQ(end, static_cast<int32_t>(title.size()));
      EXPECT_EQ(dialog.Editeur().GetWindowFont(), dialog.Liste().Font());
      EXPECT_EQ(d.PaintTitleEditor().text_font, "WYQ Dialog");
      d.TypeTitle(o.typed);
      d.Press(Prefs::Ok);  // the title stored, the dialog open
      EXPECT_EQ(OWL::GetFocus(), dialog.Liste().GetHandle());
      d.Press(Prefs::Ok);
    });
    LanceParamEditionDlg(&client);
    EXPECT_EQ(report.b->SupprCaracEchappement(), o.typed);
  }
}

// The focus leaving the title editor stores the title typed (an empty one
// leaves the editor open): a key pressed on the list, another report type
// chosen in the combo.
TEST_F(PreferencesDialog, FocusLeavingTheTitleEditorStoresTheTitle) {
  const struct {
    const char* name;
    const char* typed;
    std::function<void(Prefs&)> leave;
    const char* title;
    bool editing;
  } cases[] = {
      {"a key on the list", "Bilan", [](Prefs& d) { d.List().Key(kKeyHome); }, "Bilan", false},
      {"a key, no title typed", "", [](Prefs& d) { d.List().Key(kKeyHome); }, "Bilan", true},
      {"another report type", "Compte", [](Prefs& d) { d.Choose(1); }, "Compte", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client.SetRoot(report.racine);
    bool editing = !c.editing;
    vrdscreens::dialogs::SetPreferencesScript([&](Prefs& d) {
      d.List().Select(4);  // B
      d.Press(Prefs::ChangeTitle);
      d.TypeTitle(c.typed);
      c.leave(d);
      editing = d.Editing();
      EXPECT_EQ(OWL::GetFocus(), RunningWindow<TParamEditionDlg>()->Liste().GetHandle());
      d.Press(Prefs::Cancel);
      d.Press(Prefs::Cancel);
    });
    LanceParamEditionDlg(&client);
    EXPECT_EQ(editing, c.editing);
    EXPECT_EQ(report.b->SupprCaracEchappement(), c.title);
  }
}

// While an element is dragged its title follows the pointer: drawn in the
// list's font, transparently, black for a ticked or partly ticked element,
// grey otherwise, as large as the text and cut at the list's edge. The
// previous place is erased at each move, the last once the button is
// released and the list painted again.
TEST_F(PreferencesDialog, DraggedTitleIsDrawnBesideThePointer) {
  const struct {
    const char* name;
    int32_t glyph_click;  // a line whose check mark is clicked first, -1 none
    int32_t from, onto;
    const char* title;
    OWL::TColor colour;
  } cases[] = {
      {"a ticked document", -1, 0, 2, "D1", OWL::kBlack},
      {"a document not ticked", 0, 0, 2, "D1", OWL::kGray},
      {"a partly ticked chapter", 3, 2, 5, "Ch1", OWL::kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch([&](TParamEditionDlg& d) {
      TListBoxParam& list = d.Liste();
      if (c.glyph_click >= 0) {
        const int32_t depth = list.ElementAt(c.glyph_click)->GetIndentLevel();
        const OWL::TPoint glyph = On(c.glyph_click, list.StripWidth() * depth + 5);
        Mouse(list, WM_LBUTTONDOWN, glyph);
        Mouse(list, WM_LBUTTONUP, glyph);
      }
      Mouse(list, WM_LBUTTONDOWN, On(c.from));
      const OWL::TPoint at = On(c.onto);
      Mouse(list, WM_MOUSEMOVE, at);
      const int32_t width = OWL::TRecordingDC::kCharWidth * static_cast<int32_t>(std::string(c.title).size());
      ASSERT_EQ(list.ScreenDrawing().size(), 1u);
      const OWL::DrawOp& label = list.ScreenDrawing()[0];
      EXPECT_EQ(label.op, "DrawText");
      EXPECT_EQ(label.text, c.title);
      EXPECT_EQ(label.font, "WYQ Dialog");
      EXPECT_TRUE(label.transparent);
      EXPECT_EQ(label.color, c.colour);
      EXPECT_EQ(label.rect, (OWL::TRect{at.x + 30, at.y + 3, at.x + 30 + width, at.y + 3 + kTextHeight}));
      // Near the right edge: the previous label erased where it was drawn,
      // the new one cut.
      const OWL::TPoint edge{list.Attr.W - 35, at.y};
      Mouse(list, WM_MOUSEMOVE, edge);
      ASSERT_EQ(list.ScreenDrawing().size(), 1u);
      const OWL::TRect cut{edge.x + 30, edge.y + 3, list.Attr.W, edge.y + 3 + kTextHeight};
      EXPECT_EQ(list.ScreenDrawing()[0].rect, cut);
      // Back to its own line, released: nothing moves.
      Mouse(list, WM_MOUSEMOVE, On(c.from));
      Mouse(list, WM_LBUTTONUP, On(c.from));
      EXPECT_EQ(Rows(list), (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C"}));
      OWL::RunDry();
      EXPECT_TRUE(list.ScreenDrawing().empty());
      d.EvCommand(OWL::IDCANCEL);
    });
  }
}

// A title editor left open (no title typed) stops a drag only while the
// pointer is over it.
TEST_F(PreferencesDialog, ATitleEditorStopsADragOnlyUnderThePointer) {
  Launch([&](TParamEditionDlg& d) {
    TListBoxParam& list = d.Liste();
    list.SetSelIndex(4);  // B
    d.EvCommand(TParamEditionDlg::IDC_TITRE);
    d.Editeur().SetText("");
    Mouse(list, WM_LBUTTONDOWN, On(0));
    ASSERT_TRUE(d.Editeur().Editing());
    const OWL::TRect editor = d.Editeur().Place();  // in the dialog
    const OWL::TPoint over{editor.left - list.Attr.X + 5, editor.top - list.Attr.Y + 3};
    Mouse(list, WM_MOUSEMOVE, over);
    EXPECT_EQ(list.CursorId(), 0);
    EXPECT_TRUE(list.ScreenDrawing().empty());  // no drag started
    Mouse(list, WM_MOUSEMOVE, On(2));
    EXPECT_EQ(list.CursorId(), TListBoxParam::CURSEUR_OUVERT);
    EXPECT_EQ(list.ScreenDrawing().size(), 1u);  // the drag started: its label
    Mouse(list, WM_LBUTTONUP, On(0));
    d.EvCommand(OWL::IDCANCEL);
    d.EvCommand(OWL::IDCANCEL);
  });
}

// The title typed goes to the element the editor was opened on, whatever
// the user did meanwhile, and that element's line is selected again: a
// click on another line while the editor is empty (it stays open), a drop
// that moves the lines. A report type chosen with the editor empty gives
// the edit up with the list it was opened on: nothing typed afterwards
// reaches the other report type.
TEST_F(PreferencesDialog, ATitleGoesToTheElementItWasOpenedOn) {
  const struct {
    const char* name;
    std::function<void(Prefs&)> meanwhile;
    bool editing;
    const char* a;
  } cases[] = {
      {"a click on B", [](Prefs& d) { d.List().Select(4); }, true, "Actif"},
      {"C dropped on Ch1", [](Prefs& d) { d.Drag(6, 2); }, true, "Actif"},
      {"another report type", [](Prefs& d) { d.Choose(1); }, false, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    report.a->SetTitre("A");
    client.SetRoot(report.racine);
    bool editing = !c.editing;
    std::string selected;
    std::vector<std::string> shown, tree;
    vrdscreens::dialogs::SetPreferencesScript([&](Prefs& d) {
      d.List().Select(3);  // A
      d.Press(Prefs::ChangeTitle);
      d.TypeTitle("");
      c.meanwhile(d);
      editing = d.Editing();
      d.TypeTitle("Actif");
      d.Press(Prefs::Ok);
      if (!d.IsVisible(Prefs::Ok)) return;  // OK closed the dialog: no edit was open
      if (d.List().Selected() >= 0) selected = d.List().Lines()[static_cast<size_t>(d.List().Selected())];
      shown = Shown(RunningWindow<TParamEditionDlg>()->Liste());
      tree = TreeLines(client.GetRoot());
      d.Press(Prefs::Ok);
    });
    LanceParamEditionDlg(&client);
    EXPECT_EQ(editing, c.editing);
    EXPECT_EQ(report.a->GetName(), c.a);
    EXPECT_EQ(report.b->GetName(), "B");
    EXPECT_EQ(other.d1->GetName(), "D1");
    if (c.editing) {
      EXPECT_EQ(selected, "Actif");
    }
    EXPECT_EQ(shown, tree);
  }
}

// A write of the preferences that fails is told to the user and discards
// nothing: the report type chosen is not switched to, the list keeps the
// changes and its modified flag; OK leaves the dialog open on them; once
// the registry can be written again, OK writes them and closes.
TEST_F(PreferencesDialog, AFailedWriteIsToldAndDiscardsNothing) {
  const std::string kNotSaved = "Les préférences du rapport n'ont pas pu être enregistrées.";
  std::vector<std::string> told;
  bool modified = false, stillOpen = false;
  int32_t chosen = -1;
  std::vector<std::string> lines;
  vrdscreens::dialogs::SetPreferencesScript([&](Prefs& d) {
    d.Press(Prefs::UncheckAll);
    RegistryOutOfReach();
    d.Choose(1);
    chosen = d.Chosen();
    lines = d.List().Lines();
    modified = RunningWindow<TParamEditionDlg>()->Liste().Modified();
    d.Press(Prefs::Ok);
    stillOpen = d.IsVisible(Prefs::Ok);
    for (const auto& statement : wyq::misc::Statements()) told.push_back(statement.text);
    RegistryBack();
    d.Press(Prefs::Ok);
  });
  LanceParamEditionDlg(&client);
  EXPECT_EQ(told, (std::vector<std::string>{kNotSaved, kNotSaved}));
  ASSERT_EQ(wyq::misc::Statements().size(), 2u);
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C"}));
  EXPECT_TRUE(modified);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(client.GetRoot(), report.racine);
  EXPECT_EQ(client.ListEdition->IndexTypeRapport, 0);
  EXPECT_TRUE(client.bSauverEdition);
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"D1 (non coché)", "D2 (non coché)", "Ch1 (non coché)",
                                               "  A (non coché)", "  B (non coché)", "Ch2 (non coché)",
                                               "  C (non coché)", "X (non coché)"}));
}

// Cancel after a write that failed warns that the changes are dropped, as
// after any change left unwritten.
TEST_F(PreferencesDialog, CancelAfterAFailedWriteWarnsThatTheChangesAreDropped) {
  vrdscreens::dialogs::SetPreferencesScript([&](Prefs& d) {
    d.Press(Prefs::UncheckAll);
    RegistryOutOfReach();
    d.Press(Prefs::Ok);
    d.Press(Prefs::Cancel);
  });
  LanceParamEditionDlg(&client);
  ASSERT_EQ(wyq::misc::Statements().size(), 2u);
  EXPECT_EQ(wyq::misc::Statements()[1].text, "Seules les modifications liées au rapport  \"Rapport\" sont annulées");
  EXPECT_FALSE(client.bSauverEdition);
}

}  // namespace
