// Runs of the mapping manager: modes, inputs, migrations, error reports.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "suite/file_size_limit.h"
#include "suite/log_capture.h"
#include "test_qmx.h"

namespace fs = std::filesystem;
using qmxtest::Adaptateur;
using qmxtest::Message;
using qmxtest::StatutDe;

namespace {

static_assert(!std::is_copy_constructible_v<MappingXML> && !std::is_copy_assignable_v<MappingXML>);

const char* const kLogger = "tessaly.qmx.mapping";

enum class Entree { Valide, Vide, MalFormee, Version22, SansVersion };

std::string texteDe(Entree entree) {
  switch (entree) {
    case Entree::Valide: return qmxtest::kRequete24;
    case Entree::Vide: return "";
    case Entree::MalFormee: return "<qmx version=\"2.4\"><services>";
    case Entree::Version22: return qmxtest::kRequete22;
    case Entree::SansVersion: return "<qmx><services><service id=\"S1\"/></services></qmx>";
  }
  return {};
}

struct RunCase {
  const char* name;
  MappingXML::tModeMapping mode;
  Entree entree;
  bool migration;
  int appels;                       // runs of the adapter
  bool texte;                       // a saved text is returned
  std::vector<Message> messages;    // of the first service's status
  std::string code;                 // of that status ("" when there is no response)
};

const Message kTraite{"INF", "Traité"};

TEST(Runs, ModeTimesInput) {
  const RunCase cases[] = {
      {"0 valid", MappingXML::MODE_ENTREE_SORTIE, Entree::Valide, false, 1, true, {kTraite}, "OK"},
      {"0 empty", MappingXML::MODE_ENTREE_SORTIE, Entree::Vide, false, 0, true,
       {{"ERR", "Le flux est vide."}}, "ERR"},
      {"0 malformed", MappingXML::MODE_ENTREE_SORTIE, Entree::MalFormee, false, 0, true,
       {{"ERR", "Impossible de charger le flux."}}, "ERR"},
      {"0 2.2 migrated", MappingXML::MODE_ENTREE_SORTIE, Entree::Version22, true, 1, true, {kTraite}, "OK"},
      {"0 2.4 migrated", MappingXML::MODE_ENTREE_SORTIE, Entree::Valide, true, 1, true, {kTraite}, "OK"},
      {"0 no version migrated", MappingXML::MODE_ENTREE_SORTIE, Entree::SansVersion, true, 0, true,
       {{"ERR", "Echec lors de la transformation du flux entrée."}}, "ERR"},
      {"0 2.2 not migrated", MappingXML::MODE_ENTREE_SORTIE, Entree::Version22, false, 1, true, {kTraite}, "OK"},
      {"1 valid", MappingXML::MODE_ENTREE, Entree::Valide, false, 1, false, {}, ""},
      {"1 empty", MappingXML::MODE_ENTREE, Entree::Vide, false, 0, false, {}, ""},
      {"1 malformed", MappingXML::MODE_ENTREE, Entree::MalFormee, false, 0, false, {}, ""},
      {"2 empty", MappingXML::MODE_SORTIE, Entree::Vide, false, 1, true, {kTraite}, "OK"},
      {"2 malformed", MappingXML::MODE_SORTIE, Entree::MalFormee, true, 1, true, {kTraite}, "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string personne;
    int personnesVues = -1;
    Adaptateur adapter(texteDe(c.entree), [&](Adaptateur& self, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) {
      personnesVues = in.Hasetudes() ? 1 : 0;
      if (in.Hasetudes()) {
        QMX_mapping::Cpersonne_type p = in.Getetudes().GetetudeAt(0).Getpersonnes().GetpersonneAt(0);
        if (p.Hasid()) personne = std::string(p.Getid());
      }
      if (self.GetModeMapping() == MappingXML::MODE_SORTIE) {
        self.SetModeCreation(true);
        self.EcrireServiceIsole(in, out);
      }
      self.AddError("Traité", "INF");
    });
    adapter.SetModeMapping(c.mode);
    adapter.SetActiveTransformIn(c.migration);
    suite::test::LogCapture log;
    const std::string text = adapter.Execute();
    EXPECT_EQ(adapter.appels, c.appels);
    EXPECT_EQ(!text.empty(), c.texte);
    if (c.mode == MappingXML::MODE_SORTIE) {
      EXPECT_EQ(personnesVues, 0);  // an empty input root
    }
    if (c.entree == Entree::Version22) {
      EXPECT_EQ(personne, c.migration ? "Hélène" : "");
    }
    if (!text.empty()) {
      EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << text;
      EXPECT_NE(text.find("<qmx version=\"2.4\""), std::string::npos) << text;
      const auto statut = StatutDe(text);
      EXPECT_EQ(statut.messages, c.messages);
      EXPECT_EQ(statut.code, c.code);
      // The output-only adapter writes its service frame in creation mode,
      // where the message written adds one more.
      EXPECT_EQ(statut.listes, c.mode == MappingXML::MODE_SORTIE ? 2 : 1);
    }
    if (!c.messages.empty() && c.messages[0].severite == "ERR") {
      EXPECT_TRUE(log.Contains(kLogger, "ERROR", c.messages[0].texte));
    }
    // The error reports name the access strategies as their source, the
    // migration's lines the migration library.
    for (const auto& line : log.Lines(kLogger, "ERROR")) EXPECT_EQ(line.file, "ReadWriteQMX") << line.text;
    for (const auto& line : log.Lines("tessaly.qmx.transform")) EXPECT_EQ(line.file, "wyqxslt") << line.text;
  }
}

TEST(Runs, ARefusedRequestLogsWhereAndWhy) {
  Adaptateur adapter("<qmx version=\"2.4\">\n  <services>\n</qmx>");
  suite::test::LogCapture log;
  const auto statut = StatutDe(adapter.Execute());
  // The response and the first line keep their words; the kit's detail follows.
  EXPECT_EQ(statut.messages, (std::vector<Message>{{"ERR", "Impossible de charger le flux."}}));
  const auto lines = log.Lines(kLogger, "ERROR");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Impossible de charger le flux.");
  for (const auto& line : lines) EXPECT_EQ(line.file, "ReadWriteQMX");
  EXPECT_EQ(lines[1].text.rfind("Impossible de charger le flux : XML error at line 3, column ", 0), 0u) << lines[1].text;
  EXPECT_EQ(adapter.GetDerniereErreur(), lines[1].text);
}

TEST(Runs, TheInputMigrationRefusesEntitiesAndTakesABareDoctype) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  const std::string body = qmxtest::kRequete22.substr(qmxtest::kRequete22.find("<qmx"));
  struct Case {
    std::string doctype;
    bool migrated;
  };
  const Case cases[] = {
      {"<!DOCTYPE qmx [<!ENTITY e \"Hélène\">]>\n", false},
      {"<!DOCTYPE qmx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n", false},
      {"<!DOCTYPE qmx>\n", true},
  };
  for (const Case& c : cases) {
    Adaptateur adapter(declaration + c.doctype + body);
    adapter.SetActiveTransformIn(true);
    suite::test::LogCapture log;
    const auto statut = StatutDe(adapter.Execute());
    EXPECT_EQ(adapter.appels, c.migrated ? 1 : 0) << c.doctype;
    if (c.migrated) continue;
    EXPECT_EQ(statut.messages, (std::vector<Message>{{"ERR", "Echec lors de la transformation du flux entrée."}}));
    EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "ERROR",
                             "XSLTransformerDotNet: Le flux d'entrée déclare des entités dans son DOCTYPE : il est refusé."))
        << c.doctype;
  }
}

TEST(Runs, LoadValidationRefusesAnotherRoot) {
  for (const bool validation : {false, true}) {
    Adaptateur adapter("<autre version=\"2.4\"/>");
    adapter.setValidationChargement(validation);
    const auto statut = StatutDe(adapter.Execute());
    EXPECT_EQ(adapter.appels, validation ? 0 : 1);
    EXPECT_EQ(statut.messages.size(), validation ? 1u : 0u);
  }
}

TEST(Runs, InputOnlyRunsKeepTheirMessagesForTheNextFlush) {
  Adaptateur adapter(qmxtest::kRequete24, [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    if (self.appels == 1) self.AddError("Gardé", "WAR");
  });
  adapter.SetModeMapping(MappingXML::MODE_ENTREE);
  EXPECT_EQ(adapter.Execute(), "");
  adapter.SetModeMapping(MappingXML::MODE_ENTREE_SORTIE);
  EXPECT_EQ(StatutDe(adapter.Execute()).messages, (std::vector<Message>{{"WAR", "Gardé"}}));
  EXPECT_TRUE(StatutDe(adapter.Execute()).messages.empty());
}

TEST(Runs, InputOnlyFailureIsOnlyLogged) {
  Adaptateur adapter("");
  adapter.SetModeMapping(MappingXML::MODE_ENTREE);
  suite::test::LogCapture log;
  EXPECT_FALSE(adapter.Load(""));
  EXPECT_TRUE(log.Contains(kLogger, "ERROR", "Le flux est vide."));
}

TEST(Runs, ExceptionModeSixWritesThenThrows) {
  Adaptateur adapter("");
  adapter.SetModeException(6);
  try {
    adapter.Execute();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Le flux est vide.");
  }
  // Staged: the load itself throws, and the strategy stays usable for Save.
  Adaptateur staged("");
  staged.SetModeException(6);
  EXPECT_THROW(staged.Load(""), std::runtime_error);
  staged.SetModeException(4);
  const auto statut = StatutDe(staged.Save());
  EXPECT_EQ(statut.messages, (std::vector<Message>{{"ERR", "Le flux est vide."}}));
}

TEST(Runs, ExceptionModeZeroOnlyLogs) {
  Adaptateur adapter("");
  adapter.SetModeException(0);
  const auto statut = StatutDe(adapter.Execute());
  EXPECT_EQ(statut.listes, 1);   // the service frame is still written
  EXPECT_FALSE(statut.reponse);
}

TEST(Runs, KitExceptionsOfTheAdapterBecomeMessagesOthersGoOn) {
  Adaptateur kit(qmxtest::kRequete24, [](Adaptateur&, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    throw altova::CXmlException(0, "Validation error");
  });
  const auto statut = StatutDe(kit.Execute());
  EXPECT_EQ(statut.messages,
            (std::vector<Message>{{"ERR", "Problème sur le parsing du flux xml : Validation error"}}));
  EXPECT_EQ(statut.service, "S1");

  Adaptateur other(qmxtest::kRequete24, [](Adaptateur&, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    throw std::logic_error("bug");
  });
  EXPECT_THROW(other.Execute(), std::logic_error);
}

TEST(Runs, StagedRunGivesTheOtherAdapterThisOnesModes) {
  Adaptateur loader(qmxtest::kRequete24);
  loader.SetModeException(4);
  loader.SetIDServiceEnCours("S1");
  ASSERT_TRUE(loader.Load(qmxtest::kRequete24));
  Adaptateur worker("", [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    self.AddError("Vu par l'autre", "WAR");
  });
  worker.SetModeException(2);
  worker.SetModeCreation(true);
  worker.SetModeMapping(MappingXML::MODE_ENTREE);
  worker.SetIDServiceEnCours("autre");
  loader.Execute(worker);
  EXPECT_EQ(worker.appels, 1);
  EXPECT_EQ(worker.contexte, reinterpret_cast<intptr_t>(&worker));
  EXPECT_EQ(worker.GetModeException(), 4);
  EXPECT_FALSE(worker.GetModeCreation());
  EXPECT_EQ(worker.GetModeMapping(), MappingXML::MODE_ENTREE_SORTIE);
  EXPECT_EQ(worker.GetIDServiceEnCours(), "S1");
  const auto statut = StatutDe(loader.Save());
  EXPECT_EQ(statut.messages, (std::vector<Message>{{"WAR", "Vu par l'autre"}}));
  EXPECT_EQ(statut.code, "OK");
}

TEST(Runs, SaveOrExecuteWithoutLoadReportsInsteadOfCrashing) {
  Adaptateur adapter(qmxtest::kRequete24);
  Adaptateur worker("");
  suite::test::LogCapture log;
  EXPECT_EQ(adapter.Save(), "");
  adapter.Execute(worker);
  EXPECT_EQ(worker.appels, 0);
  EXPECT_EQ(log.Lines(kLogger, "ERROR").size(), 2u);
  adapter.SetModeException(6);
  EXPECT_THROW(adapter.Save(), std::runtime_error);
  // A second Load replaces the first strategy; one Save ends the run.
  adapter.SetModeException(4);
  ASSERT_TRUE(adapter.Load(qmxtest::kRequete24));
  ASSERT_TRUE(adapter.Load(qmxtest::kRequete24));
  EXPECT_NE(adapter.Save(), "");
  EXPECT_EQ(adapter.Save(), "");
}

// What a host reads after a run tells that run's outcome: the last error is
// cleared when a run the host starts begins (a one-shot Execute, the Load of
// a staged run), so a manager used again does not show an earlier run's
// error; a run started from inside a call of the manager adds to that call's.
TEST(Runs, TheLastErrorTellsTheOutcomeOfEachRun) {
  Adaptateur m("");
  const auto execute = [&m] {
    m.Execute();
    return m.GetDerniereErreur();
  };
  const auto staged = [&m](const std::string& text) {
    m.Load(text);
    m.Execute(m);
    m.Save();
    return m.GetDerniereErreur();
  };
  EXPECT_EQ(execute(), "Le flux est vide.");
  EXPECT_EQ(staged(qmxtest::kRequete24), "");
  EXPECT_EQ(execute(), "");  // the text the staged run loaded
  EXPECT_EQ(staged("<qmx").rfind("Impossible de charger le flux : ", 0), 0u) << m.GetDerniereErreur();
  EXPECT_EQ(execute().rfind("Impossible de charger le flux : ", 0), 0u) << m.GetDerniereErreur();
  EXPECT_EQ(staged(qmxtest::kRequete24), "");
  EXPECT_EQ(execute(), "");

  // An adapter fails in a staged run; a one-shot run that goes well inside
  // a later adapter of the same run does not hide it.
  const std::string kEchec = "Problème sur le mapping du flux xml : Validation error";
  Adaptateur echoue("", [](Adaptateur&, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    throw altova::CXmlException(0, "Validation error");
  });
  std::string interieur = "not run";
  Adaptateur relance("", [&m, &interieur](Adaptateur&, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    interieur = m.Execute();
  });
  ASSERT_TRUE(m.Load(qmxtest::kRequete24));
  m.Execute(echoue);
  EXPECT_EQ(m.GetDerniereErreur(), kEchec);
  m.Execute(relance);
  EXPECT_NE(interieur.find("<qmx"), std::string::npos) << interieur;
  EXPECT_EQ(m.GetDerniereErreur(), kEchec);
  m.Save();
  EXPECT_EQ(m.GetDerniereErreur(), kEchec);
}

TEST(Runs, OutputOnlyLoadAcceptsAnything) {
  Adaptateur adapter("pas du xml");
  adapter.SetModeMapping(MappingXML::MODE_SORTIE);
  EXPECT_TRUE(adapter.Load("<toujours pas"));
}

TEST(Runs, OutputMigrationGoesBackToTheInputVersion) {
  Adaptateur adapter(qmxtest::kRequete22);
  adapter.SetActiveTransformIn(true);
  adapter.SetActiveTransformOut(true);
  const std::string text = adapter.Execute();
  EXPECT_NE(text.find("<qmx version=\"2.2\""), std::string::npos) << text;
  EXPECT_NE(text.find("identifiant=\"Hélène\""), std::string::npos) << text;

  adapter.SetVersionOut("2.4");
  EXPECT_NE(adapter.Execute().find("id=\"Hélène\""), std::string::npos);

  suite::test::LogCapture log;
  adapter.SetVersionOut("9.9");
  EXPECT_EQ(adapter.Execute(), "");
  EXPECT_TRUE(log.Contains(kLogger, "ERROR", "Echec lors de la transformation de flux sortie."));
}

class FileMode : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qmxbridge_file_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    path_ = (folder_ / "requete.xml").string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Writes the request file with these bits, and records what it holds.
  void ecrire(const std::string& text, mode_t mode) {
    if (fs::exists(path_)) fs::permissions(path_, fs::perms::owner_all);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
  }
  // The request file's bytes and permission bits, and what else the folder holds.
  std::string etat() const {
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0) return "absent";
    std::string state = std::to_string(info.st_mode & 07777) + (S_ISREG(info.st_mode) ? " file " : " other ");
    if (S_ISREG(info.st_mode)) state += contents();
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path() != path_) state += " + " + entry.path().filename().string();
    }
    return state;
  }
  fs::path folder_;
  std::string path_;
};

// What an adapter does when a run reaches it.
void traite(Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) { self.AddError("Traité", "INF"); }

// A request file that holds something the run cannot read (cut while it was
// written, in an encoding that is refused, of a version no stylesheet leads
// from) is left as it was, whatever the exception mode, in one run or
// staged: the failure is logged and kept as the last error, and no response
// is written anywhere. Bit 2 throws it from the load; bit 4, whose response
// cannot carry it, throws it from the end of Execute, or from Save (Load
// answers false).
TEST_F(FileMode, ARequestThatCannotBeReadIsNotWrittenOver) {
  std::string nul = qmxtest::kRequete24;
  nul[nul.size() / 2] = '\0';
  std::string encoding = qmxtest::kRequete24;
  encoding.replace(encoding.find("ISO-8859-1"), 10, "UTF-7");
  std::string ancienne = qmxtest::kRequete24;
  ancienne.replace(ancienne.find("version=\"2.4\""), 13, "version=\"2.1\"");
  const std::string kChargement = "Impossible de charger le flux.";
  const std::string kMigration = "Echec lors de la transformation du flux entrée.";
  const struct {
    const char* name;
    std::string text;
    bool migration;
    const std::string& error;
  } cases[] = {
      {"cut", qmxtest::kRequete24.substr(0, qmxtest::kRequete24.size() / 2), false, kChargement},
      {"cut by a NUL byte", nul, false, kChargement},
      {"refused encoding", encoding, false, kChargement},
      {"older version without stylesheets", ancienne, true, kMigration},
      {"migrated and cut", qmxtest::kRequete22.substr(0, qmxtest::kRequete22.size() - 20), true, kMigration},
  };
  for (const auto& c : cases) {
    for (const int32_t exceptions : {0, 4, 6}) {
      for (const bool staged : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", exceptions " + std::to_string(exceptions) + (staged ? ", staged" : ""));
        ecrire(c.text, 0640);
        const std::string avant = etat();
        Adaptateur adapter(path_, traite);
        adapter.SetModeString(false);
        adapter.SetActiveTransformIn(c.migration);
        adapter.SetModeException(exceptions);
        suite::test::LogCapture log;
        std::string thrownByLoad, thrownBySave;
        std::string saved = "untouched";
        if (staged) {
          try {
            EXPECT_FALSE(adapter.Load(""));
          } catch (const std::runtime_error& e) {
            thrownByLoad = e.what();
          }
        }
        try {
          saved = staged ? adapter.Save() : adapter.Execute();
        } catch (const std::runtime_error& e) {
          (staged || exceptions != 6 ? thrownBySave : thrownByLoad) = e.what();
        }
        EXPECT_EQ(thrownByLoad, exceptions == 6 ? c.error : "");
        EXPECT_EQ(thrownBySave, (exceptions & 4) != 0 && (staged || exceptions != 6) ? c.error : "");
        EXPECT_EQ(saved, exceptions == 0 ? "" : "untouched");
        EXPECT_EQ(adapter.appels, 0);
        EXPECT_EQ(etat(), avant);
        EXPECT_TRUE(log.Contains(kLogger, "ERROR", c.error));
        EXPECT_EQ(adapter.GetDerniereErreur().rfind(c.error.substr(0, c.error.size() - 1), 0), 0u)
            << adapter.GetDerniereErreur();
      }
    }
  }
}

// A file that holds nothing, like a missing one, receives the response:
// an empty file, or one an editor left with only a byte order mark or white
// space. One mark or space more than nothing is kept.
TEST_F(FileMode, AnEmptyRequestFileReceivesTheResponse) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string text;
    bool response;
  } cases[] = {
      {"empty", "", true},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF", true},
      {"white space", " \t\r\n\n", true},
      {"UTF-8 mark and a line end", "\xEF\xBB\xBF\r\n", true},
      {"UTF-16 mark", "\xFF\xFE", true},
      {"UTF-16 mark and a line end", "\xFE\xFF\0\n"s, true},
      {"a mark and a character", "\xEF\xBB\xBF<", false},
      {"a NUL byte", "\0"s, false},
      {"half a UTF-16 space", "\xFF\xFE "s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ecrire(c.text, 0640);
    Adaptateur adapter(path_, traite);
    adapter.SetModeString(false);
    adapter.SetModeException(MappingXML::EXCEPTION_REPONSE);
    // A file kept: the response that was to say why is not written, the
    // failure is thrown instead.
    std::string thrown;
    try {
      EXPECT_EQ(adapter.Execute(), "");
    } catch (const std::runtime_error& e) {
      thrown = e.what();
    }
    EXPECT_EQ(thrown, c.response ? "" : "Impossible de charger le flux.");
    EXPECT_EQ(adapter.appels, 0);
    if (c.response) {
      ASSERT_NE(contents().find("<qmx"), std::string::npos) << "no response; the file holds " << contents().size() << " bytes";
      EXPECT_EQ(StatutDe(contents()).messages, (std::vector<Message>{{"ERR", "Impossible de charger le flux."}}));
    } else {
      EXPECT_EQ(contents(), c.text);
    }
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms(0640));
  }
}

// Paths the run cannot read a request from, each run in a child: a FIFO no
// one writes into (the run must not wait for a writer: the child's alarm
// ends a run that does), and a file the user may write but not read (run
// as the unprivileged user "nobody" when the tests run as root, whom the
// kernel lets read anything). Neither is written over; the response that
// was to say why is not written, the failure is thrown instead.
TEST_F(FileMode, AFifoOrAFileTheUserMayNotReadIsLeftAsItWas) {
  const bool root = ::geteuid() == 0;
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "write-only file");
    fs::remove(path_);
    if (fifo) {
      ASSERT_EQ(::mkfifo(path_.c_str(), 0640), 0);
    } else {
      ecrire(qmxtest::kRequete24, 0200);
      ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
      if (root) {
        ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
      }
    }
    const std::string avant = etat();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);
      if (!fifo && root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      Adaptateur adapter(path_, traite);
      adapter.SetModeString(false);
      std::string thrown;
      try {
        adapter.Execute();
      } catch (const std::runtime_error& e) {
        thrown = e.what();
      }
      const bool refused = adapter.GetDerniereErreur().rfind("Impossible de charger le flux", 0) == 0;
      ::_exit(adapter.appels == 0 && thrown == "Impossible de charger le flux." && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the run waited on the path";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "1: read, or another error; 3: could not become nobody; status " << status;
    EXPECT_EQ(etat(), avant);
  }
}

TEST_F(FileMode, TheResponseReplacesTheRequestFile) {
  std::ofstream(path_, std::ios::binary) << qmxtest::kRequete22;
  Adaptateur adapter(path_, [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    self.AddError("Traité", "INF");
  });
  adapter.SetModeString(false);
  adapter.SetActiveTransformIn(true);
  EXPECT_EQ(adapter.Execute(), "");
  const std::string saved = contents();
  EXPECT_NE(saved.find("<qmx version=\"2.4\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("id=\"Hélène\""), std::string::npos) << saved;
  EXPECT_EQ(StatutDe(saved).messages, (std::vector<Message>{{"INF", "Traité"}}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  // Load reads the file named at construction, whatever it is given.
  Adaptateur staged(path_);
  staged.SetModeString(false);
  EXPECT_TRUE(staged.Load("<pas lu/>"));
  staged.Save();
}

// A valid request whose response cannot be saved over it leaves it whole:
// a file no one may write, a disk that fills up, a path so long that no
// temporary file can be made beside the request. The failure is logged and
// kept as the last error; with bit 4, whose response is what could not be
// written, it is thrown from Execute (and from Save), as with bit 2.
TEST_F(FileMode, AFailedSaveLeavesTheRequestWhole) {
  const std::string kEchec = "Impossible d'enregistrer le flux : ";
  enum Cible { LectureSeule, DisquePlein, CheminLong };
  for (const Cible cible : {LectureSeule, DisquePlein, CheminLong}) {
    for (const int32_t exceptions : {0, 2, 4}) {
      for (const bool staged : {false, true}) {
        SCOPED_TRACE(std::to_string(cible) + ", exceptions " + std::to_string(exceptions) + (staged ? ", staged" : ""));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::path folder = folder_;
        if (cible == CheminLong) {
          // The file can be read, but the name of a temporary file beside it
          // would pass the system's limit on paths.
          while (folder.string().size() < 3800) folder /= std::string(200, 'd');
          fs::create_directories(folder);
          path_ = (folder / std::string(4090 - folder.string().size(), 'r')).string();
        } else {
          path_ = (folder_ / "requete.xml").string();
        }
        ecrire(qmxtest::kRequete24, cible == LectureSeule ? 0444 : 0640);
        Adaptateur adapter(path_, traite);
        adapter.SetModeString(false);
        adapter.SetModeException(exceptions);
        suite::test::LogCapture log;
        std::string thrown;
        std::string saved = "untouched";
        {
          const suite::test::FileSizeLimit disque(100, cible == DisquePlein);
          try {
            if (staged) {
              EXPECT_TRUE(adapter.Load(""));
              adapter.Execute(adapter);
            }
            saved = staged ? adapter.Save() : adapter.Execute();
          } catch (const std::runtime_error& e) {
            thrown = e.what();
          }
        }
        EXPECT_EQ(adapter.appels, 1);
        EXPECT_EQ(thrown.rfind(exceptions != 0 ? kEchec : "", 0), 0u) << thrown;
        EXPECT_EQ(thrown.empty(), exceptions == 0) << thrown;
        EXPECT_EQ(saved, exceptions == 0 ? "" : "untouched");
        EXPECT_EQ(contents(), qmxtest::kRequete24);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        const auto errors = log.Lines(kLogger, "ERROR");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text.rfind(kEchec + "Cannot write " + path_, 0), 0u) << errors[0].text;
        EXPECT_EQ(adapter.GetDerniereErreur(), errors[0].text);
        if (!thrown.empty()) {
          EXPECT_EQ(thrown, errors[0].text);
        }
      }
    }
  }
  path_ = (folder_ / "requete.xml").string();
}

// A folder is kept as any request that cannot be read: with the default
// exception mode the failure is thrown where a response would have carried
// it (input and output), and only logged where none would (input only).
TEST_F(FileMode, AFolderGivenAsTheRequestIsAFileThatCannotBeRead) {
  for (const auto mode : {MappingXML::MODE_ENTREE_SORTIE, MappingXML::MODE_ENTREE}) {
    Adaptateur adapter(folder_.string());
    adapter.SetModeString(false);
    adapter.SetModeMapping(mode);
    suite::test::LogCapture log;
    std::string saved = "untouched";
    std::string thrown;
    try {
      saved = adapter.Execute();
    } catch (const std::runtime_error& e) {
      thrown = e.what();
    }
    const bool response = mode == MappingXML::MODE_ENTREE_SORTIE;
    EXPECT_EQ(thrown, response ? "Impossible de charger le flux." : "") << mode;
    EXPECT_EQ(saved, response ? "untouched" : "") << mode;
    EXPECT_EQ(adapter.appels, 0) << mode;
    EXPECT_TRUE(log.Contains(kLogger, "ERROR", "Impossible de charger le flux.")) << mode;
    EXPECT_TRUE(fs::is_directory(folder_)) << mode;

    Adaptateur staged(folder_.string());
    staged.SetModeString(false);
    staged.SetModeMapping(mode);
    bool loaded = true;
    EXPECT_NO_THROW(loaded = staged.Load(""));
    EXPECT_FALSE(loaded);
  }
}

TEST_F(FileMode, MissingFileIsReportedInTheSavedResponse) {
  Adaptateur adapter(path_);
  adapter.SetModeString(false);
  EXPECT_EQ(adapter.Execute(), "");
  EXPECT_EQ(adapter.appels, 0);
  EXPECT_EQ(StatutDe(contents()).messages, (std::vector<Message>{{"ERR", "Le fichier n'existe pas."}}));
}

}  // namespace
