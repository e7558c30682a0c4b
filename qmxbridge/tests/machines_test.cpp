// Runs on machines as users have them: a process whose descriptors are near
// their limit, a batch job whose working folder was removed. Each run is made
// in a process of its own, forked from a test that never migrates, from a
// working folder of the test's own, so that the catalogue of stylesheets is
// scanned in that run.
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
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "suite/files.h"
#include "test_qmx.h"
#include "wyqfile/atomic_file.h"
#include "wyqxslt/XMLTransform.h"

namespace {

using qmxtest::Adaptateur;
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

void traite(Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) { self.AddError("Traité", "INF"); }

// What a run did, as the process that made it tells it.
struct Issue {
  bool ended = false;   // the process ended by itself (no signal)
  int appels = -1;      // runs of the adapter
  std::string thrown;   // what Execute threw ("bad_alloc", "other" for what is neither)
  std::string erreur;   // the last error
  std::string reponse;  // what Execute answered
};

// Runs `run` in a child process prepared by `prepare`; the child writes
// what came out through a pipe opened before it was prepared.
Issue DansUnProcessus(const std::function<void()>& prepare, const std::function<Issue()>& run) {
  int canal[2];
  if (::pipe2(canal, O_CLOEXEC) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // The child never goes back into the test program.
    try {
      ::close(canal[0]);
      prepare();
      const Issue issue = run();
      const std::string message = std::to_string(issue.appels) + '\n' + issue.thrown + '\n' + issue.erreur + '\n' +
                                  std::to_string(issue.reponse.size()) + '\n' + issue.reponse;
      const bool sent = ::write(canal[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
      ::_exit(sent ? 0 : 1);
    } catch (...) {
      ::_exit(2);
    }
  }
  ::close(canal[1]);
  std::string recu;
  char bloc[4096];
  for (ssize_t n; (n = ::read(canal[0], bloc, sizeof bloc)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    recu.append(bloc, static_cast<size_t>(n));
  }
  ::close(canal[0]);
  int status = 0;
  Issue issue;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return issue;
  issue.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const auto ligne = [&recu](std::size_t& from) {
    const auto end = recu.find('\n', from);
    const std::string text = recu.substr(from, end - from);
    from = end == std::string::npos ? recu.size() : end + 1;
    return text;
  };
  std::size_t at = 0;
  issue.appels = std::atoi(ligne(at).c_str());
  issue.thrown = ligne(at);
  issue.erreur = ligne(at);
  ligne(at);
  issue.reponse = recu.substr(at);
  return issue;
}

// Sets up in a process what a process sets up once, as a host's earlier
// runs would have (the loggers, the transformer library's first load, and
// in the test build the sanitizer's record of the types a run uses, which it
// makes through a pipe), without scanning the stylesheets of the working
// folder: the migration of another folder, and runs of each mode that do
// not migrate, which succeed, fail to load, fail to save.
void Echauffer() {
  std::string migre;
  XMLTransform(qmxtest::kRequete22, "2.2", migre, "2.4", std::string(QMXBRIDGE_FIXTURES) + "/QMX/xslt");
  const auto executer = [](const std::string& data, bool fichier) {
    Adaptateur adapter(data, traite);
    adapter.SetModeString(!fichier);
    try {
      adapter.Execute();
    } catch (const std::runtime_error& e) {
      static_cast<void>(e.what());
    }
  };
  executer(qmxtest::kRequete24, false);
  executer("", false);
  const std::string path = suite::test::TempFile("qmxbridge", "echauffement_" + std::to_string(::getpid()));
  WriteWholeFile(path, qmxtest::kRequete24);
  executer(path, true);
  ::unlink(path.c_str());
  executer(path + "/absent/requete.xml", true);
  executer("/", true);
}

// Leaves the process exactly `libres` descriptors: its limit lowered just
// above its highest open descriptor, the ones free below taken.
void DescripteursLibres(int libres) {
  int plusHaut = 2;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(dir)) plusHaut = std::max(plusHaut, std::atoi(entry->d_name));
    ::closedir(dir);
  }
  const rlimit limite{static_cast<rlim_t>(plusHaut + 1 + libres), static_cast<rlim_t>(plusHaut + 1 + libres)};
  if (::setrlimit(RLIMIT_NOFILE, &limite) != 0) ::_exit(3);
  for (;;) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    if (fd > plusHaut) {
      ::close(fd);
      break;
    }
  }
}

// The process's working folder, made for it and removed under it.
void DossierDeTravailSupprime() {
  const std::string dossier = suite::test::TempFile("qmxbridge", "travail_" + std::to_string(::getpid()));
  if (::mkdir(dossier.c_str(), 0700) != 0 || ::chdir(dossier.c_str()) != 0 || ::rmdir(dossier.c_str()) != 0) {
    ::_exit(3);
  }
}

// A run of an adapter that marks its response, in the exception mode 4.
Issue Executer(Adaptateur& adapter) {
  Issue issue;
  try {
    issue.reponse = adapter.Execute();
  } catch (const std::bad_alloc&) {
    issue.thrown = "bad_alloc";
  } catch (const std::runtime_error& e) {
    issue.thrown = e.what();
    if (issue.thrown.empty()) issue.thrown = "runtime_error";
  } catch (...) {
    issue.thrown = "other";
  }
  issue.appels = adapter.appels;
  issue.erreur = adapter.GetDerniereErreur();
  return issue;
}

const std::string kMigrationEntree = "Echec lors de la transformation du flux entrée.";

// A working folder of the test's own, whose QMX folder is the fixtures' (a
// link): the stylesheets of the runs made there are catalogued under a
// folder no earlier run catalogued.
class Machines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(travail_.c_str(), 0700), 0) << std::strerror(errno);
    ASSERT_EQ(::symlink(QMXBRIDGE_FIXTURES "/QMX", (travail_ + "/QMX").c_str()), 0) << std::strerror(errno);
  }
  void TearDown() override { wyq::file::RemoveTree(travail_); }

  // In the process of a run: into the working folder, set up, then only
  // `libres` descriptors left.
  std::function<void()> Preparer(int libres) const {
    return [this, libres] {
      if (::chdir(travail_.c_str()) != 0) ::_exit(3);
      Echauffer();
      DescripteursLibres(libres);
    };
  }

  const std::string travail_ = suite::test::TempFile("qmxbridge", "travail");
};

// A request of version 2.2 migrated, in string mode, with fewer and fewer
// descriptors left: the run never throws (the default exception mode);
// either it answers the migrated response, or its response says ERR and the
// last error tells the same failure. With none left, the catalogue of
// stylesheets cannot be read: the migration fails, and says so.
TEST_F(Machines, AStringRunWithDescriptorsNearTheLimitAnswersItsResponse) {
  bool repondu = false;
  for (int libres = 0; libres < 48 && !repondu; ++libres) {
    SCOPED_TRACE(std::to_string(libres) + " descriptors left");
    const Issue issue = DansUnProcessus(Preparer(libres), [] {
      Adaptateur adapter(qmxtest::kRequete22, traite);
      adapter.SetActiveTransformIn(true);
      return Executer(adapter);
    });
    ASSERT_TRUE(issue.ended);
    EXPECT_EQ(issue.thrown, "");
    ASSERT_NE(issue.reponse, "") << issue.erreur;
    const qmxtest::Statut statut = qmxtest::StatutDe(issue.reponse);
    repondu = statut.code == "OK";
    if (repondu) {
      EXPECT_EQ(issue.erreur, "");
      EXPECT_NE(issue.reponse.find("id=\"Hélène\""), std::string::npos) << issue.reponse;
      continue;
    }
    ASSERT_EQ(statut.messages.size(), 1u);
    EXPECT_EQ(issue.erreur.rfind(statut.messages[0].texte.substr(0, statut.messages[0].texte.size() - 1), 0), 0u)
        << issue.erreur;
    if (libres == 0) {
      EXPECT_EQ(statut.messages[0].texte, kMigrationEntree);
    }
  }
  EXPECT_TRUE(repondu);
}

// The same in file mode: the request file holds either the whole migrated
// response or the request as it was, and then the failure is the last error
// and is thrown (bit 4, whose response cannot be in the file). With few
// descriptors left the request cannot be read, then the response cannot be
// written; each is told with the system's reason.
TEST_F(Machines, AFileRunWithDescriptorsNearTheLimitKeepsTheRequestOrSaves) {
  const std::string path = suite::test::TempFile("qmxbridge", "requete.xml");
  bool repondu = false;
  bool garde = false;
  for (int libres = 0; libres < 48 && !repondu; ++libres) {
    SCOPED_TRACE(std::to_string(libres) + " descriptors left");
    WriteWholeFile(path, qmxtest::kRequete22);
    const Issue issue = DansUnProcessus(Preparer(libres), [&path] {
      Adaptateur adapter(path, traite);
      adapter.SetModeString(false);
      adapter.SetActiveTransformIn(true);
      return Executer(adapter);
    });
    ASSERT_TRUE(issue.ended);
    const std::string contenu = ReadWholeFile(path);
    if (contenu == qmxtest::kRequete22) {
      garde = true;
      ASSERT_NE(issue.thrown, "");
      EXPECT_EQ(issue.erreur.rfind(issue.thrown.substr(0, issue.thrown.size() - 1), 0), 0u)
          << issue.erreur << " / " << issue.thrown;
      EXPECT_NE(issue.erreur.find(std::strerror(EMFILE)), std::string::npos) << issue.erreur;
      continue;
    }
    repondu = true;
    EXPECT_EQ(issue.thrown, "");
    EXPECT_EQ(issue.erreur, "");
    EXPECT_NE(contenu.find("id=\"Hélène\""), std::string::npos) << contenu;
    EXPECT_EQ(qmxtest::StatutDe(contenu).code, "OK") << contenu;
  }
  EXPECT_TRUE(garde);
  EXPECT_TRUE(repondu);
  ::unlink(path.c_str());
}

// A batch job whose working folder was removed before the run: the
// stylesheets, found from the working folder, cannot be found, and a request
// named relative to it cannot be read. Each run tells it through its
// channels (the ERR response, the last error, thrown with bit 4 where the
// response cannot be in the file); what needs neither runs as anywhere.
TEST_F(Machines, ARunFromARemovedWorkingFolderTellsWhatItCouldNotFind) {
  const std::string path = suite::test::TempFile("qmxbridge", "requete.xml");
  const struct {
    const char* name;
    bool fichier;  // file mode, the request at `path`
    bool relatif;  // the path named relative to the working folder
    bool migration;
    bool dejaCatalogue;  // a migration ran before the folder went
    std::string erreur;  // the start of the last error, "" when the run succeeds
    bool reponseEcrite;  // the response replaced the request (file mode)
  } cases[] = {
      {"text migrated", false, false, true, false, kMigrationEntree, false},
      {"text migrated, catalogue read before", false, false, true, true, kMigrationEntree, false},
      {"text not migrated", false, false, false, false, "", false},
      {"file migrated", true, false, true, false, kMigrationEntree, false},
      {"file not migrated", true, false, false, false, "", true},
      {"file named relative", true, true, false, false,
       "Impossible de charger le flux : cannot tell the working folder", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(path, qmxtest::kRequete22);
    const Issue issue = DansUnProcessus(
        [&c] {
          if (c.dejaCatalogue) {
            Adaptateur avant(qmxtest::kRequete22);
            avant.SetActiveTransformIn(true);
            avant.Execute();
          }
          DossierDeTravailSupprime();
        },
        [&c, &path] {
          const std::string requete = !c.fichier ? qmxtest::kRequete22 : c.relatif ? "requete.xml" : path;
          Adaptateur adapter(requete, traite);
          adapter.SetModeString(!c.fichier);
          adapter.SetActiveTransformIn(c.migration);
          return Executer(adapter);
        });
    ASSERT_TRUE(issue.ended);
    EXPECT_EQ(issue.erreur.rfind(c.erreur, 0), 0u) << issue.erreur;
    EXPECT_EQ(issue.erreur.empty(), c.erreur.empty()) << issue.erreur;
    const std::string contenu = ReadWholeFile(path);
    if (!c.fichier) {
      EXPECT_EQ(issue.thrown, "");
      EXPECT_EQ(qmxtest::StatutDe(issue.reponse).code, c.erreur.empty() ? "OK" : "ERR") << issue.reponse;
    } else if (c.reponseEcrite) {
      EXPECT_EQ(issue.thrown, "");
      EXPECT_EQ(qmxtest::StatutDe(contenu).code, "OK") << contenu;
    } else {
      EXPECT_EQ(contenu, qmxtest::kRequete22);
      EXPECT_EQ(issue.erreur.rfind(issue.thrown.substr(0, issue.thrown.size() - 1), 0), 0u)
          << issue.erreur << " / " << issue.thrown;
    }
    EXPECT_EQ(issue.appels, c.erreur.empty() ? 1 : 0);
  }
  ::unlink(path.c_str());
}

}  // namespace
