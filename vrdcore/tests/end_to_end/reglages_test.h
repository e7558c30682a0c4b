// What the end-to-end tests of the user's settings share: a host's session
// whose settings folder is the test's own ($XDG_CONFIG_HOME while it runs),
// and the page set-up window and the word-processor preferences opened
// through the facade.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "prochaine_session.h"
#include "session.h"
#include "settings_file.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {

class ReglagesTest : public SessionTest {
 protected:
  using Preferences = vrdscreens::dialogs::WordProcessorDialog;

  void SetUp() override {
    SessionTest::SetUp();
    config_home = std::make_unique<ConfigHome>(dossier + "/config");
    reglages = dossier + "/config/tessaly";
    fichier = reglages + "/vrd_config.ini";
  }
  void TearDown() override {
    SansReglages();
    config_home.reset();
    SessionTest::TearDown();
  }

  // A user who never set anything: no settings folder, the defaults and no
  // saved text in this process, no script, no message shown.
  void SansReglages() const {
    std::error_code absent;
    std::filesystem::permissions(reglages, std::filesystem::perms::owner_all, absent);
    std::filesystem::remove_all(dossier + "/config", absent);
    SettingsAfresh();
    vrdscreens::dialogs::ResetScripts();
    wyq::misc::ClearStatements();
    KLB::ClearMessages();
  }

  // The page set-up window opened through the facade, `script` answering it.
  bool MiseEnPage(std::function<bool(vrdscreens::dialogs::PageSetup&)> script) const {
    vrdscreens::dialogs::SetPageSetupScript(std::move(script));
    auto edition = Profil();
    Vrd vrd;
    return vrd.mise_en_page(nullptr, *edition);
  }
  // What the page set-up window shows when it opens (then cancelled).
  vrdscreens::dialogs::PageSetup MiseEnPageVue() const {
    vrdscreens::dialogs::PageSetup vue;
    MiseEnPage([&vue](vrdscreens::dialogs::PageSetup& s) {
      vue = s;
      return false;
    });
    return vue;
  }
  // The word-processor preferences opened through the facade.
  static bool Traitement(std::function<void(Preferences&)> script) {
    vrdscreens::dialogs::SetWordProcessorScript(std::move(script));
    Vrd vrd;
    return vrd.options_export(nullptr);
  }
  // The program the word-processor preferences show when they open.
  static std::string ProgrammeVu() {
    std::string vu = "?";
    Traitement([&vu](Preferences& d) {
      vu = d.Text(Preferences::Program);
      d.Press(Preferences::Cancel);
    });
    return vu;
  }

  std::string reglages, fichier;
  std::unique_ptr<ConfigHome> config_home;
};

}  // namespace vrd::test
