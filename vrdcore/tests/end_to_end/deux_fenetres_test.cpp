// Two windows of one user's host at once: two processes, the second made by
// fork once the first had read the settings, each changing settings through
// the facade and its windows at the moment the test lets it. What one saved
// stays when the other saves another setting later; the same setting saved
// by both keeps the last save; each sees at its next call that shows or uses
// a setting what the other saved. The next session, a fresh program, tells
// what the settings file keeps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "reglages_test.h"
#include "sorties_lues.h"
#include "suite/files.h"
#include "suite/second_process.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using suite::test::SecondProcess;

constexpr const char* kProgramme = "/opt/Traitement été/writer.exe";

class DeuxFenetresTest : public ReglagesTest {
 protected:
  void SetUp() override {
    ReglagesTest::SetUp();
    SansReglages();
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan", {Doc("Actif immobilier", kModule, 1)}}}));
  }
  // The profile's report printed: the texts of its pages.
  std::string Impression() const {
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    auto edition = Profil();
    Vrd vrd;
    const bool ok = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
    dialogs::SetPrintDialogScript(nullptr);
    return ok ? lues::TexteImprime() : std::string();
  }
};

// Window 1 sets the left margin in "Mise en page" while window 2, opened
// before, has its word-processor preferences open; window 2 then saves its
// program: the margin stays, for every later run.
TEST_F(DeuxFenetresTest, MarginOfOneWindowStaysWhenTheOtherSavesItsProgram) {
  ASSERT_EQ(MiseEnPageVue().margin_left, 1500);  // window 2 has read the settings
  SecondProcess fenetre1({[this] {
    return MiseEnPage([](dialogs::PageSetup& s) {
      s.margin_left = 3000;
      return true;
    });
  }});
  bool marge_enregistree = false;
  EXPECT_TRUE(Traitement([&](Preferences& d) {
    d.Type(Preferences::Program, kProgramme);
    marge_enregistree = fenetre1.Step();
    d.Press(Preferences::Ok);
  }));
  ASSERT_TRUE(marge_enregistree);

  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.champs.at("margin_left"), "3000");
  EXPECT_EQ(sonde.autres.at("traitement.programme"), kProgramme);
  EXPECT_TRUE(sonde.warnings.empty()) << sonde.warnings[0];
  // Window 2 sees both too.
  EXPECT_EQ(MiseEnPageVue().margin_left, 3000);
  EXPECT_EQ(ProgrammeVu(), kProgramme);
}

// The free texts set through the facade by one process and by the other, in
// turn: each setting saved stays; the same setting saved by both keeps the
// last save.
TEST_F(DeuxFenetresTest, NextSessionReadsWhatEachSavedTheLastSaveWinning) {
  struct Enregistrement {
    bool autre;  // saved by the second process
    Vrd::elt_str element;
    const char* texte;
  };
  struct Cas {
    const char* nom;
    std::vector<Enregistrement> enregistrements;
    const char* texte_a;
    const char* texte_b;
  };
  const Cas cas[] = {
      {"l'autre puis celui-ci",
       {{true, Vrd::data_texte_a, "Cabinet Martin"}, {false, Vrd::data_texte_b, "Cabinet Durand"}},
       "Cabinet Martin", "Cabinet Durand"},
      {"celui-ci puis l'autre",
       {{false, Vrd::data_texte_a, "Cabinet Martin"}, {true, Vrd::data_texte_b, "Cabinet Durand"}},
       "Cabinet Martin", "Cabinet Durand"},
      {"le même texte, celui-ci en dernier",
       {{true, Vrd::data_texte_b, "gardé"},
        {true, Vrd::data_texte_a, "premier"},
        {false, Vrd::data_texte_a, "dernier"}},
       "dernier", "gardé"},
      {"le même texte, l'autre en dernier",
       {{false, Vrd::data_texte_b, "gardé"},
        {false, Vrd::data_texte_a, "premier"},
        {true, Vrd::data_texte_a, "dernier"}},
       "dernier", "gardé"},
      {"un texte vidé par l'autre",
       {{false, Vrd::data_texte_a, "premier"}, {true, Vrd::data_texte_a, ""}, {false, Vrd::data_texte_b, "gardé"}},
       "", "gardé"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SansReglages();
    ASSERT_EQ(Vrd::get_data(Vrd::data_texte_a), "");  // both have read the settings
    std::vector<std::function<bool()>> etapes;
    for (const Enregistrement& e : c.enregistrements)
      if (e.autre) etapes.push_back([e] { return Vrd::set_data(e.element, e.texte); });
    SecondProcess autre(std::move(etapes));
    for (const Enregistrement& e : c.enregistrements) {
      SCOPED_TRACE(e.texte);
      EXPECT_TRUE(e.autre ? autre.Step() : Vrd::set_data(e.element, e.texte));
    }
    const Sonde sonde = Relance(fichier);
    EXPECT_EQ(sonde.autres.at("donnee.texte_a"), c.texte_a);
    EXPECT_EQ(sonde.autres.at("donnee.texte_b"), c.texte_b);
    EXPECT_EQ(Vrd::get_data(Vrd::data_texte_a), c.texte_a);
    EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b), c.texte_b);
  }
}

// A process that showed and used the settings before the other saved new
// ones shows and uses the new ones at its next call: the facade's texts, the
// page set-up and word-processor windows, the next print.
TEST_F(DeuxFenetresTest, ProcessStartedBeforeSeesTheOthersSaveAtItsNextCall) {
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_a), "");
  EXPECT_EQ(MiseEnPageVue().margin_left, 1500);
  EXPECT_EQ(ProgrammeVu(), "");
  EXPECT_EQ(lues::Occurrences(Impression(), "Cabinet Martin"), 0);
  SecondProcess autre({[this] {
    const bool texte = Vrd::set_data(Vrd::data_texte_a, "Cabinet Durand");
    const bool page = MiseEnPage([](dialogs::PageSetup& s) {
      s.margin_left = 3000;
      s.header_on = true;
      s.header = "Cabinet Martin";
      return true;
    });
    const bool programme = Traitement([](Preferences& d) {
      d.Type(Preferences::Program, kProgramme);
      d.Press(Preferences::Ok);
    });
    return texte && page && programme;
  }});
  ASSERT_TRUE(autre.Step());

  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_a), "Cabinet Durand");
  const dialogs::PageSetup vue = MiseEnPageVue();
  EXPECT_EQ(vue.margin_left, 3000);
  EXPECT_TRUE(vue.header_on);
  EXPECT_EQ(vue.header, "Cabinet Martin");
  EXPECT_EQ(ProgrammeVu(), kProgramme);
  EXPECT_EQ(lues::Occurrences(Impression(), "Cabinet Martin"), 1);
}

// The settings file holds up to 1 MiB: a text that fits alone but not with
// what the other process saved meanwhile is refused, and the other's stays.
TEST_F(DeuxFenetresTest, TextTooLargeWithWhatTheOtherSavedIsRefused) {
  const std::string a(size_t{600} << 10, 'a');
  const std::string b(size_t{600} << 10, 'b');
  ASSERT_EQ(Vrd::get_data(Vrd::data_texte_a), "");
  SecondProcess autre({[&a] { return Vrd::set_data(Vrd::data_texte_a, a); }});
  ASSERT_TRUE(autre.Step());
  EXPECT_FALSE(Vrd::set_data(Vrd::data_texte_b, b));
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b).size(), 0u);  // compared by size: the texts are too long to print
  EXPECT_TRUE(Vrd::get_data(Vrd::data_texte_a) == a);
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.autres.at("donnee.texte_a").size(), a.size());
  EXPECT_EQ(sonde.autres.at("donnee.texte_b").size(), 0u);
}

// A page set-up the settings file cannot take, confirmed after the other
// window saved its own: it is undone and the user told; the file keeps what
// the other saved, and this window then shows it.
TEST_F(DeuxFenetresTest, RefusedPageSetUpKeepsWhatTheOtherWindowSaved) {
  ASSERT_EQ(MiseEnPageVue().margin_left, 1500);
  SecondProcess autre({[this] {
    return MiseEnPage([](dialogs::PageSetup& s) {
      s.margin_left = 3000;
      return true;
    });
  }});
  std::string fichier_de_l_autre;
  EXPECT_TRUE(MiseEnPage([&](dialogs::PageSetup& s) {
    EXPECT_TRUE(autre.Step());
    fichier_de_l_autre = suite::test::ReadWholeFile(fichier);
    s.margin_top = 2500;
    s.footer = std::string(size_t{1} << 20, 'x');
    return true;
  }));
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text.rfind("La mise en page n'a pas pu être enregistrée", 0), 0u)
      << wyq::misc::Statements()[0].text;
  EXPECT_TRUE(suite::test::ReadWholeFile(fichier) == fichier_de_l_autre) << "the settings file changed";
  const dialogs::PageSetup vue = MiseEnPageVue();
  EXPECT_EQ(vue.margin_left, 3000);
  EXPECT_EQ(vue.margin_top, 1500);
  EXPECT_EQ(vue.footer, "");
}

// The first thing a save does with the settings file: open it, or (without
// having read it) put another file in its place. `watch` is an inotify
// descriptor made by Watch before the save starts.
int Watch(const std::string& fichier) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (::inotify_add_watch(watch, fichier.c_str(), IN_OPEN) < 0) return -1;
  const std::string dossier = fichier.substr(0, fichier.rfind('/'));
  if (::inotify_add_watch(watch, dossier.c_str(), IN_MOVED_TO) < 0) return -1;
  return watch;
}
bool SaveTouched(int watch, const std::string& fichier) {
  const std::string nom = fichier.substr(fichier.rfind('/') + 1);
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t n = ::read(watch, events, sizeof events);
    if (n <= 0) return false;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if ((event->mask & IN_OPEN) != 0 || (event->len > 0 && nom == event->name)) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// A save while another process of the suite holds the settings file (its
// lock taken to read the file, change it and write it back): the save waits
// for it and keeps what that process wrote. The other process writes once
// the save has first touched the file, whatever the save does first.
TEST_F(DeuxFenetresTest, SaveWaitsForAnotherWriterAndKeepsWhatItWrote) {
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "avant"));
  std::unique_ptr<wyq::file::FileLock> verrou;
  std::string lu;
  int watch = -1;
  SecondProcess ecrivain({[&] {
                            verrou = std::make_unique<wyq::file::FileLock>(fichier);
                            lu = suite::test::ReadWholeFile(fichier);
                            watch = Watch(fichier);
                            return watch >= 0;
                          },
                          [&] {
                            if (!SaveTouched(watch, fichier)) return false;
                            // A line of its own before the file's last line.
                            lu.insert(lu.rfind("zz_fin=vrd_config"), "VRD_TEXTE_B=Cabinet Durand\n");
                            wyq::file::WriteReplacing(fichier, lu);
                            verrou.reset();
                            return true;
                          }});
  SecondProcess fenetre({[] { return Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"); }});
  ASSERT_TRUE(ecrivain.Step());  // the file is held
  fenetre.Begin();                // the save starts
  ASSERT_TRUE(ecrivain.Step());   // the other writes once the save touched the file, and lets go
  EXPECT_TRUE(fenetre.End());
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.autres.at("donnee.texte_a"), "Cabinet Martin");
  EXPECT_EQ(sonde.autres.at("donnee.texte_b"), "Cabinet Durand");
}

// A settings file written in place (another user's file, a folder the user
// may not write) keeps its stamp but for its times: rewritten at once with
// the same size, it is read again all the same.
TEST_F(DeuxFenetresTest, FileRewrittenInPlaceAtTheSameSizeIsReadAgain) {
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
  ASSERT_EQ(Vrd::get_data(Vrd::data_texte_a), "Cabinet Martin");
  SecondProcess autre({[this] {
    const std::string contenu = suite::test::ReadWholeFile(fichier);
    const size_t at = contenu.find("Cabinet Martin");
    const int fd = ::open(fichier.c_str(), O_WRONLY | O_CLOEXEC);
    const bool ecrit = at != std::string::npos && fd >= 0 &&
                       ::pwrite(fd, "Cabinet Durand", 14, static_cast<off_t>(at)) == 14;
    if (fd >= 0) ::close(fd);
    return ecrit;
  }});
  ASSERT_TRUE(autre.Step());
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_a), "Cabinet Durand");
}

}  // namespace
}  // namespace vrd::test
