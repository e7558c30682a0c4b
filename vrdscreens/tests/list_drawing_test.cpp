// What the document tree lists of the print dialog 1414 and of the
// printed-file preferences 2050 draw, read through the host's scripts: each
// line's text and its place after the depth's indentation and the image,
// its colours by tick and selection (the text drawn transparently on the
// line's background), and the image telling the element's kind and check
// state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "owl/controls.h"
#include "report_registry.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

namespace {

namespace dialogs = vrdscreens::dialogs;
using vrdscreens::test::ReportRegistry;
using vrdscreens::test::ReportType;

// The image strip is 18 pixels wide; lines start 2 pixels in.
constexpr int32_t kImage = 18;

class ListDrawing : public ::testing::Test, protected ReportRegistry {
 protected:
  void SetUp() override {
    ASSERT_NE(reg, nullptr);
    Ecrire({{"Bilan", {{"Patrimoine", {"Actif", "Passif"}}, {"Annexe", {"Notes"}}}}});
    param = EditionInitialiserAutonome(nullptr, false);
  }
  void TearDown() override {
    dialogs::ResetScripts();
    EditionLibererAutonome(param);
  }
  int32_t Line(dialogs::DocumentList& list, const std::string& text) {
    const std::vector<std::string> lines = list.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == text) return static_cast<int32_t>(i);
    ADD_FAILURE() << text << " not listed";
    return 0;
  }
  void* param = nullptr;
};

TEST_F(ListDrawing, ThePrintDialogsTreeDrawsEachLineByDepthTickAndSelection) {
  bool ouvert = false;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
    ouvert = true;
    dialogs::DocumentList& list = d.List();
    d.Press(dialogs::PrintDialog::ExpandAll);
    const int32_t patrimoine = Line(list, "Patrimoine"), actif = Line(list, "Actif");
    list.Select(actif);
    list.ToggleCheck(Line(list, "Passif"));  // Patrimoine becomes partly ticked
    list.Select(actif);

    struct Case {
      std::string line;
      int32_t depth, image;
      uint32_t colour, background;
      bool focus;
    };
    const std::vector<Case> cases{
        {"Patrimoine", 0, 10, OWL::kSysWindowText, OWL::kSysWindow, false},   // open folder, partly ticked
        {"Actif", 1, 1, OWL::kSysHighlightText, OWL::kSysHighlight, true},    // one page, ticked, selected
        {"Passif", 1, 4, OWL::kGray, OWL::kSysWindow, false},                 // one page, not ticked
        {"Annexe", 0, 6, OWL::kSysWindowText, OWL::kSysWindow, false},        // open folder, ticked
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      const dialogs::DrawnLine drawn = list.Draw(Line(list, c.line));
      EXPECT_EQ(drawn.text, c.line);
      EXPECT_EQ(drawn.image, c.image);
      EXPECT_EQ(drawn.image_left, 2 + c.depth * kImage);
      EXPECT_EQ(drawn.text_left, 2 + (c.depth + 1) * kImage + 2);
      EXPECT_EQ(drawn.text_colour, c.colour);
      EXPECT_EQ(drawn.background, c.background);
      EXPECT_TRUE(drawn.text_transparent);  // on the line's background
      EXPECT_EQ(drawn.focus, c.focus);
    }
    // Lines are 18 pixels high, the text centred in them.
    const dialogs::DrawnLine first = list.Draw(patrimoine), second = list.Draw(patrimoine + 1);
    EXPECT_EQ(second.text_top - first.text_top, 18);
    EXPECT_EQ(list.Draw(list.Count()).text, "");  // past the last line: nothing
    d.Press(dialogs::PrintDialog::Cancel);
  });
  EditionLancerEditionDlgAutonome(nullptr, param, "Imprimer", "Dupont", 3);
  EXPECT_TRUE(ouvert);
}

TEST_F(ListDrawing, ThePreferencesListGreysWhatIsNotTickedAndShowsTheFolders) {
  bool ouvert = false;
  dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
    ouvert = true;
    dialogs::DocumentList& list = d.List();
    ASSERT_EQ(list.Lines(), (std::vector<std::string>{"Patrimoine", "Annexe"}));
    list.ToggleCheck(1);  // Annexe unticked
    list.Select(0);
    struct Case {
      int32_t image;
      uint32_t colour, background;
      bool focus;
    };
    // Chapters open (their shown children listed under them), then closed.
    const Case open[] = {{6, OWL::kSysHighlightText, OWL::kSysHighlight, true},
                         {8, OWL::kGray, OWL::kSysWindow, false}};
    const Case closed[] = {{7, OWL::kSysHighlightText, OWL::kSysHighlight, true},
                           {9, OWL::kGray, OWL::kSysWindow, false}};
    for (const Case* cases : {open, closed}) {
      for (int32_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        const dialogs::DrawnLine drawn = list.Draw(line);
        EXPECT_EQ(drawn.image, cases[line].image);
        EXPECT_EQ(drawn.image_left, 2);
        EXPECT_EQ(drawn.text_left, 2 + kImage + 2);
        EXPECT_EQ(drawn.text_colour, cases[line].colour);
        EXPECT_EQ(drawn.background, cases[line].background);
        EXPECT_TRUE(drawn.text_transparent);
        EXPECT_EQ(drawn.focus, cases[line].focus);
      }
      d.Press(dialogs::PreferencesDialog::CollapseAll);
    }
    d.Press(dialogs::PreferencesDialog::Cancel);
  });
  EditionOuvreSelectionTypeRapport(nullptr, param);
  EXPECT_TRUE(ouvert);
}

}  // namespace
