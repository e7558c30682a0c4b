// The user opens the document a PDF or RTF run has just written, from the
// end-of-output dialog: the configured program (the PDF reader, or the word
// processor chosen in the word-processor preferences), else the desktop's
// opener found in PATH, is started with the document's path as its one
// argument, and runs on its own. A recording program stands in for them all;
// PATH holds only what each case puts there, so that no real opener is ever
// started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hote.h"
#include "owl/message_loop.h"
#include "suite/log_capture.h"
#include "wyqctrl/docking.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class OuvertureTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    KLB::ClearMessages();
    if (const char* path = std::getenv("PATH")) path_ = path;
    bin = dossier + "/bin";
    programmes = dossier + "/mes programmes";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(programmes);
    setenv("PATH", bin.c_str(), 1);
    releve = dossier + "/arguments.txt";
    setenv("RECORDING_OPENER_FILE", releve.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", path_.c_str(), 1);
    unsetenv("RECORDING_OPENER_FILE");
    KLB::ClearMessages();
    HoteTest::TearDown();
  }

  // The recording program under another name, in a folder.
  static void Enregistreur(const std::string& chemin) {
    std::filesystem::create_symlink(VRD_RECORDING_OPENER, chemin);
  }

  // A PDF or RTF run of the profile's report written to `document`, the
  // end-of-output dialog answered with "open".
  void Sortie(Vrd::type_sortie sortie, const std::string& document) {
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([document](const dialogs::SaveRequest&) { return document; });
    dialogs::SetEndOfOutputAnswer(dialogs::kOpenDocument);
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, sortie, "Bilan", "Dupont", false, false));
    EXPECT_EQ(dialogs::EndOfOutputsShown().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(document)) << document;
  }

  // What the started program recorded: its name and arguments, one a line
  // (empty when nothing was recorded within the guard's time). The record is
  // renamed into place once written: the folder is watched for it.
  std::string Releve() const {
    const int veille = inotify_init1(IN_CLOEXEC);
    EXPECT_GE(veille, 0);
    if (veille < 0) return "";
    inotify_add_watch(veille, dossier.c_str(), IN_MOVED_TO);
    pollfd attente{veille, POLLIN, 0};
    while (!std::filesystem::exists(releve) && poll(&attente, 1, kGarde) > 0) {
      char evenements[4096];
      if (read(veille, evenements, sizeof evenements) < 0) break;
    }
    close(veille);
    return std::filesystem::exists(releve) ? ReadWholeFile(releve) : std::string();
  }

  // The messages shown once the host's message loop has run until one is
  // shown or the desktop's opener's end has reached it: the loop runs again
  // after each pause, a fixed number of times at the most (a guard of at
  // least a minute that only a failure reaches).
  const std::vector<KLB::Message>& MessagesDeLaBoucle() const {
    OWL::RunDry();
    for (int tour = 0; KLB::RecordedMessages().empty() && !FinOuvreur() && tour < kToursDeBoucle; ++tour) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      OWL::RunDry();
    }
    return KLB::RecordedMessages();
  }

  // The end of a desktop's opener has reached the message loop.
  bool FinOuvreur() const {
    for (const suite::test::LogLine& ligne : journal_.Lines("tessaly.vrd", "DEBUG"))
      if (ligne.text.rfind("Enter TFenetreOuvreur::EvOuvreurTermine", 0) == 0) return true;
    return false;
  }

  suite::test::LogCapture journal_;

  // Milliseconds; only a failure waits that long.
  static constexpr int kGarde = 60000;
  // Runs of the message loop, 20 milliseconds apart, while an opener's end is awaited.
  static constexpr int kToursDeBoucle = 3000;

  std::string path_, bin, programmes, releve;
};

TEST_F(OuvertureTest, TheConfiguredProgramElseTheDesktopsOpenerGetsThePath) {
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;
    std::string lecteur_pdf;          // configured PDF reader ("" none)
    std::string traitement;           // word processor chosen in its preferences ("" none)
    std::vector<std::string> crees;   // where the recording program is put
    std::string lance;                // the program started, as named
  };
  const std::string lecteur = programmes + "/lecteur pdf", traitement = programmes + "/traitement de texte";
  const Cas cas[] = {
      {"lecteur par son chemin", Vrd::sortie_pdf, lecteur, "", {lecteur, bin + "/xdg-open"}, lecteur},
      {"lecteur trouvé dans PATH", Vrd::sortie_pdf, "lecteur", "", {bin + "/lecteur"}, "lecteur"},
      {"PDF sans lecteur", Vrd::sortie_pdf, "", traitement, {traitement, bin + "/xdg-open"}, "xdg-open"},
      {"traitement de texte", Vrd::sortie_rtf, lecteur, traitement, {lecteur, traitement}, traitement},
      {"RTF sans traitement de texte", Vrd::sortie_rtf, lecteur, "", {lecteur, bin + "/xdg-open"}, "xdg-open"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    for (const std::string& chemin : c.crees) Enregistreur(chemin);
    GlobalConfig::GetInstance().programme_lecteur_pdf.set(c.lecteur_pdf);
    // The user chooses the word processor in its preferences window.
    dialogs::SetWordProcessorScript([&](dialogs::WordProcessorDialog& d) {
      d.Type(dialogs::WordProcessorDialog::Program, c.traitement);
      d.Press(dialogs::WordProcessorDialog::Ok);
    });
    Vrd vrd;
    EXPECT_TRUE(vrd.options_export(nullptr));
    const std::string document =
        dossier + (c.sortie == Vrd::sortie_pdf ? "/Bilan de M. Dupont.pdf" : "/Bilan de M. Dupont.rtf");
    Sortie(c.sortie, document);
    EXPECT_EQ(Releve(), c.lance + "\n" + document + "\n");
    EXPECT_TRUE(KLB::RecordedMessages().empty());

    dialogs::ResetScripts();
    for (const std::string& chemin : c.crees) std::filesystem::remove(chemin);
    std::filesystem::remove(releve);
    std::filesystem::remove(document);
  }
}

// A program that cannot be started is told at once; a desktop opener that
// fails (no application for the document's type: it ends with a status other
// than 0) is told from the message loop.
TEST_F(OuvertureTest, AProgramThatCannotBeStartedIsToldToTheUser) {
  const std::string texte = dossier + "/lecteur.txt";  // not a program
  WriteWholeFile(texte, "lecteur");
  const std::string ouvreur = bin + "/xdg-open";
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;
    std::string lecteur_pdf;
    std::string ouvreur;  // the opener's script ("" none)
    bool executable;
    std::string message;
  };
  const std::string aucune = "Il n'y a pas d'application associée à cette extension";
  auto introuvable = [](const std::string& programme) {
    return "Le fichier " + programme + " n'existe pas ou n'est pas\nun exécutable Windows ou est corrompu.";
  };
  const Cas cas[] = {
      {"lecteur absent", Vrd::sortie_pdf, "/nulle/part/lecteur", "", false, introuvable("/nulle/part/lecteur")},
      {"lecteur absent de PATH", Vrd::sortie_pdf, "lecteur", "", false, introuvable("lecteur")},
      {"lecteur non exécutable", Vrd::sortie_pdf, texte, "", false, introuvable(texte)},
      {"ni programme ni ouvreur", Vrd::sortie_rtf, "", "", false, aucune},
      {"ouvreur non exécutable", Vrd::sortie_pdf, "", "#!/bin/sh\n", false, aucune},
      {"aucune application pour le type", Vrd::sortie_pdf, "", "#!/bin/sh\nexit 3\n", true, aucune},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    KLB::ClearMessages();
    GlobalConfig::GetInstance().programme_lecteur_pdf.set(c.lecteur_pdf);
    if (!c.ouvreur.empty()) WriteWholeFile(ouvreur, c.ouvreur);
    if (c.executable) {
      ASSERT_EQ(chmod(ouvreur.c_str(), 0700), 0);
    }
    const std::string document = dossier + (c.sortie == Vrd::sortie_pdf ? "/bilan.pdf" : "/bilan.rtf");
    journal_.Clear();
    Sortie(c.sortie, document);
    const std::vector<KLB::Message>& messages = MessagesDeLaBoucle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].style, 0x10u);
    // The document stays where the run wrote it.
    EXPECT_TRUE(std::filesystem::exists(document));
    EXPECT_FALSE(std::filesystem::exists(releve));
    dialogs::ResetScripts();
    std::filesystem::remove(ouvreur);
    std::filesystem::remove(document);
  }
}

// The desktop's opener may run the document's application itself until the
// user closes it: the run, and the end-of-output dialog with it, goes on
// without waiting. This opener waits on its standard input until the test
// lets it go, then fails; the user hears of it from the message loop.
TEST_F(OuvertureTest, TheDesktopsOpenerRunsOnWithoutHoldingTheRun) {
  const std::string ouvreur = bin + "/xdg-open";
  WriteWholeFile(ouvreur, "#!/bin/sh\nread ligne\nexit 3\n");
  ASSERT_EQ(chmod(ouvreur.c_str(), 0700), 0);
  GlobalConfig::GetInstance().programme_lecteur_pdf.set("");

  // The opener's standard input: the test holds the writing end.
  int tube[2];
  ASSERT_EQ(pipe2(tube, O_CLOEXEC), 0);
  const int entree = dup(0);
  ASSERT_GE(entree, 0);
  ASSERT_EQ(dup2(tube[0], 0), 0);
  close(tube[0]);
  std::mutex verrou;
  std::condition_variable fin;
  int libere = tube[1];
  bool termine = false, garde_echue = false;
  auto lache = [&] {  // under the lock
    if (libere >= 0) close(libere);
    libere = -1;
  };
  // A run that waited for the opener would wait for ever: the guard lets the
  // opener go after its time, and the test then fails.
  std::thread garde([&] {
    std::unique_lock<std::mutex> lock(verrou);
    if (!fin.wait_for(lock, std::chrono::milliseconds(kGarde), [&] { return termine; })) {
      garde_echue = true;
      lache();
    }
  });

  const std::string document = dossier + "/bilan.pdf";
  Sortie(Vrd::sortie_pdf, document);
  {
    std::lock_guard<std::mutex> lock(verrou);
    termine = true;
  }
  fin.notify_all();
  garde.join();
  dup2(entree, 0);
  close(entree);
  EXPECT_FALSE(garde_echue) << "the run waited for the opener";
  // The opener still runs: nothing to tell yet.
  OWL::RunDry();
  EXPECT_TRUE(KLB::RecordedMessages().empty());

  {
    std::lock_guard<std::mutex> lock(verrou);
    lache();
  }
  const std::vector<KLB::Message>& messages = MessagesDeLaBoucle();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Il n'y a pas d'application associée à cette extension");
  EXPECT_EQ(messages[0].style, 0x10u);
  EXPECT_TRUE(std::filesystem::exists(document));
}

// A host that ignores SIGCHLD: the system reaps the desktop's opener itself,
// and how it ended cannot be known. That is no failure: once its end has
// reached the message loop, nothing is shown.
TEST_F(OuvertureTest, AnOpenerWhoseEndCannotBeKnownIsNoFailure) {
  Enregistreur(bin + "/xdg-open");  // it records its arguments and ends with 0
  GlobalConfig::GetInstance().programme_lecteur_pdf.set("");
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(sigaction(SIGCHLD, &ignore, &previous), 0);

  const std::string document = dossier + "/bilan.pdf";
  Sortie(Vrd::sortie_pdf, document);
  const std::string releve_ouvreur = Releve();
  const std::vector<KLB::Message> messages = MessagesDeLaBoucle();
  sigaction(SIGCHLD, &previous, nullptr);

  EXPECT_EQ(releve_ouvreur, "xdg-open\n" + document + "\n");
  EXPECT_TRUE(FinOuvreur());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace vrd::test
