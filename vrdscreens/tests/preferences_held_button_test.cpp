// The printed-file preferences dialog 2050 with the mouse's button held on a
// line across the dialog's other gestures: "Par défaut" and the report-type
// combo used from the keyboard, the capture lost, the button let go off the
// list, keys and the list's buttons. The drag ends with the list it was prepared on:
// nothing is moved into another report type, nothing freed is read (ASan),
// and the registry holds each report type as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "report_registry.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrdscreens::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using Dlg = dialogs::PreferencesDialog;
using List = dialogs::DocumentList;

class PreferencesHeldButton : public ::testing::Test, protected ReportRegistry {
 protected:
  void SetUp() override {
    ASSERT_NE(reg, nullptr);
    RegistryReset();
    param = EditionInitialiserAutonome(nullptr, false);
  }
  // Rapport (Ch1: A, B; Ch2: C) and Autre (Annexe: Notes); Rapport's
  // default tree is kept beside it, so that "Par défaut" is offered.
  void RegistryReset() {
    reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
    Ecrire({{"Rapport", {{"Ch1", {"A", "B"}}, {"Ch2", {"C"}}}}, {"Autre", {{"Annexe", {"Notes"}}}}}, 0, true);
    int32_t rapport = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/Rapports/R1", &rapport), YWN_OK);
    ASSERT_EQ(reg->CopyDomain(rapport, vrdengine::profil::kElements, rapport, "Defaut"), YWN_OK);
    reg->CloseDomain(rapport);
  }
  void TearDown() override {
    dialogs::ResetScripts();
    EditionLibererAutonome(param);
  }
  void* param = nullptr;
};

int32_t LineOf(List& list, const std::string& text) {
  const std::vector<std::string> lines = list.Lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int32_t>(i);
  return -1;
}

// The pointer to the middle of a line's text (nowhere when it is not listed).
struct At {
  int32_t x = -1, y = -1;
};
At TextOf(List& list, const std::string& text) {
  At at;
  if (!list.SpotPoint(LineOf(list, text), List::Text, at.x, at.y)) ADD_FAILURE() << text << " not listed";
  return at;
}

const std::vector<std::string> kRapport{"Ch1", "  A", "  B", "Ch2", "  C"};
const std::vector<std::string> kAutre{"Annexe", "  Notes"};

// Dropped on a chapter, a document becomes its first one: C onto Ch1, then
// back onto Ch2, as a drag from scratch does it.
void DragCAcross(Dlg& d) {
  List& list = d.List();
  d.Drag(LineOf(list, "C"), LineOf(list, "Ch1"));
  EXPECT_EQ(LineOf(list, "C"), LineOf(list, "Ch1") + 1);
  d.Drag(LineOf(list, "C"), LineOf(list, "Ch2"));
  EXPECT_EQ(LineOf(list, "C"), LineOf(list, "Ch2") + 1);
}

TEST_F(PreferencesHeldButton, ADragEndsWithTheListItWasPreparedOn) {
  // Each sequence starts with the button pressed on A and the pointer moved
  // onto B with it held: a drag has started. Then the dialog's other
  // gestures, and the button let go. A drag from scratch follows.
  const struct {
    const char* name;
    std::function<void(Dlg&)> run;
    std::vector<std::string> rapport;  // as the registry holds it after OK
  } sequences[] = {
      {"Par défaut from the keyboard, the pointer moved, the button let go on Ch2",
       [](Dlg& d) {
         d.Press(Dlg::Default);
         const At c = TextOf(d.List(), "C"), ch2 = TextOf(d.List(), "Ch2");
         d.List().MoveMouse(c.x, c.y);
         d.List().ButtonUp(ch2.x, ch2.y);
       },
       kRapport},
      {"the capture lost, the button let go off the list, Par défaut, a plain move",
       [](Dlg& d) {
         d.List().LoseMouseCapture();
         d.List().ButtonUp(10, -40);
         d.Press(Dlg::Default);
         const At c = TextOf(d.List(), "C");
         d.List().MoveMouse(c.x, c.y);
       },
       kRapport},
      {"the capture lost, the button let go on Ch2",
       [](Dlg& d) {
         d.List().LoseMouseCapture();
         const At ch2 = TextOf(d.List(), "Ch2");
         d.List().MoveMouse(ch2.x, ch2.y);
         d.List().ButtonUp(ch2.x, ch2.y);
       },
       kRapport},
      {"Autre picked from the keyboard, the button let go on its chapter, Rapport again",
       [](Dlg& d) {
         d.Choose(1);
         const At annexe = TextOf(d.List(), "Annexe");
         d.List().MoveMouse(annexe.x, annexe.y + 1);
         d.List().ButtonUp(annexe.x, annexe.y + 1);
         d.Choose(0);
       },
       kRapport},
      {"Autre picked from the keyboard, Rapport again, the button let go on Ch2",
       [](Dlg& d) {
         d.Choose(1);
         d.Choose(0);
         const At ch2 = TextOf(d.List(), "Ch2");
         d.List().MoveMouse(ch2.x, ch2.y);
         d.List().ButtonUp(ch2.x, ch2.y);
       },
       kRapport},
      // Keys and the list's buttons leave the drag on: A goes into Ch2.
      {"keys, the check buttons, collapse and expand, the button let go on Ch2",
       [](Dlg& d) {
         d.List().Key(dialogs::kKeyDown);
         d.List().Key(dialogs::kKeySpace);
         d.List().Key(dialogs::kKeySpace);
         d.Press(Dlg::UncheckAll);
         d.Press(Dlg::CheckAll);
         d.Press(Dlg::CollapseAll);
         d.Press(Dlg::ExpandAll);
         const At ch2 = TextOf(d.List(), "Ch2");
         d.List().MoveMouse(ch2.x, ch2.y);
         d.List().ButtonUp(ch2.x, ch2.y);
       },
       {"Ch1", "  B", "Ch2", "  C", "  A"}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    RegistryReset();
    bool ran = false;
    dialogs::SetPreferencesScript([&](Dlg& d) {
      ran = true;
      List& list = d.List();
      ASSERT_EQ(list.Lines(), (std::vector<std::string>{"Ch1", "A", "B", "Ch2", "C"}));
      const At a = TextOf(list, "A"), b = TextOf(list, "B");
      list.ButtonDown(a.x, a.y);
      list.MoveMouse(b.x, b.y);
      ASSERT_TRUE(list.ButtonHeld());
      sequence.run(d);
      EXPECT_FALSE(list.ButtonHeld());
      ASSERT_EQ(d.Chosen(), 0);
      DragCAcross(d);
      d.Press(Dlg::Ok);
      EXPECT_FALSE(d.IsVisible(Dlg::Ok));
    });
    EditionOuvreSelectionTypeRapport(nullptr, param);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Lire(1), sequence.rapport);
    EXPECT_EQ(Lire(2), kAutre);
  }
}

}  // namespace
}  // namespace vrdscreens::test
