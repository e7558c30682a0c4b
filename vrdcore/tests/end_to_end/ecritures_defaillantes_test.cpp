// The RTF export of a host's report while the system fails one call of the
// write: the Nth of the opens, writes, syncs (of the file and of its folder)
// and renames under the output folder fails with a descriptor short, a full
// disk or an I/O error, for every N until the export runs with no call
// failing. Each time the answer, what the user is told and the file agree:
// the export answers false, "Impossible de créer le fichier ..." is said and
// the older file is as it was; or the export answers true, nothing is said
// but the end of the output, and the file holds the whole new RTF. Nothing
// is left beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "session.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
namespace faults = suite::test::faults;

class EcrituresDefaillantes : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial", {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1)}),
                                                     Doc("Synthèse", kModule, 4)}}}));
    sorties = dossier + "/sorties";
    std::filesystem::create_directories(sorties);
    rtf = sorties + "/bilan.rtf";
  }
  void TearDown() override {
    faults::Clear();
    wyq::misc::ClearStatements();
    SessionTest::TearDown();
  }

  // The report exported through the RTF export window to `rtf`: the answer.
  bool Exporte() {
    wyq::misc::ClearStatements();
    dialogs::ResetScripts();
    dialogs::SetExportWindowScript([](dialogs::ExportWindow& fenetre) { fenetre.Press(dialogs::ExportWindow::Export); });
    const std::string fichier = rtf;
    dialogs::SetSaveScript([fichier](const dialogs::SaveRequest&) { return fichier; });
    auto edition = Profil();
    Vrd vrd;
    return vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false);
  }

  static std::vector<std::string> Messages() {
    std::vector<std::string> textes;
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
    return textes;
  }

  std::string sorties, rtf;
};

TEST_F(EcrituresDefaillantes, TheAnswerAndTheMessageTellWhatBecameOfTheFile) {
  const std::string ancien = "{\\rtf1 l'ancien document}";
  suite::test::WriteWholeFile(rtf, ancien);
  ASSERT_TRUE(Exporte());
  const std::string nouveau = suite::test::ReadWholeFile(rtf);
  ASSERT_NE(nouveau, ancien);
  const std::string refus = "Impossible de créer le fichier \"" + rtf +
                            "\".\nIl est vraisemblablement en lecture seule ou en cours d'utilisation par une autre "
                            "application.";

  for (const int erreur : {EMFILE, ENOSPC, EIO}) {
    for (long n = 1;; ++n) {
      SCOPED_TRACE("errno " + std::to_string(erreur) + ", call " + std::to_string(n));
      suite::test::WriteWholeFile(rtf, ancien);
      faults::Plan plan;
      plan.under = sorties;
      plan.fail_at = n;
      plan.fail_errno = erreur;
      plan.calls = faults::kOpen | faults::kWrite | faults::kSync | faults::kRename;
      faults::Set(plan);
      const bool ecrit = Exporte();
      const bool faute = faults::FailureMade();
      faults::Clear();
      if (ecrit) {
        EXPECT_EQ(suite::test::ReadWholeFile(rtf), nouveau);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
      } else {
        EXPECT_EQ(suite::test::ReadWholeFile(rtf), ancien);
        EXPECT_EQ(Messages(), std::vector<std::string>{refus});
      }
      EXPECT_EQ(suite::test::FolderEntries(sorties), std::vector<std::string>{"bilan.rtf"});
      if (!faute || HasFailure()) break;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vrd::test
