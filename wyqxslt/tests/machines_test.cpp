// Migrations on machines as users have them: a process whose descriptors
// are near their limit, a batch job whose working folder was removed. Each
// case runs in a process of its own, forked from a test program that never
// migrates itself: the working folder that relative folders are taken from
// is the one the case's first scan sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "chain_folders.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "wyqfile/atomic_file.h"
#include "wyqxslt/XMLTransform.h"

namespace {

using wyqxslt_test::kLogger;

std::string marque(const std::string& xml, const std::string& xslPath) {
  return xml + "|" + xslPath.substr(xslPath.rfind('/') + 1);
}

// A folder of the test's own holding the two sheets from 2.2 to 2.4.
std::string DossierDeFeuilles(const std::string& name) {
  const std::string dossier = suite::test::TempFile("wyqxslt", name);
  ::mkdir(dossier.c_str(), 0700);
  for (const char* sheet : {"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"}) {
    std::ofstream(dossier + "/" + sheet) << "<xsl/>";
  }
  return dossier;
}

const char* const kAttendu = "<qmx/>|upgrade_020200_to_020300.xsl|upgrade_020300_to_020400.xsl";

// Runs `cas` in a child process; its exit status (0 when every check held,
// else the number of the first that failed, from 4 on, 1 being the
// sanitizers', 2 an exception; -1 when it did not exit). The child never
// goes back into the test program.
int DansUnProcessus(const std::function<int()>& cas) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      ::_exit(cas());
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A migration that cannot read its folder: false, the text given back as it
// was, and an ERROR line that says why (in `log`, cleared first).
int Refusee(suite::test::LogCapture& log, const std::string& folder, const std::string& line) {
  log.Clear();
  std::string out = "avant";
  if (XMLTransform("<qmx/>", "2.2", out, "2.4", folder)) return 10;
  if (out != "avant") return 11;
  if (!log.Contains(kLogger, "ERROR", line)) return 12;
  if (!log.Contains(kLogger, "ERROR", "XMLTransform:Leaving: Aucune feuille de transformation n'a été trouvée <= KO")) {
    return 13;
  }
  return 0;
}

// A migration of the folder that goes through.
int Migree(const std::string& folder) {
  std::string out;
  if (!XMLTransform("<qmx/>", "2.2", out, "2.4", folder)) return 20;
  return out == kAttendu ? 0 : 21;
}

class Machines : public ::testing::Test {
 protected:
  void SetUp() override { registerXSLTransformer(&marque); }
  void TearDown() override { registerXSLTransformer(nullptr); }
};

// With no descriptor left the folder cannot be listed: the migration fails
// and says so, and the catalogue keeps nothing of it, so that once
// descriptors are back the folder is read. (The process first migrates with
// another folder, as a host's earlier runs would, which sets up what a
// process sets up once: in the test build the sanitizer's record of the
// types a migration uses, which it makes through a pipe.)
TEST_F(Machines, AFolderListedWithNoDescriptorLeftIsReadOnceTheyAreBack) {
  const std::string avant = DossierDeFeuilles("avant");
  const std::string dossier = DossierDeFeuilles("feuilles");
  const auto cas = [&] {
    suite::test::LogCapture log;
    if (Migree(avant) != 0) return 4;
    rlimit normale{};
    ::getrlimit(RLIMIT_NOFILE, &normale);
    int plusHaut = 2;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
      while (const dirent* entry = ::readdir(dir)) plusHaut = std::max(plusHaut, std::atoi(entry->d_name));
      ::closedir(dir);
    }
    const rlimit pleine{static_cast<rlim_t>(plusHaut + 1), normale.rlim_max};
    if (::setrlimit(RLIMIT_NOFILE, &pleine) != 0) return 5;
    while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
    }
    const int refusee = Refusee(log, dossier,
                                "XMLTransformLocal:GetMapConversion: Le sous-répertoire " + dossier +
                                    " n'a pas pu être lu (" + std::strerror(EMFILE) + ") <= KO");
    if (refusee != 0) return refusee;
    if (::setrlimit(RLIMIT_NOFILE, &normale) != 0) return 6;
    return Migree(dossier);
  };
  EXPECT_EQ(DansUnProcessus(cas), 0)
      << "2: an exception, 4: the first migration failed, 5-6: limits, 1x: the refusal, 2x: the migration once "
         "descriptors are back";
  wyq::file::RemoveTree(avant);
  wyq::file::RemoveTree(dossier);
}

// A first migration from a working folder removed under the process: a
// relative folder names nothing and the migration fails, saying why; an
// absolute one migrates. Once the process is in a working folder again, the
// first scan that can tell it keeps it: a relative folder is taken from it.
TEST_F(Machines, AFirstScanFromARemovedWorkingFolderFailsForRelativeFolders) {
  const std::string dossier = DossierDeFeuilles("feuilles");
  const std::string retour = suite::test::TempFile("wyqxslt", "retour");
  ::mkdir(retour.c_str(), 0700);
  ::symlink(dossier.c_str(), (retour + "/xslt").c_str());
  for (const bool absolu : {false, true}) {
    SCOPED_TRACE(absolu ? "absolute folder first" : "relative folder first");
    const auto cas = [&] {
      const std::string parti = suite::test::TempFile("wyqxslt", "parti");
      if (::mkdir(parti.c_str(), 0700) != 0 || ::chdir(parti.c_str()) != 0 || ::rmdir(parti.c_str()) != 0) return 4;
      if (absolu && Migree(dossier) != 0) return 5;
      suite::test::LogCapture log;
      const int refusee = Refusee(log, "xslt",
                                  "XMLTransformLocal:GetMapConversion: Le sous-répertoire xslt n'a pas été trouvé : "
                                  "le dossier de travail est introuvable (" +
                                      std::string(std::strerror(ENOENT)) + ") <= KO");
      if (refusee != 0) return refusee;
      if (::chdir(retour.c_str()) != 0) return 6;
      return Migree("xslt");
    };
    EXPECT_EQ(DansUnProcessus(cas), 0)
        << "2: an exception, 4-6: setting up, 1x: the refusal, 2x: the migration from the working folder found again";
  }
  wyq::file::RemoveTree(retour);
  wyq::file::RemoveTree(dossier);
}

}  // namespace
