// A setting the user's settings file cannot take (a settings folder or a
// file the user may not write, a full disk), confirmed in the page set-up
// window, in the word-processor preferences or through the facade: the user
// is told why in the window's own style (the facade answers false), and the setting is
// undone, in this session and the next. Root's capabilities are left aside
// while the setting is saved, so that permissions bind as they bind a user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "reglages_test.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "suite/permissions_bind.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

constexpr const char* kMiseEnPageNonEnregistree =
    "La mise en page n'a pas pu être enregistrée : elle reste inchangée.\n";
constexpr const char* kPreferencesNonEnregistrees =
    "Les préférences du traitement de texte n'ont pas pu être enregistrées : elles restent inchangées.\n";
constexpr const char* kReglagesAvant = "[vrd_config]\nVRD_TEXTE_A=Cabinet Martin\n";

// Where the settings are kept: the folder's and the file's permissions (no
// file when 0), and whether a setting can be saved there.
struct Dossier {
  const char* nom;
  mode_t dossier, fichier;
  bool ecrivable;
};
const Dossier kDossiersReglages[] = {
    {"dossier en lecture seule, sans fichier", 0500, 0, false},
    {"fichier en lecture seule", 0700, 0400, false},
    // Written in place: the user may write the file.
    {"dossier en lecture seule, fichier modifiable", 0500, 0600, true},
};

class ReglageNonEnregistreTest : public ReglagesTest {
 protected:
  void SetUp() override {
    ReglagesTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan", {Doc("Actif immobilier", kModule, 1)}}}));
  }
  // The settings folder as `d` says.
  void Prepare(const Dossier& d) {
    SansReglages();
    std::filesystem::create_directories(reglages);
    if (d.fichier != 0) {
      suite::test::WriteWholeFile(fichier, kReglagesAvant);
      ASSERT_EQ(chmod(fichier.c_str(), d.fichier), 0);
    }
    ASSERT_EQ(chmod(reglages.c_str(), d.dossier), 0);
  }
  // The settings file's bytes (none when absent).
  std::optional<std::string> Contenu() const {
    std::error_code absent;
    if (!std::filesystem::exists(fichier, absent)) return std::nullopt;
    return suite::test::ReadWholeFile(fichier);
  }
};

TEST_F(ReglageNonEnregistreTest, PageSetUpWindowTellsTheUserAndUndoesIt) {
  for (const Dossier& d : kDossiersReglages) {
    SCOPED_TRACE(d.nom);
    Prepare(d);
    const std::optional<std::string> avant = Contenu();
    {
      const suite::test::PermissionsBind permissions;
      EXPECT_TRUE(MiseEnPage([](dialogs::PageSetup& s) {
        s.margin_left = 3000;
        return true;
      }));
    }
    const std::optional<std::string> apres = Contenu();
    dialogs::PageSetup vue;
    MiseEnPage([&vue](dialogs::PageSetup& s) {
      vue = s;
      return false;
    });
    if (d.ecrivable) {
      EXPECT_TRUE(wyq::misc::Statements().empty());
      EXPECT_EQ(vue.margin_left, 3000);
      EXPECT_NE(Contenu().value_or("").find("VRD_MARGE_GAUCHE=3\n"), std::string::npos);
      continue;
    }
    ASSERT_EQ(wyq::misc::Statements().size(), 1u);
    const wyq::misc::Statement& message = wyq::misc::Statements()[0];
    EXPECT_EQ(message.text.rfind(kMiseEnPageNonEnregistree, 0), 0u) << message.text;
    EXPECT_NE(message.text.find(fichier), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("accès refusé"), std::string::npos) << message.text;
    EXPECT_EQ(message.kind, 2);
    EXPECT_EQ(message.title, "");
    EXPECT_EQ(vue.margin_left, 1500);
    EXPECT_TRUE(apres == avant) << "the settings file changed";
    EXPECT_EQ(Relance(fichier).champs.at("margin_left"), "1500");
  }
}

TEST_F(ReglageNonEnregistreTest, WordProcessorPreferencesTellTheUserAndStayOpen) {
  for (const Dossier& d : kDossiersReglages) {
    SCOPED_TRACE(d.nom);
    Prepare(d);
    const std::optional<std::string> avant = Contenu();
    std::string ouverte_sur;
    {
      const suite::test::PermissionsBind permissions;
      EXPECT_TRUE(Traitement([&](Preferences& p) {
        p.Type(Preferences::Program, "/opt/writer.exe");
        p.Press(Preferences::Ok);
        if (!d.ecrivable) {
          ouverte_sur = p.Text(Preferences::Program);
          p.Press(Preferences::Cancel);
        }
      }));
    }
    const std::optional<std::string> apres = Contenu();
    std::string vu;
    Traitement([&vu](Preferences& p) {
      vu = p.Text(Preferences::Program);
      p.Press(Preferences::Cancel);
    });
    if (d.ecrivable) {
      EXPECT_TRUE(KLB::RecordedMessages().empty());
      EXPECT_EQ(vu, "/opt/writer.exe");
      continue;
    }
    ASSERT_EQ(KLB::RecordedMessages().size(), 1u);
    const KLB::Message& message = KLB::RecordedMessages()[0];
    EXPECT_EQ(message.text.rfind(kPreferencesNonEnregistrees, 0), 0u) << message.text;
    EXPECT_NE(message.text.find(fichier), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("accès refusé"), std::string::npos) << message.text;
    EXPECT_EQ(message.style, 16u);
    EXPECT_EQ(ouverte_sur, "/opt/writer.exe");  // the window stayed open on what was typed
    EXPECT_EQ(vu, "");
    EXPECT_TRUE(apres == avant) << "the settings file changed";
    EXPECT_EQ(Relance(fichier).autres.at("traitement.programme"), "");
  }
}

TEST_F(ReglageNonEnregistreTest, FacadeAnswersFalseAndKeepsTheSetting) {
  for (const Dossier& d : kDossiersReglages) {
    SCOPED_TRACE(d.nom);
    Prepare(d);
    const std::string texte_a = Vrd::get_data(Vrd::data_texte_a);
    bool stocke = false;
    {
      const suite::test::PermissionsBind permissions;
      stocke = Vrd::set_data(Vrd::data_texte_a, "Cabinet Durand");
    }
    EXPECT_EQ(stocke, d.ecrivable);
    EXPECT_EQ(Vrd::get_data(Vrd::data_texte_a), d.ecrivable ? "Cabinet Durand" : texte_a);
    EXPECT_EQ(Relance(fichier).autres.at("donnee.texte_a"), d.ecrivable ? "Cabinet Durand" : texte_a);
  }
}

// The file system of the settings folder full (a small tmpfs filled up):
// each window tells the user the disk is full, the facade answers false, and
// nothing changes; with room again, the next save keeps every setting.
TEST_F(ReglageNonEnregistreTest, FullDiskTellsTheUserAndChangesNothing) {
  const std::string home = dossier + "/config";
  std::filesystem::create_directories(home);
  if (::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no file system may be mounted";
  struct Demonte {
    std::string point;
    ~Demonte() { ::umount2(point.c_str(), MNT_DETACH); }
  } demonte{home};
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
  const std::string remplissage = home + "/remplissage";
  {
    const int fd = ::open(remplissage.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string bloc(4096, 'z');
    while (::write(fd, bloc.data(), bloc.size()) > 0) {
    }
    while (::write(fd, bloc.data(), 1) > 0) {
    }
    ::close(fd);
  }
  const std::string avant = suite::test::ReadWholeFile(fichier);

  EXPECT_TRUE(MiseEnPage([](dialogs::PageSetup& s) {
    s.margin_left = 3000;
    return true;
  }));
  std::string ouverte_sur;
  EXPECT_TRUE(Traitement([&](Preferences& p) {
    p.Type(Preferences::Program, "/opt/writer.exe");
    p.Press(Preferences::Ok);
    ouverte_sur = p.Text(Preferences::Program);
    p.Press(Preferences::Cancel);
  }));
  EXPECT_FALSE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));

  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text.rfind(kMiseEnPageNonEnregistree, 0), 0u);
  EXPECT_NE(wyq::misc::Statements()[0].text.find("disque plein"), std::string::npos) << wyq::misc::Statements()[0].text;
  ASSERT_EQ(KLB::RecordedMessages().size(), 1u);
  EXPECT_EQ(KLB::RecordedMessages()[0].text.rfind(kPreferencesNonEnregistrees, 0), 0u);
  EXPECT_NE(KLB::RecordedMessages()[0].text.find("disque plein"), std::string::npos) << KLB::RecordedMessages()[0].text;
  EXPECT_EQ(ouverte_sur, "/opt/writer.exe");
  EXPECT_TRUE(suite::test::ReadWholeFile(fichier) == avant) << "the settings file changed";
  EXPECT_EQ(MiseEnPageVue().margin_left, 1500);
  EXPECT_EQ(ProgrammeVu(), "");
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b), "");

  std::filesystem::remove(remplissage);
  EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.autres.at("donnee.texte_a"), "Cabinet Martin");
  EXPECT_EQ(sonde.autres.at("donnee.texte_b"), "Cabinet Durand");
  EXPECT_EQ(sonde.champs.at("margin_left"), "1500");
  EXPECT_EQ(sonde.autres.at("traitement.programme"), "");
}

// The reason the user is told, and the log line, are Windows-1252 texts
// whatever the locale of the host (a French locale's system messages are in
// UTF-8).
TEST_F(ReglageNonEnregistreTest, ReasonIsWindows1252WhateverTheLocale) {
  const std::string precedente = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "fr_FR.UTF-8 locale not installed";
  Prepare(kDossiersReglages[0]);
  suite::test::LogCapture journal;
  {
    const suite::test::PermissionsBind permissions;
    MiseEnPage([](dialogs::PageSetup& s) {
      s.margin_left = 3000;
      return true;
    });
  }
  std::setlocale(LC_ALL, precedente.c_str());
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  const std::vector<suite::test::LogLine> erreurs = journal.Lines("tessaly.vrd", "ERROR");
  ASSERT_FALSE(erreurs.empty());
  for (const std::string& texte : {wyq::misc::Statements()[0].text, erreurs[0].text}) {
    EXPECT_NE(texte.find("accès refusé"), std::string::npos) << texte;
    EXPECT_EQ(texte.find('\xc3'), std::string::npos) << texte;  // no UTF-8 "é"
  }
}

}  // namespace
}  // namespace vrd::test
