// The user of the RTF progress dialog at its last step, "Ecriture du
// fichier ...", through the facade: Cancel or the close box then still stops
// the run before the file is written; once the file is being written Cancel
// can no longer be pressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hote.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class AnnulationRtfTest : public HoteTest {
 protected:
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    wyq::misc::ClearStatements();
    HoteTest::TearDown();
  }
};

TEST_F(AnnulationRtfTest, CancelAtTheWritingStepLeavesNoFileUntilWritingStarts) {
  enum Geste { annuler, fermer, annuler_a_100 };
  struct Cas {
    const char* nom;
    bool fenetre_export;  // through the RTF export window, else the print and export dialog
    Geste geste;
    bool ecrit;
  };
  const Cas cas[] = {
      {"Annuler", false, annuler, false},
      {"case de fermeture", false, fermer, false},
      {"Annuler, fenêtre d'export", true, annuler, false},
      {"Annuler pendant l'écriture", false, annuler_a_100, true},
  };
  const std::string rtf = dossier + "/bilan.rtf";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove(rtf);
    wyq::misc::ClearStatements();
    dialogs::ResetScripts();
    std::vector<std::string> journal;
    Vrd::set_Callback([&journal](const std::string& ligne) { journal.push_back(ligne); });
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) { w.Press(dialogs::ExportWindow::Export); });
    dialogs::SetSaveScript([&rtf](const dialogs::SaveRequest&) { return rtf; });
    int vues = 0;           // the times the writing step was shown
    bool annulable = true;  // Cancel enabled while the file is written
    const Geste geste = c.geste;
    dialogs::SetProgressScript([&](dialogs::ProgressDialog& progression) {
      if (progression.Text() != "Ecriture du fichier ...") return;
      ++vues;
      if (geste == annuler_a_100) {
        if (progression.Documents() != 100) return;
        annulable = progression.IsEnabled(dialogs::ProgressDialog::Cancel);
        progression.Press(dialogs::ProgressDialog::Cancel);
        progression.CloseBox();
      } else if (geste == annuler) {
        progression.Press(dialogs::ProgressDialog::Cancel);
      } else {
        progression.CloseBox();
      }
    });

    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(c.fenetre_export
                    ? vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false)
                    : vrd.lance_traitement(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false));
    EXPECT_GE(vues, 1);
    EXPECT_EQ(std::filesystem::exists(rtf), c.ecrit);
    EXPECT_EQ(journal, c.ecrit ? std::vector<std::string>{"RTF,Bilan patrimonial"} : std::vector<std::string>{});
    EXPECT_EQ(dialogs::EndOfOutputsShown().size(), c.ecrit ? 1u : 0u);
    std::vector<std::string> messages;
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) messages.push_back(s.text);
    EXPECT_EQ(messages,
              c.ecrit ? std::vector<std::string>{} : std::vector<std::string>{"Génération du document annulé."});
    EXPECT_EQ(annulable, c.geste != annuler_a_100);
  }
}

}  // namespace
}  // namespace vrd::test
