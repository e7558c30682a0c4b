// A press on a line's check mark, the pointer moved with the button held, and
// the release, in the preview's list and in dialog 1414's: the press ticks or
// unticks the line and the list keeps it for itself, so the moves that follow
// leave the selection where the press left it (the preview's selection, the
// pressed line in the dialog) wherever the button goes up. A press on a
// line's text goes through the list's own handling: there the selection
// follows the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "report_registry.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrdscreens::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using List = dialogs::DocumentList;

int32_t LineOf(const List& list, const std::string& text) {
  const std::vector<std::string> lines = list.Lines();
  const auto found = std::find(lines.begin(), lines.end(), text);
  return found == lines.end() ? -1 : static_cast<int32_t>(found - lines.begin());
}

// What came out of one press: the ticks of A, B and C, the line selected.
struct Outcome {
  std::vector<int32_t> ticks;
  std::string selected;
};

// Where the button goes after the press, as (line text, spot), the last
// being where it goes up; an empty text is a point below the list.
struct Stop {
  const char* line;
  List::Spot spot;
};

class CheckMarkPress : public ScreensOverRegistry {
 protected:
  // "A" selected, the button pressed on `line`'s `spot`, moved through
  // `stops` and let go at the last.
  static Outcome Press(List& list, const char* line, List::Spot spot, const std::vector<Stop>& stops) {
    list.Select(LineOf(list, "A"));
    int32_t x = 0, y = 0;
    EXPECT_TRUE(list.SpotPoint(LineOf(list, line), spot, x, y));
    list.ButtonDown(x, y);
    for (const Stop& stop : stops) {
      if (*stop.line) {
        EXPECT_TRUE(list.SpotPoint(LineOf(list, stop.line), stop.spot, x, y));
      } else {
        y = 1 << 20;
      }
      list.MoveMouse(x, y);
    }
    list.ButtonUp(x, y);
    Outcome out;
    for (const char* text : {"A", "B", "C"}) out.ticks.push_back(list.CheckState(LineOf(list, text)));
    const int32_t selected = list.Selected();
    out.selected = selected >= 0 ? list.Lines()[static_cast<size_t>(selected)] : "";
    return out;
  }

  // A chapter of three pages the user added, all ticked, read afresh by
  // each window (a window saves its ticks as it closes).
  void WriteReport() {
    reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
    Ecrire({{"Rapport", {{"Chapitre", {"A", "B", "C"}}}}}, 0, true);
  }

  // The press run in the preview and in dialog 1414.
  Outcome InPreview(const std::function<Outcome(List&)>& press) {
    WriteReport();
    Outcome out;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      out = press(preview.List());
      preview.Command(dialogs::Preview::Close);
    });
    void* param = EditionInitialiserAutonome(nullptr, false);
    EditionLancerApercuAutonomeZoome(nullptr, param, "Rapport", "Dupont", true, false, false);
    EditionLibererAutonome(param);
    return out;
  }
  Outcome InDialog(const std::function<Outcome(List&)>& press) {
    WriteReport();
    Outcome out;
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      out = press(d.List());
      d.Press(dialogs::PrintDialog::Cancel);
    });
    void* param = EditionInitialiserAutonome(nullptr, false);
    EditionLancerEditionDlgAutonome(nullptr, param, "Imprimer", "Dupont", 3);
    EditionLibererAutonome(param);
    return out;
  }
};

TEST_F(CheckMarkPress, MovesWithTheButtonHeldLeaveTheSelectionWhereThePressPutIt) {
  const struct {
    const char* name;
    std::vector<Stop> stops;
  } cases[] = {
      {"let go where it was pressed", {{"B", List::CheckMark}}},
      {"moved a little along the line, let go there", {{"B", List::Text}}},
      {"moved onto C, let go there", {{"B", List::Text}, {"C", List::Text}}},
      {"moved onto C's check mark, let go there", {{"C", List::CheckMark}}},
      {"moved onto C, let go below the list", {{"C", List::Text}, {"", List::Text}}},
      {"moved onto the chapter, let go there", {{"Chapitre", List::Text}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // B unticked by the press alone; the preview keeps A selected, the
    // dialog selects the line pressed.
    const auto press = [&](List& list) { return Press(list, "B", List::CheckMark, c.stops); };
    const Outcome preview = InPreview(press);
    EXPECT_EQ(preview.ticks, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(preview.selected, "A");
    const Outcome dialog = InDialog(press);
    EXPECT_EQ(dialog.ticks, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(dialog.selected, "B");
  }
}

TEST_F(CheckMarkPress, APressOnTheTextSelectsTheLineThePointerReaches) {
  const auto press = [](List& list) { return Press(list, "B", List::Text, {{"C", List::Text}}); };
  for (const Outcome& out : {InPreview(press), InDialog(press)}) {
    EXPECT_EQ(out.ticks, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(out.selected, "C");
  }
}

TEST_F(CheckMarkPress, APressTheListNeverHeardSelectsNothingThere) {
  // B's text pressed, the button let go below the list and pressed again
  // there, the pointer brought onto C: the list heard neither.
  const auto press = [](List& list) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(list.SpotPoint(LineOf(list, "B"), List::Text, x, y));
    list.ButtonDown(x, y);
    list.ButtonUp(x, 1 << 20);
    list.ButtonDown(x, 1 << 20);
    EXPECT_TRUE(list.SpotPoint(LineOf(list, "C"), List::Text, x, y));
    list.MoveMouse(x, y);
    list.ButtonUp(x, y);
    return list.Lines()[static_cast<size_t>(std::max(list.Selected(), 0))];
  };
  std::string preview, dialog;
  InPreview([&](List& list) {
    preview = press(list);
    return Outcome{};
  });
  InDialog([&](List& list) {
    dialog = press(list);
    return Outcome{};
  });
  EXPECT_EQ(preview, "B");
  EXPECT_EQ(dialog, "B");
}

}  // namespace
}  // namespace vrdscreens::test
