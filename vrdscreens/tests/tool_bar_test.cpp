// The preview tool bar: its gadgets for each permission, the combos it
// makes, and the print-mode switch that shows, hides and re-docks it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/ToolBarPrint.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "suite/log_capture.h"
#include "vrdscreens/edition_autonome.h"

namespace {

// The bar as text: command ids, "|" for separators, Z and T for the combos.
std::string Describe(const OWL::TGadgetWindow& bar) {
  std::ostringstream out;
  for (const OWL::TGadget* g : bar.Gadgets()) {
    if (!out.str().empty()) out << ' ';
    // Separators and control gadgets are recognised by type first; what is left is written as its
    // command id.
    if (dynamic_cast<const OWL::TSeparatorGadget*>(g)) {
      out << '|';
    } else if (auto* c = dynamic_cast<const OWL::TControlGadget*>(g)) {
      out << (dynamic_cast<TComboBoxGadget*>(c->GetControl()) ? 'Z' : 'T');
    } else {
      out << g->GetId();
    }
  }
  return out.str();
}

// One preview session without bars: the parameters, the frame and the harbour built on that frame.
// The members are declared in the order they need each other. param.Harbor stays unset, so a test
// that docks a bar sets it itself.
struct Frame {
  ZelEditionParam param{true, true, true, false};
  TFramePrint frame{nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module()};
  THarborWyq harbor{frame};
  Frame() {
    param.Frame = &frame;
    // The saved bar position belongs to the process and not to the session. Without this reset a
    // test would start with the bar where an earlier one left it.
    PositionOutils() = PositionOutilsSauvee{};
  }
};

TEST(ToolBar, GadgetsFollowThePermissionsOfEachKindOfBar) {
  const char* const tail = "8021 8022 | 5010 | 5011 | 5015 5014 5024";
  // rtf adds 5012, pdf adds 5025 and typeRap adds the T combo with 5019 and 5018. print decides on
  // 5005 for the dockable bar only: CreerLaTool takes no such flag, so the fixed bar has 5005 even
  // in the rows where print is false.
  struct Case {
    bool dockable, rtf, pdf, typeRap, print;
    std::string expected;
  } cases[] = {
      {true, true, true, true, true,
       std::string("5005 5012 5025 | 8004 Z | ") + tail + " 5016 5017 | T | 5019 5018"},
      {true, false, false, false, false, std::string("| 8004 Z | ") + tail + " 5016 5017"},
      {true, false, true, false, true, std::string("5005 5025 | 8004 Z | ") + tail + " 5016 5017"},
      {false, true, true, true, true,
       std::string("5005 5012 5025 | 8004 | Z | ") + tail + " | 5016 5017 | T | 5019 5018"},
      {false, false, false, false, false, std::string("5005 8004 | Z | ") + tail + " | 5016 5017"},
      {false, true, false, false, false, std::string("5005 5012 | 8004 | Z | ") + tail + " | 5016 5017"},
  };
  for (const Case& c : cases) {
    Frame f;
    // Both start null and are filled in by the creating function; types must still be null
    // afterwards when typeRap is false.
    TComboBoxGadget* zoom = nullptr;
    TComboBoxGadget1* types = nullptr;
    OWL::TGadgetWindow* bar = nullptr;
    if (c.dockable) {
      CreerLaToolDockable(&f.harbor, &f.param.DockBar, &zoom, &types, c.rtf, c.pdf, c.typeRap, c.print);
      bar = f.param.DockBar;
      EXPECT_EQ(f.param.DockBar->Caption, "Outils");
      EXPECT_EQ(f.param.DockBar->Option, 1);
      EXPECT_EQ(bar->GetParentO(), &f.harbor);
    } else {
      CreerLaTool(&f.frame, &f.param.ControlBar, &zoom, &types, c.rtf, c.pdf, c.typeRap);
      bar = f.param.ControlBar;
      EXPECT_EQ(bar->GetParentO(), &f.frame);
    }
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Describe(*bar), c.expected);
    EXPECT_EQ(bar->DisplayOption, 2);
    EXPECT_EQ(bar->GetFont()->PointSize, 10);
    EXPECT_EQ(bar->Direction, OWL::TGadgetWindow::Horizontal);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetId(), 9001);
    EXPECT_EQ(zoom->Attr.W, 80);
    EXPECT_EQ(zoom->GetTextLimit(), 10u);
    // The two low style bits hold the kind of combo box; the mask keeps other window styles out of
    // the comparison.
    EXPECT_EQ(zoom->Attr.Style & 0x3, static_cast<uint32_t>(CBS_DROPDOWN));
    EXPECT_EQ(types != nullptr, c.typeRap);
    if (types) {
      EXPECT_EQ(types->GetId(), 9000);
      EXPECT_EQ(types->Attr.W, 190);
      EXPECT_EQ(types->Attr.Style & 0x3, static_cast<uint32_t>(CBS_DROPDOWNLIST));
      // Made for a tool bar: Enter (accelerator table 1) picks the type.
      EXPECT_EQ(types->Attr.AccelTable, 1);
    }
    for (const OWL::TGadget* g : bar->Gadgets()) {
      if (auto* b = dynamic_cast<const OWL::TButtonGadget*>(g)) {
        // Buttons start disabled and are enabled later by the bar's command enabler, when the
        // frame preprocesses a message.
        EXPECT_FALSE(b->GetEnabled());
        EXPECT_EQ(b->State, OWL::TButtonGadget::Up);
        EXPECT_EQ(b->Type, OWL::TButtonGadget::Command);
        // A button's bitmap has the same id as its command, except 5011, which is drawn with 8020.
        EXPECT_EQ(b->Bitmap, b->GetId() == 5011 ? 8020 : b->GetId());
        // Checked in both directions: the dockable bar must use the Wyq gadget classes and the
        // fixed bar must not.
        EXPECT_EQ(dynamic_cast<const TWyqButtonGadget*>(g) != nullptr, c.dockable);
      } else if (auto* s = dynamic_cast<const OWL::TSeparatorGadget*>(g)) {
        EXPECT_EQ(s->Size, 6);
        EXPECT_EQ(dynamic_cast<const TWYQSeparatorGadget*>(g) != nullptr, c.dockable);
      } else {
        EXPECT_EQ(dynamic_cast<const OWL::TControlGadget*>(g)->Border, OWL::TControlGadget::None);
      }
    }
  }
}

TEST(ToolBar, HintsAreAnEmptyStatusTextAndTheTooltip) {
  Frame f;
  CreerLaTool(&f.frame, &f.param.ControlBar, nullptr, nullptr, true, true, true);
  char buf[128];
  struct Case {
    // In a hint, the text before the line break goes to the status bar and the text after it to
    // the tooltip, so a leading break leaves the status text empty.
    uint32_t id;
    const char* hint;
  } cases[] = {{5011, "\nFermer l'aperçu"}, {9001, "\nNiveau de zoom"}, {8022, "\nPage suivante"},
               {5024, "\nRestaurer toute l'arborescence des documents à la sélection par défaut"}};
  for (const Case& c : cases) {
    ASSERT_GT(vrdscreens::Module().LoadString(c.id, buf, sizeof buf), 0) << c.id;
    EXPECT_STREQ(buf, c.hint);
  }
  // Not every button has a hint: 5005 has no string, and loading it returns 0.
  EXPECT_EQ(vrdscreens::Module().LoadString(5005, buf, sizeof buf), 0);
}

TEST(PrintMode, FixedBarIsInsertedAtTheTopShownThenRemovedAndHidden) {
  Frame f;
  // The two null arguments are the places where the combos would be returned; a caller that
  // doesn't need them may pass null.
  CreerLaTool(&f.frame, &f.param.ControlBar, nullptr, nullptr, false, false, false);
  f.frame.AssignMenu(MenuApercu());
  InPrintMode(true, &f.param);
  EXPECT_EQ(f.frame.LocationOf(f.param.ControlBar), OWL::TDecoratedFrame::Top);
  EXPECT_TRUE(f.param.ControlBar->Shown);
  EXPECT_EQ(f.frame.Layouts, 1);
  // Emptied so that the restored menu can be told from the one already there: the single item
  // found below can only come from the restore.
  f.frame.Menu().Items.clear();
  InPrintMode(false, &f.param);
  EXPECT_EQ(f.frame.LocationOf(f.param.ControlBar), OWL::TDecoratedFrame::None);
  EXPECT_FALSE(f.param.ControlBar->Shown);
  EXPECT_EQ(f.frame.RestoredMenus, 1);
  EXPECT_EQ(f.frame.Menu().Items.size(), 1u);  // the frame's own menu is back
  // Each switch lays the frame out once, whether it shows the bar or hides it.
  EXPECT_EQ(f.frame.Layouts, 2);
}

TEST(PrintMode, DockableBarComesBackWhereTheUserLeftIt) {
  Frame f;
  CreerLaToolDockable(&f.harbor, &f.param.DockBar, nullptr, nullptr, true, true, false, true);
  // The dockable bar is docked through the session's harbour, which the Frame constructor does not
  // set.
  f.param.Harbor = &f.harbor;
  TDockableControlBarWyq& bar = *f.param.DockBar;

  InPrintMode(true, &f.param);  // nothing saved yet: docked at the top
  ASSERT_NE(bar.GetSlip(), nullptr);
  EXPECT_EQ(bar.GetSlip()->GetLocation(), alTop);
  EXPECT_TRUE(bar.Shown);

  f.harbor.Move(bar, alLeft, nullptr, 3);  // the user docks it at the left
  // Leaving print mode saves the bar's place before taking it out of its slip; the next entry
  // reads that place back.
  InPrintMode(false, &f.param);
  EXPECT_EQ(bar.GetSlip(), nullptr);
  EXPECT_FALSE(bar.Shown);
  EXPECT_EQ(PositionOutils().location, alLeft);
  InPrintMode(true, &f.param);
  EXPECT_EQ(bar.GetSlip()->GetLocation(), alLeft);

  const OWL::TPoint corner{300, 200};
  f.harbor.Move(bar, alNone, &corner, 5);  // then floats it
  InPrintMode(false, &f.param);
  EXPECT_EQ(PositionOutils().location, alNone);
  // A floating bar is saved with a relative position of 0, although the move passed 5; what brings
  // it back is its corner.
  EXPECT_EQ(PositionOutils().relative, 0);
  InPrintMode(true, &f.param);
  // The cast tells a floating slip from a docked one, and the slip must reopen at the corner the
  // user chose, 300 by 200.
  auto* floating = dynamic_cast<TFloatingSlipWyq*>(bar.GetSlip());
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(floating->Attr.X, 300);
  EXPECT_EQ(floating->Attr.Y, 200);
  EXPECT_EQ(f.harbor.RelativePosition, 0);
}

TEST(PrintMode, SavedPlaceIsSharedByTheNextPreviewOfTheProcess) {
  {
    // The first session is destroyed at the end of this block, so the place can reach the second
    // one only through the saved position.
    Frame first;
    CreerLaToolDockable(&first.harbor, &first.param.DockBar, nullptr, nullptr, true, true, false, true);
    first.param.Harbor = &first.harbor;
    InPrintMode(true, &first.param);
    first.harbor.Move(*first.param.DockBar, alRight);
    InPrintMode(false, &first.param);
  }
  // Built by hand because the constructor of Frame would reset the saved position this test relies
  // on.
  ZelEditionParam param{true, true, true, false};
  TFramePrint frame{nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module()};
  THarborWyq harbor{frame};
  param.Frame = &frame;
  param.Harbor = &harbor;
  CreerLaToolDockable(&harbor, &param.DockBar, nullptr, nullptr, true, true, false, true);
  InPrintMode(true, &param);
  EXPECT_EQ(param.DockBar->GetSlip()->GetLocation(), alRight);
}

TEST(PrintMode, FrameIsFoundThroughTheApplicationWhenTheSessionHasNone) {
  Frame f;
  CreerLaTool(&f.frame, &f.param.ControlBar, nullptr, nullptr, false, false, false);
  // With no frame in the session, the switch has to find one by way of the application object.
  f.param.Frame = nullptr;
  OWL::TApplication app;
  OWL::SetApplicationObject(&app);
  InPrintMode(true, &f.param);  // no main window: the bar's parent frame
  EXPECT_EQ(f.frame.LocationOf(f.param.ControlBar), OWL::TDecoratedFrame::Top);
  OWL::TFrameWindow plain(nullptr);
  app.SetMainWindow(&plain);  // a main window that is no decorated frame: nothing
  // Since this call does nothing, the bar stays shown and the layout count stays at the 1 of the
  // first switch.
  InPrintMode(false, &f.param);
  // app is a local variable, so the global pointer to it must be cleared before the test returns.
  OWL::SetApplicationObject(nullptr);
  EXPECT_TRUE(f.param.ControlBar->Shown);
  EXPECT_EQ(f.frame.Layouts, 1);
}

// A session without bars (a dialog-only run, or a preview whose bars are not
// made yet): the switch is traced and touches neither the frame, its menu
// nor the harbour.
TEST(PrintMode, SessionWithoutBarsIsLeftAlone) {
  Frame f;
  f.param.Harbor = &f.harbor;
  f.frame.AssignMenu(MenuApercu());
  f.frame.Menu().Items.clear();  // a restored menu would show
  // A place other than the default, so that a switch which wrongly saved or reset it would be
  // noticed.
  PositionOutils().location = alLeft;
  suite::test::LogCapture log;
  for (const bool mode : {true, false}) InPrintMode(mode, &f.param);
  // A null session is accepted as well: the call is still traced, with "Null" in place of the
  // address.
  InPrintMode(false, nullptr);
  EXPECT_EQ(f.frame.Layouts, 0);
  EXPECT_EQ(f.frame.RestoredMenus, 0);
  EXPECT_TRUE(f.frame.Menu().Items.empty());
  EXPECT_EQ(PositionOutils().location, alLeft);
  // Put back so that the left docking does not leak into later tests.
  PositionOutils() = PositionOutilsSauvee{};
  std::ostringstream traced;
  // The address is streamed as a const void pointer to give the same text as the trace.
  traced << "Enter InPrintMode : ModePrint = false, EditionParam = " << static_cast<const void*>(&f.param);
  EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", traced.str()));
  EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", "Enter InPrintMode : ModePrint = false, EditionParam = Null"));
}

TEST(PrintMode, ButtonsFollowTheCommandEnablersBeforeEachMessage) {
  Frame f;
  CreerLaTool(&f.frame, &f.param.ControlBar, nullptr, nullptr, true, false, false);
  CreerLaToolDockable(&f.harbor, &f.param.DockBar, nullptr, nullptr, true, false, false, true);
  // The two bars get different enablers, so a button updated from the wrong bar's enabler would
  // show. The ids named are on their bars: 5012 because rtf is true, 5005 on the dockable bar
  // because print is true.
  f.param.ControlBar->CommandEnabler = [](int32_t id) { return id == 8004 || id == 5012; };
  f.param.DockBar->CommandEnabler = [](int32_t id) { return id == 5005; };
  // An empty message is enough: the button states are refreshed before a message is handled,
  // whatever it holds.
  f.frame.PreProcessMsg({});
  for (OWL::TGadgetWindow* bar : {static_cast<OWL::TGadgetWindow*>(f.param.ControlBar),
                                  static_cast<OWL::TGadgetWindow*>(f.param.DockBar)})
    for (const OWL::TGadget* g : bar->Gadgets()) {
      // Only buttons are compared; separators and combos are passed over.
      if (dynamic_cast<const OWL::TButtonGadget*>(g)) {
        EXPECT_EQ(g->GetEnabled(), bar->CommandEnabler(g->GetId())) << g->GetId();
      }
    }
}

}  // namespace
