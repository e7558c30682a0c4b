// A user's settings file that the report component cannot read (junk, too
// large, no read permission) is the user's: a session that changes nothing
// leaves its bytes as they are, and a session that changes a setting keeps
// it aside under another name, with a warning naming both, before writing
// the new settings. Each session is a program of its own, which reads the
// file afresh.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "suite/files.h"

namespace {

using suite::test::FolderEntries;
using suite::test::ReadWholeFile;
using suite::test::RunProgram;
using suite::test::WriteWholeFile;

// Capabilities that let root read any file: dropped for the session when the
// test runs as root, so that file permissions bind it as they bind a user.
constexpr const char* kSansPassePartout = "--bounding-set=-dac_override,-dac_read_search";

struct Damage {
  const char* nom;
  std::string contenu;
  mode_t mode;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"binaire", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), 0644},
      // Sound lines, but more of them than a settings file ever holds.
      {"trop grand", "[vrd_config]\nVRD_TEXTE_A=Cabinet Durand\n" + std::string(1 << 20, '\n'), 0644},
      {"sans droit de lecture", "[vrd_config]\nVRD_TEXTE_A=Cabinet Durand\n", 0},
  };
  return damages;
}

// What a session showed: the free text it ended with and its warnings.
struct Session {
  int status = -1;
  std::string texte_a;
  std::vector<std::string> warnings;
};

class ConfigurationIllisibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv("XDG_CONFIG_HOME")) precedent = value;
    racine = suite::test::TempFile("vrd", "config");
    std::filesystem::remove_all(racine);
    dossier = racine + "/tessaly";
    fichier = dossier + "/vrd_config.ini";
    setenv("XDG_CONFIG_HOME", racine.c_str(), 1);
  }
  void TearDown() override {
    if (precedent) setenv("XDG_CONFIG_HOME", precedent->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(racine);
  }

  // The settings folder holding `damage`'s file, and a copy of an older
  // unreadable file kept aside when `copie` is given.
  void Prepare(const Damage& damage, const char* copie = nullptr) {
    std::filesystem::remove_all(racine);
    std::filesystem::create_directories(dossier);
    WriteWholeFile(fichier, damage.contenu);
    if (copie) WriteWholeFile(fichier + ".illisible", copie);
    ASSERT_EQ(chmod(fichier.c_str(), damage.mode), 0);
  }

  // One session, setting the free text to `texte` when given.
  static Session Lance(const std::optional<std::string>& texte = std::nullopt) {
    std::vector<std::string> argv;
    if (geteuid() == 0) argv = {"setpriv", kSansPassePartout};
    argv.push_back(VRD_CONFIG_SESSION);
    if (texte) argv.push_back(*texte);
    const suite::test::ProgramRun run = RunProgram(argv);
    Session session;
    session.status = run.status;
    size_t debut = 0;
    for (size_t fin; (fin = run.out.find('\n', debut)) != std::string::npos; debut = fin + 1) {
      const std::string ligne = run.out.substr(debut, fin - debut);
      if (ligne.rfind("WARN ", 0) == 0) session.warnings.push_back(ligne.substr(5));
      else if (ligne.rfind("texte_a=", 0) == 0) session.texte_a = ligne.substr(8);
    }
    return session;
  }

  // True when the file holds `octets`, whatever its permissions, which it
  // keeps (a difference is told by the sizes: the files may be large).
  static ::testing::AssertionResult Contient(const std::string& chemin, const std::string& octets) {
    const std::string lus = Octets(chemin);
    if (lus == octets) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << chemin << " holds " << lus.size() << " other bytes than the "
                                         << octets.size() << " expected, starting with \"" << lus.substr(0, 80)
                                         << "\"";
  }
  static std::string Octets(const std::string& chemin) {
    struct stat info{};
    if (stat(chemin.c_str(), &info) != 0) return "<absent>";
    chmod(chemin.c_str(), 0600);
    const std::string octets = ReadWholeFile(chemin);
    chmod(chemin.c_str(), info.st_mode & 07777);
    return octets;
  }
  static mode_t Mode(const std::string& chemin) {
    struct stat info{};
    return stat(chemin.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  // True when sessions can be run without root's access to every file.
  static bool PermissionsLient() {
    return geteuid() != 0 || RunProgram({"setpriv", kSansPassePartout, "true"}).status == 0;
  }

  std::optional<std::string> precedent;
  std::string racine, dossier, fichier;
};

TEST_F(ConfigurationIllisibleTest, ASessionThatChangesNothingLeavesTheFileAsItIs) {
  ASSERT_TRUE(PermissionsLient()) << "setpriv cannot drop root's file capabilities here";
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.nom);
    Prepare(damage);
    const Session session = Lance();
    ASSERT_EQ(session.status, 0);
    EXPECT_EQ(session.texte_a, "");  // the defaults
    ASSERT_EQ(session.warnings.size(), 1u);
    EXPECT_NE(session.warnings[0].find(fichier), std::string::npos) << session.warnings[0];
    EXPECT_TRUE(Contient(fichier, damage.contenu));
    EXPECT_EQ(Mode(fichier), damage.mode);
    EXPECT_EQ(FolderEntries(dossier), std::vector<std::string>{"vrd_config.ini"});
  }
}

TEST_F(ConfigurationIllisibleTest, ASettingChangedKeepsTheUnreadableFileAside) {
  ASSERT_TRUE(PermissionsLient()) << "setpriv cannot drop root's file capabilities here";
  for (const bool copie_plus_ancienne : {false, true}) {
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(damage.nom) + (copie_plus_ancienne ? ", a copy kept aside before" : ""));
      Prepare(damage, copie_plus_ancienne ? "ancienne copie" : nullptr);
      const std::string mise_de_cote = fichier + (copie_plus_ancienne ? ".illisible.2" : ".illisible");

      Session session = Lance(std::string("Cabinet Martin"));
      ASSERT_EQ(session.status, 0);
      EXPECT_EQ(session.texte_a, "Cabinet Martin");
      ASSERT_EQ(session.warnings.size(), 2u);
      EXPECT_NE(session.warnings[1].find(fichier), std::string::npos) << session.warnings[1];
      EXPECT_NE(session.warnings[1].find(mise_de_cote), std::string::npos) << session.warnings[1];
      EXPECT_TRUE(Contient(mise_de_cote, damage.contenu));
      EXPECT_EQ(Mode(mise_de_cote), damage.mode);
      if (copie_plus_ancienne) {
        EXPECT_TRUE(Contient(fichier + ".illisible", "ancienne copie"));
      }

      // The next session reads the new file without a warning.
      session = Lance();
      ASSERT_EQ(session.status, 0);
      EXPECT_EQ(session.texte_a, "Cabinet Martin");
      EXPECT_TRUE(session.warnings.empty()) << session.warnings[0];
    }
  }
}

// The new settings file, written in place of an unreadable one, is read by
// no one who could not read the old one: a private file stays private.
TEST_F(ConfigurationIllisibleTest, TheNewFileGrantsNoOneMoreThanTheFileKeptAside) {
  ASSERT_TRUE(PermissionsLient()) << "setpriv cannot drop root's file capabilities here";
  const mode_t masque = umask(022);
  umask(masque);
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}, mode_t{0400}, mode_t{0}, mode_t{0666}}) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    SCOPED_TRACE(std::string("mode ") + octal);
    Prepare({"binaire", Damages()[0].contenu, mode});
    const Session session = Lance(std::string("Cabinet Martin"));
    ASSERT_EQ(session.status, 0);
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(Mode(fichier)));
    EXPECT_EQ(Mode(fichier), (0666 & ~masque) & (mode | 0600)) << "the new file is " << octal;
    EXPECT_EQ(Mode(fichier + ".illisible"), mode);
    EXPECT_EQ(Lance().texte_a, "Cabinet Martin");
  }
}

// A settings file that is a link to an unreadable file: the file the link
// names is the one replaced, so it is that file that is kept aside, beside
// it, and the link stays.
TEST_F(ConfigurationIllisibleTest, ThroughALinkTheFileItNamesIsKeptAsideBesideIt) {
  ASSERT_TRUE(PermissionsLient()) << "setpriv cannot drop root's file capabilities here";
  const Damage& damage = Damages()[0];
  Prepare(damage);
  const std::string reel = racine + "/ailleurs.ini";
  ASSERT_EQ(rename(fichier.c_str(), reel.c_str()), 0);
  ASSERT_EQ(symlink(reel.c_str(), fichier.c_str()), 0);

  Session session = Lance(std::string("Cabinet Martin"));
  ASSERT_EQ(session.status, 0);
  EXPECT_EQ(session.texte_a, "Cabinet Martin");
  EXPECT_TRUE(Contient(reel + ".illisible", damage.contenu));
  struct stat info{};
  ASSERT_EQ(lstat(fichier.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(FolderEntries(dossier), std::vector<std::string>{"vrd_config.ini"});
  session = Lance();
  EXPECT_EQ(session.texte_a, "Cabinet Martin");
  EXPECT_TRUE(session.warnings.empty());
}

}  // namespace
