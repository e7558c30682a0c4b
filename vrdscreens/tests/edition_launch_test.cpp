// The stand-alone preview launch and the dialog and direct-export launches:
// what each builds, what it hands on and what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/session_utilisee.h"
#include "idle_counter.h"
#include "owl/gadgets.h"
#include "owl/message_loop.h"
#include "owl/printer.h"
#include "owl/window.h"
#include "report_registry.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"

namespace {

namespace dialogs = vrdscreens::dialogs;

class EditionLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vrd::GlobalConfig::GetInstance().reset();
    wyq::misc::ClearStatements();
    param = EditionInitialiserAutonome(nullptr, false);
    session = vrdscreens::Session(param);
  }
  void TearDown() override {
    EditionLibererAutonome(param);
    dialogs::ResetScripts();
    OWL::SetCtl3dInstalled(true);
    OWL::spooler::RestoreMachine();
    vrd::GlobalConfig::GetInstance().reset();
  }

  void* param = nullptr;
  ZelEditionParam* session = nullptr;
};

// What the frame held while it ran.
struct FrameSeen {
  bool harbour = false, fixed_bar = false, type_combo = false, zoom_combo = false, temporaire = false, zoome = false;
  bool zoom_combo_enabled = false;
  std::string caption_client;
  // The frame's icons (icon group, module) and its accelerator table.
  std::vector<std::pair<int32_t, OWL::TModule*>> icons;
  int32_t accelerators = 0;
};

TEST_F(EditionLaunchTest, PreviewBuildsBarsAndClientThenClearsTheSessionFields) {
  const struct {
    bool flat, temporaire;
  } cases[] = {{true, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flat) + std::to_string(c.temporaire));
    FrameSeen seen;
    int runs = 0;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      ++runs;
      ASSERT_NE(session->Frame, nullptr);
      EXPECT_EQ(preview.Caption(), "Aperçu");
      seen.harbour = session->Harbor != nullptr;
      seen.fixed_bar = session->ControlBar != nullptr;
      seen.type_combo = session->ComboTypeRap != nullptr;
      seen.zoom_combo = session->ComboZoom != nullptr;
      auto* client = dynamic_cast<TClientPrint*>(session->Frame->GetClientWindow());
      ASSERT_NE(client, nullptr);
      seen.temporaire = client->bEditionTemporaire;
      seen.zoome = client->bZoomDemarrage;
      seen.caption_client = client->NomClient;
      seen.zoom_combo_enabled = preview.ZoomComboEnabled();
      for (const auto* icon : {&session->Frame->GetIcon(), &session->Frame->GetIconSm()})
        seen.icons.emplace_back(icon->id, icon->module);
      seen.accelerators = session->Frame->Attr.AccelTable;
      preview.Command(dialogs::Preview::Close);
    });
    EditionLancerApercuAutonomeZoome(nullptr, param, "Aperçu", "Dupont", c.flat, c.temporaire, true);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.harbour, c.flat);
    EXPECT_EQ(seen.fixed_bar, !c.flat);
    EXPECT_TRUE(seen.zoom_combo);
    EXPECT_FALSE(seen.type_combo);  // no report types in the registry
    EXPECT_EQ(seen.temporaire, c.temporaire);
    EXPECT_TRUE(seen.zoome);
    // Started zoomed: the zoom combo is usable.
    EXPECT_TRUE(seen.zoom_combo_enabled);
    EXPECT_EQ(seen.caption_client, "Dupont");
    const std::pair<int32_t, OWL::TModule*> icon{200, &vrdscreens::Module()};
    EXPECT_EQ(seen.icons, (std::vector<std::pair<int32_t, OWL::TModule*>>{icon, icon}));
    EXPECT_EQ(seen.accelerators, 101);
    EXPECT_EQ(session->Frame, nullptr);
    EXPECT_EQ(session->Harbor, nullptr);
    EXPECT_EQ(session->DockBar, nullptr);
    EXPECT_EQ(session->ControlBar, nullptr);
    EXPECT_EQ(session->ComboZoom, nullptr);
    EXPECT_EQ(session->ComboTypeRap, nullptr);
  }
}

// A host window that notes the idle passes it is given.
using IdleHost = vrdscreens::test::IdleCounter<OWL::TFrameWindow>;

// While the preview waits for its user the application has idle time, which
// its main window takes for itself and the windows under it.
TEST_F(EditionLaunchTest, TheOpenPreviewGivesTheApplicationIdleTime) {
  OWL::TApplication app("hôte");
  IdleHost host(nullptr, "Hôte", &app);
  app.SetMainWindow(&host);
  host.Create();
  bool underHost = false;
  dialogs::SetPreviewScript([&](dialogs::Preview&) {
    underHost = session->Frame && session->Frame->GetParentO() == &host;
  });
  EditionLancerApercuAutonomeZoome(host.GetHandle(), param, "Aperçu", "Dupont", true, false, false);
  EXPECT_TRUE(underHost);
  EXPECT_EQ(host.counts, std::vector<int32_t>{0});
}

// A handle names the session it opened and no other: a session opened
// after it closed (whose block may be made where the closed one's was) is
// neither closed by a second close of the old handle nor reached through
// it. The handles of sessions opened in turn are all different.
TEST_F(EditionLaunchTest, AClosedHandleNamesNoLaterSession) {
  std::vector<void*> given{param};
  void* closed = param;
  EditionLibererAutonome(closed);
  for (int round = 0; round < 32; ++round) {
    SCOPED_TRACE(round);
    param = EditionInitialiserAutonome(nullptr, false);
    EXPECT_EQ(std::count(given.begin(), given.end(), param), 0);
    given.push_back(param);
    {
      suite::test::LogCapture cap;
      EditionLibererAutonome(closed);  // refused: that session is closed already
      EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR", "EditionLibererAutonome : session inconnue ou déjà fermée"));
    }
    int previews = 0;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      ++previews;
      preview.Command(dialogs::Preview::Close);
    });
    EditionLancerApercuAutonomeZoome(nullptr, closed, "Aperçu", "Dupont", true, true, false);
    EXPECT_EQ(previews, 0);  // the closed handle opens nothing
    ASSERT_NE(vrdscreens::Session(param), nullptr);
    EditionLancerApercuAutonomeZoome(nullptr, param, "Aperçu", "Dupont", true, true, false);
    EXPECT_EQ(previews, 1);
    closed = param;
    EditionLibererAutonome(closed);
  }
  param = EditionInitialiserAutonome(nullptr, false);
}

TEST_F(EditionLaunchTest, MissingThreeDimensionalControlsAreToldAndTheRunGoesOn) {
  OWL::SetCtl3dInstalled(false);
  int runs = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview&) { ++runs; });
  EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", true, true, false);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Impossible de trouver la DLL: CTL3DV2.DLL");
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].title, "Erreur");
}

// The dialog runs in the mode given (its caption, and the preview button only
// with bit 1); only its preview answer (action 1) opens the stand-alone
// preview, once the dialog has closed; Cancel, or a preview button the mode
// does not offer, opens nothing.
TEST_F(EditionLaunchTest, DialogGetsItsModeAndOnlyActionOneOpensThePreviewAfter) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes, 1);
  const struct {
    int16_t mode;
    int32_t button;
    const char* caption;
    bool preview_offered, preview_opened;
  } cases[] = {{3, dialogs::PrintDialog::Preview, "Imprimer", true, true},
               {3, dialogs::PrintDialog::Cancel, "Imprimer", true, false},
               {5, dialogs::PrintDialog::Preview, "RTF...", true, true},
               {9, dialogs::PrintDialog::Preview, "PDF...", true, true},
               {9, dialogs::PrintDialog::Cancel, "PDF...", true, false},
               {8, dialogs::PrintDialog::Preview, "PDF...", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.button));
    std::vector<std::string> steps;
    bool offered = !c.preview_offered;
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& dialog) {
      steps.push_back("dialogue " + dialog.Caption());
      offered = dialog.IsVisible(dialogs::PrintDialog::Preview);
      dialog.Press(c.button);
    });
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      auto* client = dynamic_cast<TClientPrint*>(session->Frame->GetClientWindow());
      ASSERT_NE(client, nullptr);
      steps.push_back(std::string("apercu ") + (client->bEditionTemporaire ? "temporaire" : "profil"));
      preview.Command(dialogs::Preview::Close);
    });
    EditionLancerEditionDlgAutonome(nullptr, param, "Titre", "Dupont", c.mode);
    EXPECT_EQ(offered, c.preview_offered);
    std::vector<std::string> expected{std::string("dialogue ") + c.caption};
    if (c.preview_opened) expected.push_back("apercu profil");
    EXPECT_EQ(steps, expected);
  }
}

// With report types in the registry the dialog's preview answer (action 1)
// opens the stand-alone preview on the saved report; Cancel opens nothing.
TEST_F(EditionLaunchTest, WithReportTypesPreviewAnswerOpensThePreviewOnTheReport) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes, 1);
  const struct {
    int32_t button;
    std::vector<std::string> steps;
  } cases[] = {{dialogs::PrintDialog::Preview, {"dialogue", "apercu Court Dupont"}},
               {dialogs::PrintDialog::Cancel, {"dialogue"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    std::vector<std::string> steps;
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& dialog) {
      steps.push_back("dialogue");
      dialog.Press(c.button);
    });
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      auto* client = dynamic_cast<TClientPrint*>(session->Frame->GetClientWindow());
      ASSERT_NE(client, nullptr);
      ASSERT_NE(client->GetRoot(), nullptr);
      steps.push_back("apercu " + client->GetRoot()->GetName() + " " + client->NomClient);
      preview.Command(dialogs::Preview::Close);
    });
    EditionLancerEditionDlgAutonome(nullptr, param, "Titre", "Dupont", 9);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(session->Frame, nullptr);
  }
}

// Host code run inside an entry point closes the session it runs on: the
// session, and the printer of the last one, stay until the entry point ends,
// whose windows go on working meanwhile; a second close, then or later, is
// refused with an ERROR line.
TEST_F(EditionLaunchTest, ASessionClosedInsideItsEntryPointClosesWhenItEnds) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes, 1);
  EditionLibererAutonome(param);
  param = nullptr;
  const std::string deleted = "Enter TPrinterWqr::~TPrinterWqr";
  const std::string refused = "EditionLibererAutonome : session inconnue ou déjà fermée";
  for (const bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "dialog 1414 then the preview" : "the preview");
    void* own = EditionInitialiserAutonome(nullptr, false);
    suite::test::LogCapture cap;
    std::vector<std::string> steps;
    auto close = [&] {
      EditionLibererAutonome(own);
      steps.push_back(std::string("closed, printer ") + (cap.Contains("tessaly.vrd", "DEBUG", deleted) ? "gone" : "kept"));
      EditionLibererAutonome(own);
      steps.push_back(std::string("closed again ") + (cap.Contains("tessaly.vrd", "ERROR", refused) ? "refused" : "taken"));
    };
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      close();
      d.Press(dialogs::PrintDialog::Preview);
    });
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      if (!dialog) close();
      preview.List().Select(1);
      preview.Command(dialogs::Preview::CollapseAll);
      preview.Command(dialogs::Preview::ExpandAll);
      // "Court": its document and its page.
      steps.push_back("preview of " + std::to_string(preview.List().Count()) + " lines");
      preview.Command(dialogs::Preview::Close);
    });
    if (dialog) EditionLancerEditionDlgAutonome(nullptr, own, "Titre", "Dupont", 3);
    else EditionLancerApercuAutonomeZoome(nullptr, own, "Titre", "Dupont", true, false, false);
    EXPECT_EQ(steps, (std::vector<std::string>{"closed, printer kept", "closed again refused", "preview of 2 lines"}));
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
    suite::test::LogCapture after;
    EditionLibererAutonome(own);
    EXPECT_TRUE(after.Contains("tessaly.vrd", "ERROR", refused));
  }
}

// The print client of a dialog run has no window of its own: it saves the
// edition (the user's ticks) before it produces the output, not only when it
// goes.
TEST_F(EditionLaunchTest, TheDialogsOutputSavesTheTicksBeforeItIsProduced) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes);
  const std::string pdf = suite::test::TempFile("vrdscreens", "edition.pdf");
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& dialog) {
    const std::vector<std::string> lines = dialog.List().Lines();
    const auto passif = std::find(lines.begin(), lines.end(), "Passif");
    ASSERT_NE(passif, lines.end());
    dialog.List().ToggleCheck(static_cast<int32_t>(passif - lines.begin()));
    dialog.Press(dialogs::PrintDialog::Ok);
  });
  // What the registry holds when the user is asked where the PDF goes.
  std::vector<std::string> saved;
  dialogs::SetSaveScript([&](const dialogs::SaveRequest&) {
    saved = registry.Lire(1);
    return pdf;
  });
  EditionLancerEditionDlgAutonome(nullptr, param, "Titre", "Dupont", 9);
  EXPECT_EQ(saved, (std::vector<std::string>{"Bilan", "  Actif", "  Passif (non coché)", "Annexe", "  Notes"}));
  EXPECT_TRUE(std::filesystem::exists(pdf));
  std::filesystem::remove(pdf);
}

// The page set-up entry point opens the page set-up window over the host's
// window (a window of the class library or not; without any, the
// application's main window) for the report of the session; what OK changes
// is kept for the next outputs, and the hidden client's pages are not made
// again (no hour-glass).
TEST_F(EditionLaunchTest, PageSetUpOpensOverTheHostForTheReportAndMakesNoPages) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes, 1);
  const std::string config = suite::test::TempFile("vrdscreens", "config");
  std::filesystem::create_directories(config);
  const char* home = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> previousHome = home ? std::optional<std::string>(home) : std::nullopt;
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  OWL::TWindow host(nullptr);
  host.Create();
  OWL::TWindow main(nullptr);
  main.Create();
  OWL::TApplication app;
  app.SetMainWindow(&main);
  const HWND foreign = reinterpret_cast<HWND>(0x4242);
  const struct {
    const char* name;
    HWND parent, active, owner;
    bool ok;
  } cases[] = {{"host window, OK", host.GetHandle(), nullptr, host.GetHandle(), true},
               {"host window, Cancel", host.GetHandle(), nullptr, host.GetHandle(), false},
               {"foreign active window", nullptr, foreign, foreign, true},
               {"no window: the main one", nullptr, nullptr, main.GetHandle(), true}};
  OWL::TApplication* const previousApp = OWL::GetApplicationObject();
  OWL::SetApplicationObject(&app);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vrd::GlobalConfig::GetInstance().reset();
    OWL::SetActiveWindow(c.active);
    std::vector<dialogs::PageSetup> opened;
    dialogs::SetPageSetupScript([&](dialogs::PageSetup& setup) {
      opened.push_back(setup);
      setup.margin_left += 1000;
      return c.ok;
    });
    const std::string before = vrd::GlobalConfig::GetInstance().marge_gauche.get();
    OWL::ClearCursorChanges();
    EditionOuvreMiseEnPageAutonome(c.parent, param);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].owner, c.owner);
    EXPECT_EQ(opened[0].report, "Court");
    EXPECT_EQ(vrd::GlobalConfig::GetInstance().marge_gauche.get() != before, c.ok);
    EXPECT_TRUE(OWL::CursorChanges().empty());
    EXPECT_EQ(OWL::GetWindowPtr(foreign), nullptr);
  }
  OWL::SetActiveWindow(nullptr);
  OWL::SetApplicationObject(previousApp);
  if (previousHome) {
    setenv("XDG_CONFIG_HOME", previousHome->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::remove_all(config);
}

TEST_F(EditionLaunchTest, ReportSelectionAnswersZeroAndLeavesNoWindowBehind) {
  int opened = 0;
  dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& dialog) {
    ++opened;
    EXPECT_EQ(dialog.Caption(), "Préférences / Dossier imprimé");
  });
  HWND active = reinterpret_cast<HWND>(0x4242);
  OWL::SetActiveWindow(active);
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EXPECT_EQ(opened, 0);  // no report tree: nothing to edit
  EXPECT_EQ(OWL::GetWindowPtr(active), nullptr);
  OWL::SetActiveWindow(nullptr);
}

}  // namespace

namespace {

// The machine without any printer: the preview tells it and does not open.
TEST_F(EditionLaunchTest, WithoutAnyPrinterThePreviewTellsItAndOpensNothing) {
  EditionLibererAutonome(param);
  OWL::spooler::Reset();
  param = EditionInitialiserAutonome(nullptr, false);
  session = vrdscreens::Session(param);
  int previews = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview&) { ++previews; });
  EXPECT_NO_THROW(EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", true, false, false));
  EXPECT_EQ(previews, 0);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Aucune imprimante n'est installée.");
  EXPECT_EQ(session->Frame, nullptr);
}

}  // namespace

namespace {

// The preview's bars follow the client window's answers: with no report
// loaded there is no page to zoom on and no row to expand.
TEST_F(EditionLaunchTest, ThePreviewBarsButtonsFollowTheClientWindow) {
  for (bool flat : {true, false}) {
    SCOPED_TRACE(flat);
    int checked = 0, disabled = 0;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      auto* client = dynamic_cast<TClientPrint*>(session->Frame->GetClientWindow());
      ASSERT_NE(client, nullptr);
      EXPECT_FALSE(preview.ZoomComboEnabled());  // not zoomed: the combo waits
      OWL::TGadgetWindow* bar = flat ? static_cast<OWL::TGadgetWindow*>(session->DockBar)
                                     : static_cast<OWL::TGadgetWindow*>(session->ControlBar);
      ASSERT_NE(bar, nullptr);
      session->Frame->PreProcessMsg({});
      for (const OWL::TGadget* g : bar->Gadgets()) {
        if (!dynamic_cast<const OWL::TButtonGadget*>(g)) continue;
        ++checked;
        EXPECT_EQ(g->GetEnabled(), client->IsCommandEnabled(g->GetId())) << g->GetId();
        if (!g->GetEnabled()) ++disabled;
      }
    });
    EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", flat, true, false);
    EXPECT_GT(checked, 0);
    EXPECT_GT(disabled, 0);  // the zoom and the tree buttons
  }
}

// The buttons ask the frame, which asks the session's rights before the
// client window: the fixed bar's print button, always there, is disabled
// while the host does not allow printing.
TEST_F(EditionLaunchTest, TheFixedBarsPrintButtonFollowsTheSessionsRight) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes);
  for (const bool permise : {false, true}) {
    SCOPED_TRACE(permise);
    session->enablePrint = permise;
    bool client = false, button = !permise;
    dialogs::SetPreviewScript([&](dialogs::Preview&) {
      client = dynamic_cast<TClientPrint&>(*session->Frame->GetClientWindow()).IsCommandEnabled(5005);
      session->Frame->PreProcessMsg({});
      for (const OWL::TGadget* g : session->ControlBar->Gadgets())
        if (g->GetId() == 5005) button = g->GetEnabled();
    });
    EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", false, false, false);
    EXPECT_TRUE(client);  // a report ticked: the client window would print
    EXPECT_EQ(button, permise);
  }
}

}  // namespace

namespace {

// A preview left by an exception (the host's script throwing while the
// preview runs) leaves no field of the session pointing at its windows: the
// next preview of the session, with the fixed bar, prints on Ctrl+P.
TEST_F(EditionLaunchTest, APreviewEndedByAnExceptionLeavesTheSessionsFieldsClear) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes);
  dialogs::SetPreviewScript([](dialogs::Preview&) { throw std::runtime_error("script de l'hôte"); });
  EXPECT_THROW(EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", true, false, false), std::runtime_error);
  EXPECT_EQ(session->Frame, nullptr);
  EXPECT_EQ(session->Harbor, nullptr);
  EXPECT_EQ(session->DockBar, nullptr);
  EXPECT_EQ(session->ControlBar, nullptr);
  EXPECT_EQ(session->ComboZoom, nullptr);
  EXPECT_EQ(session->ComboTypeRap, nullptr);

  const size_t jobs = OWL::spooler::Jobs().size();
  dialogs::SetPreviewScript([](dialogs::Preview& preview) {
    preview.Key('P', true);
    preview.Command(dialogs::Preview::Close);
  });
  EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", false, false, false);
  EXPECT_EQ(OWL::spooler::Jobs().size(), jobs + 1);
}

// Host code running inside a preview opens a preview of its own on the same
// session (the host re-enters the session it holds). Once that one is
// closed, the session's fields are the outer preview's again: its frame, its
// bars and its combos; its zoom combo zooms its page.
TEST_F(EditionLaunchTest, APreviewInsideAnotherOnItsSessionGivesItsFieldsBack) {
  vrdscreens::test::ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(vrdscreens::test::kReportTypes);
  const auto fields = [this] {
    return std::vector<const void*>{session->Frame,   session->Harbor,    session->DockBar,
                                    session->ControlBar, session->ComboZoom, session->ComboTypeRap};
  };
  int depth = 0;
  std::vector<const void*> outer, inner, after;
  int32_t zoom = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
    if (++depth == 1) {
      outer = fields();
      EditionLancerApercuAutonomeZoome(nullptr, param, "Interne", "C", false, false, false);
      after = fields();
      preview.Command(dialogs::Preview::Zoom);
      preview.TypeZoom("150");
      zoom = preview.ZoomPercent();
    } else {
      inner = fields();
    }
    preview.Command(dialogs::Preview::Close);
    --depth;
  });
  EditionLancerApercuAutonomeZoome(nullptr, param, "Externe", "C", true, false, false);
  ASSERT_EQ(outer.size(), 6u);
  EXPECT_NE(outer[0], nullptr);
  EXPECT_NE(inner, outer);
  EXPECT_EQ(after, outer);
  EXPECT_EQ(zoom, 150);
  EXPECT_EQ(fields(), std::vector<const void*>(6, nullptr));
}

// The preview and the printer configuration work on the session's own
// windows: given no session they open nothing and tell nothing.
TEST_F(EditionLaunchTest, WithoutASessionPreviewAndPrinterSetUpOpenNothing) {
  int opened = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview&) { ++opened; });
  dialogs::SetPrinterSetupScript([&](dialogs::PrinterSetup&) {
    ++opened;
    return false;
  });
  EditionLancerApercuAutonomeZoome(nullptr, nullptr, "T", "C", true, true, false);
  EditionOuvreConfigurationImprimanteAutonome(nullptr, nullptr);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

// A host window of the class library, with what it was sent.
class HostWindow : public OWL::TWindowEx {
 public:
  HostWindow() : OWL::TWindowEx(nullptr) {}
  ~HostWindow() override {
    if (IsCreated()) Destroy();
  }
  int32_t Count(uint32_t msg) const {
    return static_cast<int32_t>(std::count_if(Received().begin(), Received().end(),
                                              [msg](const OWL::Message& m) { return m.msg == msg; }));
  }
};

// A session opened for a parent without window object makes its own window
// object over the host's active window, which it does not own: closing the
// session leaves the host window's waiting messages and timers alone.
TEST_F(EditionLaunchTest, ClosingASessionLeavesTheHostWindowsMessagesAndTimers) {
  HostWindow host;
  host.Create();
  OWL::SetActiveWindow(host.GetHandle());
  ASSERT_TRUE(host.SetTimer(7, 100));
  OWL::PostMessage(&host, OWL::WM_USER + 1);
  void* other = EditionInitialiserAutonome(nullptr, false);
  ASSERT_NE(vrdscreens::Session(other), nullptr);
  ASSERT_NE(vrdscreens::Session(other)->ParentWindow, nullptr);
  EditionLibererAutonome(other);
  EXPECT_EQ(OWL::GetWindowPtr(host.GetHandle()), &host);
  OWL::DeliverPostedMessages();
  OWL::LetTimePass(100);
  EXPECT_EQ(host.Count(OWL::WM_USER + 1), 1);
  EXPECT_EQ(host.Count(WM_TIMER), 1);
  OWL::SetActiveWindow(nullptr);
}

}  // namespace
