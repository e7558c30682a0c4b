// The host's code throws while an output is produced: a message the host
// posted, handled between two pages or two steps of the progress, or the
// document module's entry point. Every run ends what it began, whichever
// way it ends: the print job is ended, the page numbers of headers and
// footers are -1 again, the host's window the progress dialog disabled is
// enabled, the error mode and the RTF mode are back, no file is left under
// the target name; the host hears of the exception through the facade's
// answer and log, and its next run makes its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fenetre_hote.h"
#include "hote.h"
#include "mail_sandbox.h"
#include "owl/printer.h"
#include "sorties_lues.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/vrd.h"
#include "vrdengine/document_properties.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/module.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test::exceptions {
namespace {

namespace dialogs = vrdscreens::dialogs;

std::vector<std::string> Messages() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

uint32_t ModeErreur() {
  const uint32_t mode = wyq::SetErrorMode(0);
  wyq::SetErrorMode(mode);
  return mode;
}

class ExceptionsPendantSortieTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    sandbox.emplace("vrd_e2e_exceptions", "mail.txt", true);
    ASSERT_TRUE(sandbox->Ready());
    hote.emplace(app);  // its main window shows the print's abort dialog
    Vrd::set_data(Vrd::data_dossier_rtf, dossier + "/sorties");
    Vrd::set_data(Vrd::data_dossier_pdf, dossier + "/sorties");
    std::filesystem::create_directories(dossier + "/sorties");
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([this](const dialogs::SaveRequest& r) {
      return dossier + "/sorties/bilan" + (r.extension == "PDF" ? ".pdf" : ".rtf");
    });
    wyq::misc::ClearStatements();
  }
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::CallbackLog.clear();
    wyq::misc::ClearStatements();
    hote.reset();
    sandbox.reset();
    HoteTest::TearDown();
  }

  // What every run leaves behind, however it ended.
  void RienDeResteOuvert(uint32_t mode_erreur) const {
    for (const OWL::PrintJob& job : OWL::spooler::Jobs()) EXPECT_TRUE(job.ended);
    EXPECT_EQ(TDocumentProperties::getInstance().get_current_page_number(), -1);
    EXPECT_EQ(TDocumentProperties::getInstance().get_total_pages(), -1);
    EXPECT_FALSE(TDocumentProperties::getInstance().get_export_rtf());
    EXPECT_TRUE(hote->IsWindowEnabled());
    EXPECT_EQ(ModeErreur(), mode_erreur);
  }

  OWL::TApplication app{"hote"};
  std::optional<FenetreHote> hote;
  std::optional<MailSandbox> sandbox;
};

// The host posts a message whose handling throws a standard exception, or
// one of no known type: as the first page is made (from the abort dialog
// of a print or a PDF, the progress dialog of an RTF), or, for the silent
// RTF that has no such dialog, in its validation callback. A PDF's writer
// takes a standard exception for a failure to write its file and tells the
// user so (the preview goes on); any other goes on to the facade.
TEST_F(ExceptionsPendantSortieTest, AHostMessageThrowingBetweenPagesEndsEachRun) {
  enum class Fenetre { dialogue, direct, apercu };
  const struct {
    const char* nom;
    Vrd::type_sortie sortie;
    Fenetre fenetre;
    int32_t commande;     // the preview's output command
    const char* fichier;  // the target, empty for a print or a mail
    bool envoi;           // the host asks for the output to be mailed
  } cas[] = {
      {"impression", Vrd::sortie_impression, Fenetre::dialogue, 0, "", false},
      {"pdf", Vrd::sortie_pdf, Fenetre::dialogue, 0, "bilan.pdf", false},
      {"rtf", Vrd::sortie_rtf, Fenetre::dialogue, 0, "bilan.rtf", false},
      {"rtf direct", Vrd::sortie_rtf, Fenetre::direct, 0, "Dupont.DOC", false},
      {"pdf envoyé", Vrd::sortie_pdf, Fenetre::dialogue, 0, "", true},
      {"rtf envoyé", Vrd::sortie_rtf, Fenetre::dialogue, 0, "", true},
      {"impression de l'aperçu", Vrd::sortie_apercu, Fenetre::apercu, dialogs::Preview::Print, "", false},
      {"pdf de l'aperçu", Vrd::sortie_apercu, Fenetre::apercu, dialogs::Preview::ExportPdf, "bilan.pdf", false},
      {"rtf de l'aperçu", Vrd::sortie_apercu, Fenetre::apercu, dialogs::Preview::ExportRtf, "bilan.rtf", false},
      {"pdf envoyé de l'aperçu", Vrd::sortie_apercu, Fenetre::apercu, dialogs::Preview::ExportPdf, "", true},
  };
  const uint32_t mode_erreur = ModeErreur();
  for (const auto& c : cas) {
    for (const bool standard : {true, false}) {
      SCOPED_TRACE(std::string(c.nom) + (standard ? ", std::runtime_error" : ", exception inconnue"));
      const std::string cible = std::string(c.fichier).empty() ? "" : dossier + "/sorties/" + c.fichier;
      const bool pdf = c.commande == dialogs::Preview::ExportPdf || (c.sortie == Vrd::sortie_pdf);
      auto edition = Profil();
      Vrd vrd;
      for (const bool leve : {true, false}) {
        OWL::spooler::RestoreMachine();
        std::filesystem::remove_all(dossier + "/sorties");
        std::filesystem::create_directories(dossier + "/sorties");
        wyq::misc::ClearStatements();
        const int32_t traites = hote->Traites();
        bool poste = false;
        auto poste_exception = [&] {
          if (!leve || poste) return;
          poste = true;
          hote->Poste([standard] {
            if (standard) throw std::runtime_error("hôte en panne");
            throw 7;
          });
        };
        std::vector<std::string> journal;
        Vrd::set_Callback([&journal](const std::string& ligne) { journal.push_back(ligne); });
        Vrd::set_Workflow([&](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
          // A silent RTF lets the host's messages through before it writes.
          const bool silencieux = c.fenetre == Fenetre::direct || (c.envoi && c.sortie == Vrd::sortie_rtf);
          if (silencieux) poste_exception();
          if (!c.envoi) return VALIDATION_OK;
          mailer.setRecipient("conseil@exemple.fr");
          fichier = "Bilan Dupont";
          return VALIDATION_EMAIL;
        });
        dialogs::SetPrintAbortScript([&](dialogs::AbortDialog& d) {
          if (d.Page() > 0) poste_exception();
        });
        dialogs::SetPdfAbortScript([&](dialogs::AbortDialog&) { poste_exception(); });
        dialogs::SetProgressScript([&](dialogs::ProgressDialog&) { poste_exception(); });
        dialogs::SetPreviewScript([&c](dialogs::Preview& apercu) {
          apercu.Command(c.commande);
          apercu.Command(dialogs::Preview::Close);
        });
        suite::test::LogCapture cap;
        const bool reponse = vrd.lance_traitement(hote->GetHandle(), *edition, c.sortie, "Bilan", "Dupont", false,
                                                  c.fenetre == Fenetre::direct);
        EXPECT_EQ(poste, leve);
        EXPECT_EQ(hote->Traites(), traites + (leve ? 1 : 0));
        RienDeResteOuvert(mode_erreur);
        if (!leve) {
          // The next run of the same host makes its output.
          EXPECT_TRUE(reponse);
          if (c.envoi) {
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_NE(journal[0].find(",Seuil eMail"), std::string::npos) << journal[0];
          } else if (cible.empty()) {
            ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
            EXPECT_EQ(lues::Occurrences(lues::TexteImprime(), "Document 3"), 1);
          } else {
            EXPECT_TRUE(std::filesystem::exists(cible)) << cible;
          }
          EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
          continue;
        }
        EXPECT_TRUE(suite::test::FolderEntries(dossier + "/sorties").empty());
        EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);  // nothing mailed, nothing logged
        if (pdf && standard) {
          // The preview goes on after the message: the facade answers true
          // for a preview.
          EXPECT_EQ(reponse, c.fenetre == Fenetre::apercu);
          ASSERT_EQ(Messages().size(), 1u);
          EXPECT_EQ(Messages()[0].rfind("Impossible de créer le fichier", 0), 0u) << Messages()[0];
        } else {
          EXPECT_FALSE(reponse);
          EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
          EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR",
                                   standard ? "Vrd::lance_traitement : hôte en panne"
                                            : "Vrd::lance_traitement : Exception inconnue"));
        }
      }
    }
  }
}

// A document whose module's entry point throws fails alone, as one whose
// build throws: the print holds the other documents.
TEST_F(ExceptionsPendantSortieTest, AModuleThatThrowsFailsItsDocumentOnly) {
  for (const int32_t numero : {7, 6}) {
    SCOPED_TRACE(numero);
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial", {Doc("Actif immobilier", kModule, 1),
                                                     Doc("Refusé", kModule, numero), Doc("Synthèse", kModule, 3)}}}));
    OWL::spooler::RestoreMachine();
    const uint32_t mode_erreur = ModeErreur();
    suite::test::LogCapture cap;
    EXPECT_EQ(Imprime(), (std::vector<std::string>{"Document 1", "Document 3"}));
    RienDeResteOuvert(mode_erreur);
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR",
                             numero == 7 ? "Construction du document Refusé impossible : document 7 refusé"
                                         : "Construction du document Refusé impossible : Exception inconnue"));
  }
}

}  // namespace
}  // namespace vrd::test::exceptions
