// The printed-file preferences list follows the report tree through the
// user's moves: drops onto every kind of line, chapters opened and closed
// around them, pages added and deleted; and the drops it must refuse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "preferences_fixture.h"
#include "running_window.h"

namespace vrdscreens::test {
namespace {

using Dlg = dialogs::PreferencesDialog;

class PreferencesMoves : public PreferencesDialog {
 protected:
  // Runs the dialog on the report types of `nested`.
  void LaunchOn(NestedReport& nested, std::function<void(Dlg&)> script) {
    client.ListEdition->ListeTypes = &nested.types;
    client.SetRoot(nested.report.racine);
    dialogs::SetPreferencesScript(std::move(script));
    LanceParamEditionDlg(&client);
    client.ListEdition->ListeTypes = nullptr;
    client.SetRoot(nullptr);
  }
};

// Collapsed, a chapter dropped on the chapter holding it comes right after
// that chapter's block, the chapter's other elements staying under it;
// opened again it shows its document, and "Tout développer" keeps it there. An open chapter dropped elsewhere takes its
// documents along, listed once.
TEST_F(PreferencesMoves, AChapterDroppedOnItsParentIsListedWhereTheTreeHoldsIt) {
  NestedReport nested;
  std::vector<std::vector<std::string>> steps, expected;
  const auto step = [&](const std::string& name) {
    steps.push_back(Shown(List()));
    steps.back().insert(steps.back().begin(), name);
    expected.push_back(TreeLines(nested.report.racine));
    expected.back().insert(expected.back().begin(), name);
  };
  LaunchOn(nested, [&](Dlg& d) {
    ASSERT_EQ(d.List().Lines(),
              (std::vector<std::string>{"D1", "D2", "Ch1", "Ch3", "D3", "A", "B", "Ch2", "C", "G"}));
    d.List().DoubleClick(3);  // Ch3 closed
    step("Ch3 closed");
    d.Drag(3, 2);  // onto Ch1
    step("Ch3 dropped on Ch1");
    EXPECT_EQ(d.List().Lines(), (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch3", "Ch2", "C", "G"}));
    EXPECT_EQ(d.List().Depth(5), 0);
    d.List().DoubleClick(5);
    step("Ch3 double-clicked");
    d.Press(Dlg::ExpandAll);
    step("Tout développer");
    EXPECT_EQ(d.List().Lines(),
              (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch3", "D3", "Ch2", "C", "G"}));
    d.Drag(5, 7);  // the open Ch3 onto Ch2
    step("open Ch3 dropped on Ch2");
    EXPECT_EQ(d.List().Lines(),
              (std::vector<std::string>{"D1", "D2", "Ch1", "A", "B", "Ch2", "C", "Ch3", "D3", "G"}));
    EXPECT_EQ(d.List().Selected(), 7);
    d.Press(Dlg::Ok);
  });
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(nested.report.ch2->GetNextSibling(), nested.ch3);
  EXPECT_EQ(nested.d3->GetParent(), nested.ch3);
  // What OK wrote: D3 kept under Ch3, which the print takes.
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"D1", "D2", "Ch1", "  A", "  B", "  Y", "Ch2", "  C", "Ch3", "  D3",
                                               "X", "G"}));
}

// Once the leading documents went into a chapter, none is left: a chapter
// dropped on one of them, now inside a chapter, is refused.
TEST_F(PreferencesMoves, AChapterIsRefusedOnALeadingDocumentMovedIntoAChapter) {
  int32_t cursor = 0;
  Launch([&](TParamEditionDlg& d) {
    TListBoxParam& list = d.Liste();
    Drag(list, On(0), On(2));  // D1 into Ch1
    Drag(list, On(0), On(1));  // D2 into Ch1
    ASSERT_EQ(Rows(list), (std::vector<std::string>{"Ch1", "D2", "D1", "A", "B", "Ch2", "C"}));
    Mouse(list, WM_LBUTTONDOWN, On(5));  // Ch2
    Mouse(list, WM_MOUSEMOVE, On(1));    // over D2
    cursor = list.CursorId();
    Mouse(list, WM_LBUTTONUP, On(1));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Ch1", "D2", "D1", "A", "B", "Ch2", "C"}));
    EXPECT_EQ(Shown(list), TreeLines(report.racine));
    EXPECT_EQ(list.GetSelIndex(), 5);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(cursor, TListBoxParam::CURSEUR_INTERDIT);
  EXPECT_EQ(report.ch2->GetParent(), report.racine);
  EXPECT_EQ(report.ch1->GetNextSibling(), report.ch2);
}

// A page added is ticked, and the chapter it goes into shows it at once; a
// page deleted leaves its chapter showing what it still holds. Chapter Ch2
// holds the document C, unticked before or after the page is added, or
// not; the page is added from C's line or from Ch2's.
TEST_F(PreferencesMoves, AChapterShowsThePagesAddedToItAndDeletedFromIt) {
  const struct {
    const char* name;
    bool c_unticked, c_unticked_after;
    int32_t selected;  // 7: Ch2, 8: C
    int32_t with_page, after_delete;
  } cases[] = {
      {"C unticked, page added from C", true, false, 8, 2, 0},
      {"C unticked, page added from Ch2", true, false, 7, 2, 0},
      {"C ticked, page added from C", false, false, 8, 1, 1},
      {"page added from C, then C unticked", false, true, 8, 2, 0},
  };
  for (const auto& c : cases) {
    NestedReport nested;
    std::vector<int32_t> shown, held;  // Ch2's line, Ch2's element: with the page, then without
    LaunchOn(nested, [&](Dlg& d) {
      ASSERT_EQ(d.List().Lines(),
                (std::vector<std::string>{"D1", "D2", "Ch1", "Ch3", "D3", "A", "B", "Ch2", "C", "G"}));
      if (c.c_unticked) d.List().ToggleCheck(8);
      d.List().Select(c.selected);
      d.Press(Dlg::NewPage);
      for (int32_t line = 0; c.c_unticked_after && line < d.List().Count(); ++line)
        if (List().ElementAt(line) == nested.report.c) d.List().ToggleCheck(line);
      const auto note = [&] {
        shown.push_back(d.List().CheckState(7));
        held.push_back(nested.report.ch2->GetEtatSelectionEx(true));
      };
      note();
      for (int32_t line = 0; line < d.List().Count(); ++line) {
        if (!List().ElementAt(line)->IsPageUtilisateur()) continue;
        EXPECT_EQ(d.List().CheckState(line), 1) << c.name;
        d.List().Select(line);
        d.Press(Dlg::DeletePage);
        break;
      }
      note();
      d.Press(Dlg::Cancel);
    });
    EXPECT_EQ(shown, (std::vector<int32_t>{c.with_page, c.after_delete})) << c.name;
    EXPECT_EQ(held, (std::vector<int32_t>{c.with_page, c.after_delete})) << c.name;
  }
}

// A ticked or unticked element dragged into a chapter, or out of one: the
// chapters it left and reached show what they hold now, in the tree and on
// their lines. Ch1 holds Ch3 (D3), A and B; Ch2 holds C.
TEST_F(PreferencesMoves, TheChaptersAMoveLeavesAndReachesShowWhatTheyHold) {
  const struct {
    const char* name;
    std::vector<int32_t> unticked;  // lines unticked first
    int32_t from, onto;
    int32_t ch1, ch2;  // their states after the move
  } cases[] = {
      {"A ticked into Ch2 whose C is unticked", {8}, 5, 7, 1, 2},
      {"A unticked into Ch2", {5}, 5, 7, 1, 2},
      {"A unticked out of Ch1 onto G", {5}, 5, 9, 1, 1},
      {"B ticked into Ch2, A and C unticked", {5, 8}, 6, 7, 2, 2},
  };
  for (const auto& c : cases) {
    NestedReport nested;
    std::vector<int32_t> shown, held;
    LaunchOn(nested, [&](Dlg& d) {
      ASSERT_EQ(d.List().Lines(),
                (std::vector<std::string>{"D1", "D2", "Ch1", "Ch3", "D3", "A", "B", "Ch2", "C", "G"}));
      for (int32_t line : c.unticked) d.List().ToggleCheck(line);
      d.Drag(c.from, c.onto);
      for (TElementPrn* chapter : {nested.report.ch1, nested.report.ch2}) {
        held.push_back(chapter->GetEtatSelectionEx(true));
        for (int32_t line = 0; line < d.List().Count(); ++line)
          if (List().ElementAt(line) == chapter) shown.push_back(d.List().CheckState(line));
      }
      d.Press(Dlg::Cancel);
    });
    EXPECT_EQ(held, (std::vector<int32_t>{c.ch1, c.ch2})) << c.name;
    EXPECT_EQ(shown, (std::vector<int32_t>{c.ch1, c.ch2})) << c.name;
  }
}

// A hurried user: from each way the list can be opened, every line dragged
// onto every line; then everything opened, each chapter double-clicked, a
// page added where the dropped element is and deleted again, everything
// closed. After each gesture the list shows the tree.
TEST_F(PreferencesMoves, AfterEveryGestureTheListShowsTheTree) {
  const struct {
    const char* name;
    std::function<void(Dlg&)> prepare;
  } openings[] = {
      {"as opened", [](Dlg&) {}},
      {"Ch3 closed", [](Dlg& d) { d.List().DoubleClick(3); }},
      {"all closed", [](Dlg& d) { d.Press(Dlg::CollapseAll); }},
  };
  int32_t gestures = 0;
  for (const auto& opening : openings) {
    for (int32_t from = 0;; ++from) {
      bool past_end = false;
      for (int32_t onto = 0;; ++onto) {
        NestedReport nested;
        std::vector<std::string> wrong;  // the gestures after which the list and the tree differ
        const auto check = [&](const std::string& gesture) {
          ++gestures;
          if (Shown(List()) != TreeLines(nested.report.racine)) wrong.push_back(gesture);
        };
        bool onto_past_end = false;
        LaunchOn(nested, [&](Dlg& d) {
          opening.prepare(d);
          const int32_t count = d.List().Count();
          past_end = from >= count;
          onto_past_end = onto >= count;
          if (past_end || onto_past_end) return;
          d.Drag(from, onto);
          check("drag");
          const int32_t dropped = d.List().Selected();
          d.Press(Dlg::NewPage);
          check("new page");
          for (int32_t line = 0; line < d.List().Count(); ++line) {
            if (!List().ElementAt(line)->IsPageUtilisateur()) continue;
            d.List().Select(line);
            d.Press(Dlg::DeletePage);
            check("page deleted");
            break;
          }
          if (dropped >= 0 && dropped < d.List().Count()) {
            d.List().Select(dropped);
            check("click on the dropped line");
          }
          d.Press(Dlg::ExpandAll);
          check("Tout développer");
          for (int32_t line = 0; line < d.List().Count(); ++line) {
            if (List().ElementAt(line)->GetType() != TElementPrn::CHAPITRE) continue;
            d.List().DoubleClick(line);
            check("double click on line " + std::to_string(line));
          }
          d.Press(Dlg::CollapseAll);
          check("Tout réduire");
          d.Press(Dlg::Cancel);
        });
        EXPECT_TRUE(wrong.empty()) << opening.name << ": line " << from << " onto " << onto << ", after "
                                   << ::testing::PrintToString(wrong);
        if (past_end || onto_past_end) break;
      }
      if (past_end) break;
    }
  }
  EXPECT_GT(gestures, 1000);
}

}  // namespace
}  // namespace vrdscreens::test
