// A user page in an RTF output, through the facade and the public scripts
// only: the page a user added in dialog 2050 is listed and walked by the
// export (the progress dialog shows it, the bars count it) but has no page in
// the file, which holds the report's documents as it did without it; an
// output of the user page alone is still written and announced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hote.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

using suite::test::ProgramOutput;

class RtfPagesUtilisateurTest : public HoteTest {
 protected:
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    HoteTest::TearDown();
  }

  // "Nouvelle page" pressed in dialog 2050 on the chapter's line, then OK:
  // the name the new page has in the list.
  std::string AjoutePageUtilisateur(const std::string& chapitre) const {
    std::vector<std::string> nouvelles;
    Preferences(nullptr, [&](dialogs::PreferencesDialog& d) {
      const std::vector<std::string> avant = d.List().Lines();
      d.List().Select(Ligne(d.List(), chapitre));
      d.Press(dialogs::PreferencesDialog::NewPage);
      nouvelles = Nouvelles(avant, d.List().Lines());
      d.Press(dialogs::PreferencesDialog::Ok);
    });
    return nouvelles.empty() ? std::string() : nouvelles.back();
  }
};

enum class Voie { dialogue_1414, fenetre_export, apercu };

// What the progress dialog showed during one export.
struct Progression {
  int32_t pages_page_utilisateur = -1;  // the pages bar while the user page was shown, -1 never shown
  int32_t documents_a_l_ecriture = -1;  // the documents bar when the file's writing was announced
  int32_t documents_a_la_fin = -1;      // the documents bar last shown
};

TEST_F(RtfPagesUtilisateurTest, AUserPageIsWalkedButNotWritten) {
  const std::string rtf = dossier + "/bilan.rtf";
  std::vector<std::string> journal;
  Vrd::set_Callback([&journal](const std::string& ligne) { journal.push_back(ligne); });
  dialogs::SetSaveScript([&rtf](const dialogs::SaveRequest&) { return rtf; });
  dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) { w.Press(dialogs::ExportWindow::Export); });

  // The export as a user runs it; `seule` leaves only the line `seule` ticked
  // in dialog 1414. The file's text read back, "" when none was written.
  std::string nom;  // the user page, once added
  Progression progression;
  auto exporte = [&](Voie voie, const std::string& seule) {
    std::filesystem::remove(rtf);
    journal.clear();
    progression = {};
    dialogs::SetPrintDialogScript([&seule](dialogs::PrintDialog& d) {
      d.Press(dialogs::PrintDialog::CheckAll);
      if (!seule.empty()) {
        d.Press(dialogs::PrintDialog::UncheckAll);
        d.List().ToggleCheck(Ligne(d.List(), seule));
      }
      d.Press(dialogs::PrintDialog::Ok);
    });
    dialogs::SetProgressScript([&](dialogs::ProgressDialog& p) {
      if (!nom.empty() && p.Text() == nom) progression.pages_page_utilisateur = p.Pages();
      if (p.Text() == "Ecriture du fichier ..." && progression.documents_a_l_ecriture < 0)
        progression.documents_a_l_ecriture = p.Documents();
      progression.documents_a_la_fin = p.Documents();
    });
    auto edition = Profil();
    Vrd vrd;
    switch (voie) {
      case Voie::dialogue_1414:
        EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false));
        break;
      case Voie::fenetre_export:
        EXPECT_TRUE(vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false));
        break;
      case Voie::apercu:
        Apercu([](dialogs::Preview& preview) { preview.Command(dialogs::Preview::ExportRtf); });
        break;
    }
    return std::filesystem::exists(rtf) ? ProgramOutput({"unrtf", "--text", rtf}) : std::string();
  };

  // The report's documents written before any user page exists.
  const std::string avant = exporte(Voie::dialogue_1414, "");
  for (const char* document : {"Document 1", "Document 2", "Document 3"})
    ASSERT_TRUE(ContientRtf(avant, document)) << document << " in\n" << avant;

  nom = AjoutePageUtilisateur("Patrimoine");
  ASSERT_FALSE(nom.empty());
  ASSERT_FALSE(ContientRtf(avant, nom));

  struct Cas {
    const char* nom;
    Voie voie;
    bool seule_page_utilisateur;  // only the user page ticked in dialog 1414
  };
  const Cas cas[] = {
      {"dialogue 1414", Voie::dialogue_1414, false},
      {"fenêtre d'export", Voie::fenetre_export, false},
      {"aperçu", Voie::apercu, false},
      {"la page utilisateur seule", Voie::dialogue_1414, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogs::ResetScripts();
    dialogs::SetSaveScript([&rtf](const dialogs::SaveRequest&) { return rtf; });
    dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) { w.Press(dialogs::ExportWindow::Export); });
    const std::string texte = exporte(c.voie, c.seule_page_utilisateur ? nom : "");
    ASSERT_TRUE(std::filesystem::exists(rtf));
    EXPECT_FALSE(ContientRtf(texte, nom)) << texte;
    if (c.seule_page_utilisateur) {
      EXPECT_FALSE(ContientRtf(texte, "Document ")) << texte;  // a file without a page
    } else {
      EXPECT_EQ(texte, avant);  // the documents' pages, as before
    }
    // The user page is counted and walked like any document: its pages bar
    // completes, the documents bar reaches 95 before the file is written and
    // 100 once it is.
    EXPECT_EQ(progression.pages_page_utilisateur, 100);
    EXPECT_EQ(progression.documents_a_l_ecriture, 95);
    EXPECT_EQ(progression.documents_a_la_fin, 100);
    // Written and announced as any RTF output.
    EXPECT_EQ(journal, std::vector<std::string>{"RTF,Bilan patrimonial"});
    ASSERT_EQ(dialogs::EndOfOutputsShown().size(), 1u);
    EXPECT_EQ(dialogs::EndOfOutputsShown()[0].message,
              "Le document 'bilan.rtf' a été constitué avec succès dans le répertoire '" + dossier + "/'.");
  }
}

}  // namespace
}  // namespace vrd::test
