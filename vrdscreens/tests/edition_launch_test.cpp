// The stand-alone preview launch and the dialog and direct-export launches:
// what each builds, what it hands on and what it leaves behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/FramePrint.h"
#include "owl/window.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using vrdscreens::LaunchHooks;

class EditionLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vrd::GlobalConfig::GetInstance().reset();
    wyq::misc::ClearStatements();
    param = EditionInitialiserAutonome(nullptr, false);
    session = static_cast<ZelEditionParam*>(param);
  }
  void TearDown() override {
    EditionLibererAutonome(param);
    LaunchHooks::ExecuteFrame = nullptr;
    LaunchHooks::EditionDialog = nullptr;
    LaunchHooks::PreferencesDialog = nullptr;
    LaunchHooks::PresenceTypeRapport = nullptr;
    LaunchHooks::EnableCtl3d = nullptr;
    vrd::GlobalConfig::GetInstance().reset();
  }

  void* param = nullptr;
  ZelEditionParam* session = nullptr;
};

// What the frame held while it ran.
struct FrameSeen {
  bool harbour = false, fixed_bar = false, type_combo = false, zoom_combo = false, temporaire = false, zoome = false;
  std::string caption_client;
};

TEST_F(EditionLaunchTest, PreviewBuildsItsBarsAndClientThenClearsTheSessionFields) {
  const struct {
    bool flat, temporaire, types;
  } cases[] = {{true, false, true}, {true, true, true}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flat) + std::to_string(c.temporaire));
    LaunchHooks::PresenceTypeRapport = [&] { return c.types; };
    FrameSeen seen;
    int runs = 0;
    LaunchHooks::ExecuteFrame = [&](TFramePrint& frame) {
      ++runs;
      EXPECT_EQ(session->Frame, &frame);
      seen.harbour = session->Harbor != nullptr;
      seen.fixed_bar = session->ControlBar != nullptr;
      seen.type_combo = session->ComboTypeRap != nullptr;
      seen.zoom_combo = session->ComboZoom != nullptr;
      auto* client = dynamic_cast<TClientPrint*>(frame.GetClientWindow());
      ASSERT_NE(client, nullptr);
      seen.temporaire = client->bEditionTemporaire;
      seen.zoome = client->bZoomDemarrage;
      seen.caption_client = client->NomClient;
    };
    EditionLancerApercuAutonomeZoome(nullptr, param, "Aperçu", "Dupont", c.flat, c.temporaire, true);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.harbour, c.flat);
    EXPECT_EQ(seen.fixed_bar, !c.flat);
    EXPECT_TRUE(seen.zoom_combo);
    EXPECT_EQ(seen.type_combo, c.types && !c.temporaire);
    EXPECT_EQ(seen.temporaire, c.temporaire);
    EXPECT_TRUE(seen.zoome);
    EXPECT_EQ(seen.caption_client, "Dupont");
    EXPECT_EQ(session->Frame, nullptr);
    EXPECT_EQ(session->Harbor, nullptr);
    EXPECT_EQ(session->DockBar, nullptr);
    EXPECT_EQ(session->ControlBar, nullptr);
    EXPECT_EQ(session->ComboZoom, nullptr);
    EXPECT_EQ(session->ComboTypeRap, nullptr);
  }
}

TEST_F(EditionLaunchTest, MissingThreeDimensionalControlsAreToldAndTheRunGoesOn) {
  LaunchHooks::EnableCtl3d = [] { throw std::runtime_error("absent"); };
  int runs = 0;
  LaunchHooks::ExecuteFrame = [&](TFramePrint&) { ++runs; };
  EditionLancerApercuAutonomeZoome(nullptr, param, "T", "C", true, true, false);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Impossible de trouver la DLL: CTL3DV2.DLL");
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].title, "Erreur");
}

TEST_F(EditionLaunchTest, DialogGetsItsModeAndOnlyActionOneOpensThePreviewAfterwards) {
  for (int16_t action : {0, 1, 2}) {
    std::vector<std::string> steps;
    LaunchHooks::EditionDialog = [&](TClientPrint& client) -> int16_t {
      steps.push_back("dialogue " + std::to_string(client.ModeEdition) + " " + client.NomClient);
      EXPECT_EQ(client.GetHandle(), nullptr);
      return action;
    };
    LaunchHooks::ExecuteFrame = [&](TFramePrint& frame) {
      auto* client = dynamic_cast<TClientPrint*>(frame.GetClientWindow());
      steps.push_back(std::string("apercu ") + (client->bEditionTemporaire ? "temporaire" : "profil"));
    };
    EditionLancerEditionDlgAutonome(nullptr, param, "Titre", "Dupont", 9);
    std::vector<std::string> expected{"dialogue 9 Dupont"};
    if (action == 1) expected.push_back("apercu profil");
    EXPECT_EQ(steps, expected) << action;
  }
}

TEST_F(EditionLaunchTest, ReportSelectionAnswersZeroAndLeavesNoWindowObjectBehind) {
  int dialogs = 0;
  LaunchHooks::PreferencesDialog = [&](TClientPrint& client) {
    ++dialogs;
    EXPECT_TRUE(client.bSelectionTypeRapport);
  };
  HWND active = reinterpret_cast<HWND>(0x4242);
  OWL::SetActiveWindow(active);
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(OWL::GetWindowPtr(active), nullptr);
  OWL::SetActiveWindow(nullptr);
}

}  // namespace
