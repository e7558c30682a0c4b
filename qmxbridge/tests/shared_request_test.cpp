// The request file of a run in file mode, shared with other processes of the
// user and with colleagues: a write in place running while the run reads it,
// a lock refused, a study saved there while the run works.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qmxbridge/FichierRequete.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/second_process.h"
#include "test_qmx.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

namespace {

using qmxtest::Adaptateur;
using qmxtest::Message;
using qmxtest::StatutDe;
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

// A request whose two persons carry these ids; requests of equal ids'
// lengths have equal lengths, and differ only in their ids.
std::string Requete(const std::string& premier, const std::string& second) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<qmx version=\"2.4\"><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/></services>"
         "<etudes><etude id=\"E1\"><personnes><personne id=\"" +
         premier + "\"/><personne id=\"" + second + "\"/></personnes></etude></etudes></qmx>";
}

const std::string kAncienne = Requete("ancien1", "ancien2");
const std::string kNouvelle = Requete("nouvel1", "nouvel2");
// A write in place stopped here holds the new first id and the old second.
const std::size_t kMoitie = kNouvelle.find("<personne id=\"nouvel2\"");

// What a reader read: 0 the whole new request, 1 the whole old one, 2 the
// two mixed, 3 nothing.
int Vu(const std::string& premier, const std::string& second) {
  if (premier == "nouvel1" && second == "nouvel2") return 0;
  if (premier == "ancien1" && second == "ancien2") return 1;
  if (premier.empty() && second.empty()) return 3;
  return 2;
}

int VuDans(const std::string& text) {
  const bool premier = text.find("\"nouvel1\"") != std::string::npos;
  const bool second = text.find("\"nouvel2\"") != std::string::npos;
  if (text.empty()) return 3;
  if (premier && second) return 0;
  if (!premier && !second) return 1;
  return 2;
}

// An adapter that notes the ids of the study's two persons.
Adaptateur::Corps NoteLesPersonnes(std::string& premier, std::string& second) {
  return [&premier, &second](Adaptateur&, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
    QMX_mapping::Cpersonnes_type personnes = in.Getetudes().GetetudeAt(0).Getpersonnes();
    premier = std::string(personnes.GetpersonneAt(0).Getid());
    second = std::string(personnes.GetpersonneAt(1).Getid());
  };
}

// Each test's request file in a folder of its own.
class SharedRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0) << std::strerror(errno);
    WriteWholeFile(path_, kAncienne);
  }
  void TearDown() override { wyq::file::RemoveTree(folder_); }

  const std::string folder_ = suite::test::TempFile("qmxbridge", "partage");
  const std::string path_ = folder_ + "/requete.xml";
};

// Waits until the process `pid` sleeps between two tries of a lock (the only
// sleep of the file helper), or has ended, looking every 200 microseconds at
// most 150000 times (a guard).
void AttendQuIlAttendeOuFinisse(pid_t pid) {
  const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
  for (int look = 0; look < 150000; ++look) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return;
    const std::string now = ReadWholeFile(syscall);
    if (now.rfind("230 ", 0) == 0 || now.rfind("35 ", 0) == 0) return;  // clock_nanosleep, nanosleep
    ::usleep(200);
  }
}

// A colleague writes the new request in place of the old one, by hand, under
// the file's lock, and stops halfway while a reader reads the file; the
// reader runs in a process of its own. Whoever reads it (a run, a staged
// load, the reader of QMX files the study link uses) waits for the write to
// end and reads the whole new request, never the two mixed.
TEST_F(SharedRequest, AReaderWaitsForAColleaguesWriteInPlaceAndReadsItWhole) {
  const struct {
    const char* name;
    std::function<int(const std::string&)> lire;
  } readers[] = {
      {"a run",
       [](const std::string& path) {
         std::string premier, second;
         Adaptateur adapter(path, NoteLesPersonnes(premier, second));
         adapter.SetModeString(false);
         adapter.Execute();
         return Vu(premier, second);
       }},
      {"a staged load",
       [](const std::string& path) {
         std::string premier, second;
         Adaptateur m(path);
         m.SetModeString(false);
         if (!m.Load("")) return 3;
         Adaptateur lecteur("", NoteLesPersonnes(premier, second));
         m.Execute(lecteur);
         m.Save();
         return Vu(premier, second);
       }},
      {"the reader of QMX files",
       [](const std::string& path) {
         const qmxbridge::FichierRequete fichier = qmxbridge::LireFichierRequete(path);
         return fichier.etat == qmxbridge::FichierRequete::Lu ? VuDans(fichier.contenu) : 3;
       }},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.name);
    WriteWholeFile(path_, kAncienne);
    auto verrou = std::make_shared<std::unique_ptr<wyq::file::FileLock>>();
    const std::string path = path_;
    suite::test::SecondProcess collegue({
        [verrou, path] {
          *verrou = std::make_unique<wyq::file::FileLock>(path, wyq::file::FileLock::Kind::Exclusive);
          const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
          const bool written = fd >= 0 && ::pwrite(fd, kNouvelle.data(), kMoitie, 0) == static_cast<ssize_t>(kMoitie);
          ::close(fd);
          return written;
        },
        [verrou, path] {
          const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
          const std::size_t reste = kNouvelle.size() - kMoitie;
          const bool written = fd >= 0 && ::pwrite(fd, kNouvelle.data() + kMoitie, reste,
                                                   static_cast<off_t>(kMoitie)) == static_cast<ssize_t>(reste);
          ::close(fd);
          verrou->reset();
          return written;
        },
    });
    ASSERT_TRUE(collegue.Step());  // halfway, the lock held
    std::fflush(nullptr);
    const pid_t lecteur = ::fork();
    ASSERT_GE(lecteur, 0);
    if (lecteur == 0) {
      try {
        ::_exit(reader.lire(path_));
      } catch (...) {
        ::_exit(4);
      }
    }
    AttendQuIlAttendeOuFinisse(lecteur);
    EXPECT_TRUE(collegue.Step());  // the write ends, the lock let go
    int status = 0;
    ASSERT_EQ(::waitpid(lecteur, &status, 0), lecteur);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0 new, 1 old, 2 mixed, 3 nothing read, 4 an exception";
  }
}

// A lock the file system refuses for a reason of its own refuses the read,
// with that reason: the request is kept, the run says why. A file system
// that takes no lock at all is read without one, as before locks.
TEST_F(SharedRequest, ARefusedLockRefusesTheReadNoLockAtAllReadsWithout) {
  for (const int refus : {EIO, ENOLCK}) {
    SCOPED_TRACE(std::strerror(refus));
    WriteWholeFile(path_, kAncienne);
    suite::test::faults::Plan plan;
    plan.under = folder_;
    plan.flock_errno = refus;
    const bool lu = refus == ENOLCK;
    qmxbridge::FichierRequete fichier;
    std::string premier, second, thrown;
    Adaptateur adapter(path_, NoteLesPersonnes(premier, second));
    adapter.SetModeString(false);
    {
      const suite::test::faults::Scoped faults(plan);
      fichier = qmxbridge::LireFichierRequete(path_);
      try {
        adapter.Execute();
      } catch (const std::runtime_error& e) {
        thrown = e.what();
      }
    }
    EXPECT_EQ(fichier.etat, lu ? qmxbridge::FichierRequete::Lu : qmxbridge::FichierRequete::Illisible);
    EXPECT_EQ(fichier.contenu, lu ? kAncienne : "");
    EXPECT_EQ(Vu(premier, second), lu ? 1 : 3);
    if (lu) {
      EXPECT_EQ(thrown, "");
      EXPECT_EQ(adapter.GetDerniereErreur(), "");
      EXPECT_EQ(StatutDe(ReadWholeFile(path_)).service, "S1");
      continue;
    }
    const std::string reason = std::strerror(EIO);
    EXPECT_NE(fichier.raison.find(reason), std::string::npos) << fichier.raison;
    EXPECT_EQ(thrown, "Impossible de charger le flux.");
    EXPECT_EQ(adapter.GetDerniereErreur().rfind("Impossible de charger le flux : ", 0), 0u)
        << adapter.GetDerniereErreur();
    EXPECT_NE(adapter.GetDerniereErreur().find(reason), std::string::npos) << adapter.GetDerniereErreur();
    EXPECT_EQ(ReadWholeFile(path_), kAncienne);
  }
}

// What another process of the user does to the request file while a run in
// file mode works on it (its adapter's Mapping is running).
enum class Collegue { Rien, EnregistreUneAutreEtude, EnregistreLaMeme, Supprime };

// Another process of the user saves a study in the request file while the
// run works (the adapter's Mapping runs): the response never replaces what
// it saved. The run refuses, reports it in its exception mode (logged, the
// last error, thrown with bit 2, and with bit 4, whose response cannot be in
// the file), and the file holds what the other process saved. Whether the
// file changed is told by its bytes: the same study saved again, or nothing
// done, lets the response in. A missing file the other process made is kept
// too (a staged run, whose adapters run after a load that found nothing).
TEST_F(SharedRequest, AStudySavedByAnotherProcessDuringTheRunIsKept) {
  const std::string kAutre = Requete("autre01", "autre02");
  const struct {
    const char* name;
    bool present;  // the request file is there when the run starts
    Collegue collegue;
    bool refused;
  } cases[] = {
      {"nothing done", true, Collegue::Rien, false},
      {"another study saved", true, Collegue::EnregistreUneAutreEtude, true},
      {"the same study saved again", true, Collegue::EnregistreLaMeme, false},
      {"the file removed", true, Collegue::Supprime, true},
      {"the missing file made", false, Collegue::EnregistreUneAutreEtude, true},
      {"the missing file left missing", false, Collegue::Rien, false},
  };
  const std::string kRefus = "Le fichier " + path_ +
                             " a été enregistré par un autre processus pendant le traitement : la réponse n'y est "
                             "pas enregistrée.";
  const std::string kAbsent = "Le fichier n'existe pas.";
  for (const auto& c : cases) {
    for (const int32_t exceptions : {0, 2, 4, 6}) {
      for (const bool staged : {false, true}) {
        // A load that finds no file throws with bit 2, and runs no adapter
        // in one go.
        if (!c.present && ((exceptions & 2) != 0 || !staged)) continue;
        SCOPED_TRACE(std::string(c.name) + ", exceptions " + std::to_string(exceptions) + (staged ? ", staged" : ""));
        ::unlink(path_.c_str());
        if (c.present) WriteWholeFile(path_, kAncienne);
        const std::string path = path_;
        const Collegue action = c.collegue;
        const std::string saved = action == Collegue::EnregistreLaMeme ? kAncienne : kAutre;
        suite::test::SecondProcess autre({[path, action, saved] {
          if (action == Collegue::Supprime) return ::unlink(path.c_str()) == 0;
          if (action != Collegue::Rien) wyq::file::WriteReplacing(path, saved);
          return true;
        }});
        bool told = false;
        const auto travaille = [&](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
          told = autre.Step();
          self.AddError("Traité", "INF");
        };
        Adaptateur run(path_, travaille);
        run.SetModeString(false);
        run.SetModeException(exceptions);
        std::string thrown;
        try {
          if (staged) {
            run.Load("");
            run.Execute(run);
            run.Save();
          } else {
            run.Execute();
          }
        } catch (const std::runtime_error& e) {
          thrown = e.what();
        }
        EXPECT_TRUE(told);
        const bool present = ::access(path_.c_str(), F_OK) == 0;
        const std::string content = present ? ReadWholeFile(path_) : "<absent>";
        if (c.refused) {
          EXPECT_EQ(content, action == Collegue::Supprime ? "<absent>" : saved);
          EXPECT_EQ(run.GetDerniereErreur(), kRefus);
          EXPECT_EQ(thrown, exceptions != 0 ? kRefus : "");
          continue;
        }
        EXPECT_EQ(thrown, "");
        const auto statut = StatutDe(content);
        EXPECT_EQ(statut.service, c.present ? "S1" : "");
        std::vector<Message> messages;
        if (!c.present && (exceptions & 4) != 0) messages.push_back({"ERR", kAbsent});
        messages.push_back({"INF", "Traité"});
        EXPECT_EQ(statut.messages, messages) << content;
        EXPECT_EQ(run.GetDerniereErreur(), c.present ? "" : kAbsent);
      }
    }
  }
}

}  // namespace
