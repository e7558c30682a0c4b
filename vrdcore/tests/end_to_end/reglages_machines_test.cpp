// The user's settings on the machines users have, driven through the facade
// and its windows: a settings file cut short by a write killed part-way;
// file times of whole seconds and inode numbers given again at once; a file
// system that refuses locks; a write whose Nth system call fails (a
// descriptor short, a full disk, an input-output error); a first reading
// that finds the process short of descriptors; the temporary files of saves
// killed before their rename; a file system that cannot rename without
// replacing. The system's file calls behave as suite/file_faults.h plans
// them for the settings folder; a second window of the host is a second
// process. Each case is checked against what the user confirmed: the
// facade's answers, what this process and the other read, and what the
// settings file holds for the next session.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "reglages_test.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "suite/second_process.h"
#include "vrd/vrd.h"
#include "vrdengine/profil_rapports.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/profile_reg.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
namespace faults = suite::test::faults;
using suite::test::ReadWholeFile;
using suite::test::SecondProcess;
using suite::test::WriteWholeFile;

// The free texts a test sets, by switch.
using Textes = std::map<Vrd::elt_str, std::string>;

class ReglagesMachinesTest : public ReglagesTest {
 protected:
  void SetUp() override {
    ReglagesTest::SetUp();
    SansReglages();
  }
  void TearDown() override {
    faults::Clear();
    ReglagesTest::TearDown();
  }

  // A plan for the settings folder.
  faults::Plan Plan() const {
    faults::Plan plan;
    plan.under = reglages;
    return plan;
  }
  // The free texts as the facade reads them.
  static Textes Lus(const Textes& modele) {
    Textes lus;
    for (const auto& [element, texte] : modele) lus[element] = Vrd::get_data(element);
    return lus;
  }
  // The free texts as the next session reads them from the settings file.
  Textes DansLeFichier() const {
    const Sonde sonde = Relance(fichier);
    return {{Vrd::data_texte_a, sonde.autres.at("donnee.texte_a")},
            {Vrd::data_texte_b, sonde.autres.at("donnee.texte_b")}};
  }
  // The names of the settings folder, hidden ones included.
  std::vector<std::string> Noms() const { return suite::test::AllFolderEntries(reglages); }
  // The report type the profile file holds as chosen.
  int32_t TypeDuProfil() const {
    constexpr const char* kLecture = "LectureMachines";
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    int32_t type = -1;
    if (TWqrProfileReg::ImportYwnstore(profil.c_str(), kLecture)) {
      reg->SelectValue();
      const std::string cle = std::string(kLecture) + "/Dossier/" + vrdengine::profil::kSelectionRapport;
      reg->GetDataInteger(DN_SETUP_HANDLE, cle.c_str(), &type);
    }
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    return type;
  }
};

// A settings file this release wrote, cut at each of its bytes (a write in
// place killed part-way, its old content lost): no setting comes back at its
// default without a word. A session that meets it first keeps the defaults
// and is warned, naming the file; one that read it whole keeps what it read;
// neither writes over it. A setting then saved keeps the cut file aside and
// writes every setting the session holds.
TEST_F(ReglagesMachinesTest, ACutSettingsFileIsToldAndNeverReadAsFarAsItGoes) {
  const Textes modele = {{Vrd::data_texte_a, "Cabinet Martin"},
                         {Vrd::data_texte_b, "Cabinet Durand"},
                         {Vrd::data_pied_page_perso, "Document confidentiel"}};
  for (const auto& [element, texte] : modele) ASSERT_TRUE(Vrd::set_data(element, texte));
  ASSERT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  const std::string entier = ReadWholeFile(fichier);
  const Textes defauts = {{Vrd::data_texte_a, ""}, {Vrd::data_texte_b, ""}, {Vrd::data_pied_page_perso, ""}};
  // Cut anywhere before the last line's line break (without it, the file
  // holds every setting).
  for (size_t taille = 1; taille + 1 < entier.size(); ++taille) {
    SCOPED_TRACE(taille);
    const std::string coupe = entier.substr(0, taille);
    // Met first, as a session started afresh meets it.
    {
      suite::test::LogCapture journal;
      SettingsAfresh(coupe);
      EXPECT_EQ(Lus(defauts), defauts);
      EXPECT_FALSE(Vrd::get_etat(Vrd::etat_option));
      const auto warnings = journal.Lines("tessaly.vrd", "WARN");
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].text.find(fichier + " (fichier tronqué)"), std::string::npos) << warnings[0].text;
    }
    EXPECT_EQ(ReadWholeFile(fichier), coupe);
    // Met by a session that read it whole.
    SettingsAfresh(entier);
    ASSERT_EQ(Lus(modele), modele);
    WriteWholeFile(fichier, coupe);
    EXPECT_EQ(Lus(modele), modele);
    EXPECT_TRUE(Vrd::get_etat(Vrd::etat_option));
    EXPECT_EQ(ReadWholeFile(fichier), coupe);
    // A setting saved then: the cut file aside, every setting of the session written.
    if (taille % 61 != 0) continue;
    ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_c, "libre"));
    EXPECT_EQ(ReadWholeFile(fichier + ".illisible"), coupe);
    std::filesystem::remove(fichier + ".illisible");
    SettingsAfresh(ReadWholeFile(fichier));
    EXPECT_EQ(Lus(modele), modele);
    EXPECT_TRUE(Vrd::get_etat(Vrd::etat_option));
    EXPECT_EQ(Vrd::get_data(Vrd::data_texte_c), "libre");
  }
  // Its last line break lost (an editor's save), or blank lines after it: whole.
  for (const std::string& entier_aussi : {entier.substr(0, entier.size() - 1), entier + "\r\n\n"}) {
    suite::test::LogCapture journal;
    SettingsAfresh(entier_aussi);
    EXPECT_EQ(Lus(modele), modele);
    EXPECT_TRUE(journal.Lines("tessaly.vrd", "WARN").empty());
  }
  // The next session, a program of its own, on a file cut in its middle.
  SettingsAfresh(entier.substr(0, entier.size() / 2));
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.autres.at("donnee.texte_a"), "");
  EXPECT_EQ(sonde.champs.at("fichier_garde"), "1");
  ASSERT_EQ(sonde.warnings.size(), 1u);
  EXPECT_NE(sonde.warnings[0].find("fichier tronqué"), std::string::npos) << sonde.warnings[0];
}

// Two windows of the host, two processes, on a file system whose times are
// of whole seconds (here all of one second long past) and which gives a file
// renamed in place the inode number of the one it replaces: each save of one
// is seen by the other at its next call, and kept by the other's later save,
// however close together and whatever size they leave the file.
TEST_F(ReglagesMachinesTest, SavesInOneTickOfCoarseTimesKeepEachOthersSettings) {
  faults::Plan plan = Plan();
  plan.coarse_seconds = 1 << 30;
  plan.inode_by_name = true;
  const faults::Scoped systeme(plan);
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Martin 1"));
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Durand 1"));
  SecondProcess autre({
      [] { return Vrd::get_data(Vrd::data_texte_a) == "Martin 1"; },
      [] {
        // What this window saved since, of the same size: seen at once.
        return Vrd::get_data(Vrd::data_texte_a) == "Martin 2";
      },
      [] { return Vrd::set_data(Vrd::data_texte_b, "Durand 2"); },
      [] { return Vrd::set_data(Vrd::data_texte_b, "Durand 3"); },
  });
  ASSERT_TRUE(autre.Step());
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Martin 2"));
  EXPECT_TRUE(autre.Step()) << "the other window shows what this one saved before";
  EXPECT_TRUE(autre.Step());
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b), "Durand 2");
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Martin 3"));
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Martin 4"));  // twice in one tick
  EXPECT_TRUE(autre.Step());
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b), "Durand 3");
  const Textes attendu = {{Vrd::data_texte_a, "Martin 4"}, {Vrd::data_texte_b, "Durand 3"}};
  EXPECT_EQ(Lus(attendu), attendu);
  EXPECT_EQ(DansLeFichier(), attendu);
}

// A save through the facade whose Nth system call on the settings folder
// fails (an open, a read, a write, a sync of the file or of its folder, the
// rename), for every N and for a descriptor short, a full disk and an
// input-output error: the answer tells what the file holds, false and the
// bytes it held or true and the whole new file; what the session reads
// agrees with it, and no temporary file is left.
TEST_F(ReglagesMachinesTest, ASaveFailingAtAnyOfItsCallsAnswersWhatTheFileHolds) {
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
  std::string confirme = "avant";
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, confirme));
  for (const int erreur : {EMFILE, ENOSPC, EIO}) {
    for (long n = 1;; ++n) {
      SCOPED_TRACE(std::to_string(erreur) + ", call " + std::to_string(n));
      const std::string avant = ReadWholeFile(fichier);
      const std::string texte = "après " + std::to_string(erreur) + "/" + std::to_string(n);
      faults::Plan plan = Plan();
      plan.fail_at = n;
      plan.fail_errno = erreur;
      plan.calls = faults::kOpen | faults::kRead | faults::kWrite | faults::kSync | faults::kRename;
      bool reponse = false;
      bool panne = false;
      {
        const faults::Scoped systeme(plan);
        reponse = Vrd::set_data(Vrd::data_texte_a, texte);
        panne = faults::FailureMade();
      }
      const std::string apres = ReadWholeFile(fichier);
      if (reponse) {
        EXPECT_NE(apres.find("\nVRD_TEXTE_A=" + texte + "\n"), std::string::npos) << apres;
        EXPECT_EQ(apres.substr(apres.rfind('\n', apres.size() - 2) + 1), "zz_fin=vrd_config\n");
        confirme = texte;
      } else {
        EXPECT_EQ(apres, avant);
      }
      EXPECT_EQ(Vrd::get_data(Vrd::data_texte_a), confirme);
      EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b), "Cabinet Durand");
      EXPECT_EQ(Noms(), std::vector<std::string>{"vrd_config.ini"});
      if (!panne) break;
    }
  }
  const Textes attendu = {{Vrd::data_texte_a, confirme}, {Vrd::data_texte_b, "Cabinet Durand"}};
  EXPECT_EQ(DansLeFichier(), attendu);
}

// A session whose first reading of the settings finds the process short of
// descriptors or memory, at each of that reading's calls: the session is
// warned, the file stays as it is and is read again at the next call; a
// setting then saved keeps every other setting of the file.
TEST_F(ReglagesMachinesTest, AFirstReadingShortOfDescriptorsLosesNoSetting) {
  // A descriptor short for the process, for the machine, memory short: in turn.
  const int erreurs[] = {EMFILE, ENFILE, ENOMEM};
  {
    for (long n = 1;; ++n) {
      const int erreur = erreurs[n % 3];
      SCOPED_TRACE(std::to_string(erreur) + ", call " + std::to_string(n));
      SansReglages();
      ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
      ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
      const suite::test::ProgramRun run = suite::test::RunProgram(
          {VRD_REGLAGES_SESSION, reglages, std::to_string(n), std::to_string(erreur), "Cabinet Dupont"});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("reponse=1\ntexte_a=Cabinet Dupont\ntexte_b=Cabinet Durand\n"), std::string::npos)
          << run.out;
      EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
      EXPECT_EQ(Noms(), std::vector<std::string>{"vrd_config.ini"});
      const std::string garde = ReadWholeFile(fichier);
      EXPECT_NE(garde.find("\nVRD_TEXTE_A=Cabinet Dupont\n"), std::string::npos) << garde;
      EXPECT_NE(garde.find("\nVRD_TEXTE_B=Cabinet Durand\n"), std::string::npos) << garde;
      if (run.out.find("panne=1") == std::string::npos) break;
      // Told: the reading that failed, and nothing else.
      EXPECT_NE(run.out.find("WARN Configuration non relue : " + fichier), std::string::npos) << run.out;
    }
  }
}

// Where the file system refuses locks (an NFS home whose lock service is
// not running; other file systems): the settings and the profile are saved
// all the same, each process's change kept by the other's later save.
TEST_F(ReglagesMachinesTest, NoLocksStillSavesSettingsAndProfileChanges) {
  for (const int erreur : {ENOLCK, EINVAL, EOPNOTSUPP}) {
    SCOPED_TRACE(erreur);
    SansReglages();
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan", {Doc("Actif immobilier", kModule, 1)}},
                                            {"Budget", {Doc("Budget", kModule, 1)}}}));
    faults::Plan plan;
    plan.under = dossier;  // the settings and the profile
    plan.flock_errno = erreur;
    const faults::Scoped systeme(plan);
    EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
    SecondProcess autre({[] { return Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"); }});
    EXPECT_TRUE(autre.Step());
    EXPECT_TRUE(Vrd::set_data(Vrd::data_pied_page_perso, "Confidentiel"));
    const Textes attendu = {{Vrd::data_texte_a, "Cabinet Martin"}, {Vrd::data_texte_b, "Cabinet Durand"}};
    EXPECT_EQ(DansLeFichier(), attendu);
    // The report type the user chooses in the print dialog, and prints.
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) {
      d.Choose(1);
      d.Press(dialogs::PrintDialog::Ok);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    EXPECT_EQ(TypeDuProfil(), 1);
  }
}

// What writes killed before their rename left beside the settings file
// (".vrd_config.ini.XXXXXX") goes at the next save; files of other names
// stay.
TEST_F(ReglagesMachinesTest, TemporaryFilesOfKilledSavesGoAtTheNextSave) {
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
  const std::vector<std::string> restes = {".vrd_config.ini.Ab12Cd", ".vrd_config.ini.zzzzzz"};
  const std::vector<std::string> autres = {".vrd_config.ini.court", ".vrd_config.ini.Ab12Cd7", "vrd_config.ini.Ab12Cd",
                                           ".autre.ini.Ab12Cd", "vrd_config.ini.illisible"};
  for (const std::string& nom : restes)
    WriteWholeFile(reglages + "/" + nom, "[vrd_config]\n0_format=vrd_config 2\nVRD_TEXTE_A=");
  for (const std::string& nom : autres) WriteWholeFile(reglages + "/" + nom, "gardé");
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
  std::vector<std::string> attendus = autres;
  attendus.push_back("vrd_config.ini");
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(Noms(), attendus);
  for (const std::string& nom : autres) EXPECT_EQ(ReadWholeFile(reglages + "/" + nom), "gardé") << nom;
}

// A settings file the session cannot read, on a file system that cannot
// rename without replacing (NFS, FUSE): the first setting saved keeps it
// aside all the same, under a name no other file had.
TEST_F(ReglagesMachinesTest, UnreadableFileKeptAsideWithoutReplacingRenames) {
  for (const int erreur : {EINVAL, ENOSYS, EOPNOTSUPP}) {
    for (const bool copie_plus_ancienne : {false, true}) {
      SCOPED_TRACE(std::to_string(erreur) + (copie_plus_ancienne ? ", a copy kept aside before" : ""));
      SansReglages();
      std::filesystem::create_directories(reglages);
      if (copie_plus_ancienne) WriteWholeFile(fichier + ".illisible", "plus ancien");
      SettingsAfresh("pas des réglages");
      faults::Plan plan = Plan();
      plan.fail_at = 1;  // the rename that would not replace
      plan.fail_errno = erreur;
      plan.calls = faults::kRename;
      {
        const faults::Scoped systeme(plan);
        EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
        EXPECT_TRUE(faults::FailureMade());
      }
      const std::string garde = fichier + (copie_plus_ancienne ? ".illisible.2" : ".illisible");
      EXPECT_EQ(ReadWholeFile(garde), "pas des réglages");
      if (copie_plus_ancienne) {
        EXPECT_EQ(ReadWholeFile(fichier + ".illisible"), "plus ancien");
      }
      std::vector<std::string> noms = {"vrd_config.ini", "vrd_config.ini.illisible"};
      if (copie_plus_ancienne) noms.push_back("vrd_config.ini.illisible.2");
      EXPECT_EQ(Noms(), noms);
      EXPECT_EQ(DansLeFichier().at(Vrd::data_texte_a), "Cabinet Martin");
    }
  }
}

}  // namespace
}  // namespace vrd::test
