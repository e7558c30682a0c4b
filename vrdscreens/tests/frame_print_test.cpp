// The preview frame: where it opens, its status bar, the menu it keeps for
// each permission, its minimum size and the close-preview command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/ToolBarPrint.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"

namespace {

// Flattens the first popup of the menu bar into one string per entry, such as "8004 &Zoom", or "-"
// for a separator, so that a whole menu compares as a list in order. Submenus are not descended
// into, and at(0) throws when the frame has no menu.
std::vector<std::string> Fichier(TFramePrint& frame) {
  std::vector<std::string> out;
  for (const auto& item : frame.Menu().Items.at(0).popup->Items)
    out.push_back(item.separator ? "-" : std::to_string(item.id) + " " + item.text);
  return out;
}

TEST(FramePrint, OpensOverTheHostOrCentredOrOverTheWholeScreen) {
  OWL::TWindowEx host(nullptr);
  OWL::TWindowEx inner(&host);
  host.Create();
  inner.Create();
  // Centred, the frame leaves an eighth of the 1024 x 768 screen on each side: 1024 / 8 = 128 and
  // 768 / 8 = 96, hence right 896 and bottom 672. A host reaching 4 pixels past every edge gives
  // the exact screen rectangle and a maximised show; with no handle the rectangle is the same but
  // the show is plain.
  struct Case {
    bool centre;
    OWL::TRect host;
    bool withHandle;
    OWL::TRect expected;
    int32_t show;
  } cases[] = {
      {true, {10, 20, 810, 620}, true, {128, 96, 896, 672}, SW_SHOW},
      {false, {10, 20, 810, 620}, true, {10, 20, 810, 620}, SW_SHOW},
      {false, {-4, -4, 1028, 772}, true, {0, 0, 1024, 768}, SW_SHOWMAXIMIZED},
      {false, {10, 20, 810, 620}, false, {0, 0, 1024, 768}, SW_SHOW},
  };
  for (const Case& c : cases) {
    // The position call takes a size, so the first host's right edge 810 becomes a width of 800.
    // Only the host is moved, not the inner window.
    host.SetWindowPos(c.host.left, c.host.top, c.host.Width(), c.host.Height(), 0);
    ZelEditionParam param{true, true, true, c.centre};
    // The handle given is a child of the host: the frame climbs to the top.
    TFramePrint frame(nullptr, c.withHandle ? inner.GetHandle() : nullptr, "Aperçu", nullptr, &param, false,
                      &vrdscreens::Module());
    EXPECT_EQ(frame.GetWindowRect(), c.expected) << c.centre << c.host.left << c.withHandle;
    EXPECT_EQ(frame.ShowCmd, c.show);
  }
}

TEST(FramePrint, HasItsStatusBarAtTheBottomAndNoMinimiseBox) {
  ZelEditionParam param{true, true, true, false};
  TFramePrint frame(nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module());
  // The menu is assigned before Create, because the checks below look at what creation made of it.
  frame.AssignMenu(MenuApercu());
  frame.Create();
  TStatusBarApp* status = nullptr;
  // The bar is found by its type among the children; the assertion after the loop stops the test
  // before a null pointer is used.
  for (OWL::TWindow* child : frame.GetChildren())
    if (auto* bar = dynamic_cast<TStatusBarApp*>(child)) status = bar;
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->BorderStyle, 3);
  EXPECT_EQ(status->ModeIndicators, 0x40u);
  EXPECT_EQ(status->GetFont()->PointSize, 10);
  EXPECT_EQ(frame.LocationOf(status), OWL::TDecoratedFrame::Bottom);
  EXPECT_EQ(frame.Attr.Style & WS_MINIMIZEBOX, 0u);
  EXPECT_EQ(frame.SystemMenu().FindCommand(SC_MINIMIZE), nullptr);
  EXPECT_EQ(frame.MenuRedraws, 1);
  EXPECT_EQ(frame.GetMenuDescr(), nullptr);  // no descriptor: none made

  // Same steps with a descriptor set before Create, which is then expected to carry the module and
  // a menu of its own.
  TFramePrint described(nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module());
  described.AssignMenu(MenuApercu());
  described.SetMenuDescr(OWL::TMenuDescr());
  described.Create();
  const OWL::TMenuDescr* descr = described.GetMenuDescr();
  EXPECT_EQ(descr->merges, 1);
  EXPECT_EQ(descr->module, &vrdscreens::Module());
  for (int32_t g : descr->groups) EXPECT_EQ(g, 1);
  EXPECT_EQ(descr->menu.Items.at(0).popup->FindCommand(24310), nullptr);  // the trimmed menu
}

// An empty label leaves the default text, while a configured one gets "..." added: "Document Word"
// shows as "Document Word...". In the last case "Acrobat" appears nowhere, since the label does
// not bring back an export the session refuses. Separators go with their group, so no list ends on
// one.
TEST(FramePrint, MenuKeepsWhatTheSessionAllowsUnderTheConfiguredLabels) {
  struct Case {
    bool rtf, pdf, print;
    const char *rtfLabel, *pdfLabel;
    std::vector<std::string> expected;
  } cases[] = {
      {false, false, false, "", "",
       {"8004 &Zoom", "5011 &Fermer l'aperçu", "-", "5015 &Sélectionner tout", "5014 &Effacer la sélection",
        "5016 &Tout développer", "5017 T&out réduire", "-", "5010 &Mise en page ..."}},
      {true, true, true, "", "",
       {"8004 &Zoom", "5011 &Fermer l'aperçu", "-", "5015 &Sélectionner tout", "5014 &Effacer la sélection",
        "5016 &Tout développer", "5017 T&out réduire", "-", "5010 &Mise en page ...", "5005 &Imprimer\tCTRL+P",
        "5006 &Configuration de l'impression ...", "-", "5012 &Générer un document RTF...",
        "5025 &Générer un document PDF..."}},
      {true, false, false, "Document Word", "Acrobat",
       {"8004 &Zoom", "5011 &Fermer l'aperçu", "-", "5015 &Sélectionner tout", "5014 &Effacer la sélection",
        "5016 &Tout développer", "5017 T&out réduire", "-", "5010 &Mise en page ...", "-",
        "5012 Document Word..."}},
  };
  for (const Case& c : cases) {
    vrd::GlobalConfig::GetInstance().libelle_rtf.set(c.rtfLabel);
    vrd::GlobalConfig::GetInstance().libelle_pdf.set(c.pdfLabel);
    ZelEditionParam param{c.rtf, c.pdf, c.print, false};
    TFramePrint frame(nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module());
    frame.AssignMenu(MenuApercu());
    frame.Create();
    EXPECT_EQ(Fichier(frame), c.expected) << c.rtf << c.pdf << c.print;
  }
  // The configuration is a single shared object: without this the labels of the last case would
  // reach later tests.
  vrd::GlobalConfig::GetInstance().reset();
}

TEST(FramePrint, CannotBeMadeSmallerThanTheScreenAllows) {
  ZelEditionParam param{true, true, true, false};
  TFramePrint frame(nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module());
  // The minimum is 648 x 488 until the screen is too narrow for it, then the screen's own size. At
  // 800 x 480 the height stays 488, so it is not capped separately from the width.
  struct Case {
    int32_t w, h, minW, minH;
  } cases[] = {{1024, 768, 648, 488}, {800, 480, 648, 488}, {640, 480, 640, 480}, {600, 400, 600, 400}};
  for (const Case& c : cases) {
    OWL::SetScreenSize(c.w, c.h);
    // Zeroed, so a message left unanswered shows as 0 and fails.
    OWL::MINMAXINFO info{};
    OWL::SendMessage(&frame, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, c.minW) << c.w;
    EXPECT_EQ(info.ptMinTrackSize.y, c.minH) << c.w;
  }
  // The screen size is global to the process and other tests count on the default.
  OWL::SetScreenSize(OWL::kScreenWidth, OWL::kScreenHeight);
}

TEST(FramePrint, ClosingThePreviewHidesTheBarAndClosesTheActiveWindow) {
  ZelEditionParam param{true, true, true, false};
  TFramePrint frame(nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module());
  // Locals are destroyed in reverse order: the client goes before the frame, and the param both
  // point to goes last.
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  client.EditionParam = &param;
  frame.SetClientWindow(&client);
  param.Frame = &frame;
  CreerLaTool(&frame, &param.ControlBar, nullptr, nullptr, true, true, false);
  frame.AssignMenu(MenuApercu());
  frame.Create();
  client.Create();
  InPrintMode(true, &param);
  OWL::SetActiveWindow(frame.GetHandle());
  // Emptied just before the command, so messages posted while the windows were set up are not
  // counted.
  OWL::ClearPostedMessages();
  frame.EvCommand(5011);
  // Reset before the checks, so a failed assertion cannot leave this frame active for later tests;
  // it also prepares the second command below.
  OWL::SetActiveWindow(nullptr);
  EXPECT_FALSE(param.ControlBar->Shown);
  ASSERT_EQ(OWL::PostedMessages().size(), 1u);
  EXPECT_EQ(OWL::PostedMessages()[0].first, &frame);
  EXPECT_EQ(OWL::PostedMessages()[0].second.msg, static_cast<uint32_t>(WM_CLOSE));
  frame.EvCommand(5011);  // no active window: nothing posted
  EXPECT_EQ(OWL::PostedMessages().size(), 1u);
}

}  // namespace
