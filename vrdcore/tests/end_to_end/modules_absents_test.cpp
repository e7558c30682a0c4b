// A report whose documents name a document module the host's installation
// lacks: every output of it (printed, as PDF, as RTF, mailed, from the print
// dialog, from the preview, silent) puts out no page, so none is produced:
// no job, no file, nothing mailed, no log line for the host; the user is
// told, and the facade's run answers false. A document whose module is there
// and gives no page is output as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mail_sandbox.h"
#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

constexpr const char* kSansPage =
    "Aucune page n'a été produite : les documents choisis n'ont pas pu être construits.";

std::vector<std::string> MessagesVus() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

class ModulesAbsentsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    sandbox.emplace("vrdabsent", "mail.txt", true);
    ASSERT_TRUE(sandbox->Ready());
    wyq::misc::ClearStatements();
    Vrd::set_Callback([this](const std::string& ligne) { journal.push_back(ligne); });
    sorties = dossier + "/sorties";
    std::filesystem::create_directories(sorties);
    GlobalConfig::GetInstance().dossier_rtf.set(sorties);
    GlobalConfig::GetInstance().dossier_pdf.set(sorties);
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([this](const dialogs::SaveRequest& r) { return sorties + "/bilan." + r.extension; });
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    wyq::misc::ClearStatements();
    SessionTest::TearDown();
    sandbox.reset();
  }

  // The profile's one report: `documents`.
  void Profil_(const std::vector<ElementProfil>& documents) {
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan patrimonial", documents}}));
  }

  // What one run left: the facade's answer, the jobs, the files of the
  // output folder, the mails, the host's log lines and the messages shown.
  struct Trace {
    bool reponse = false;
    size_t jobs = 0;
    std::vector<std::string> fichiers;
    bool mail = false;
    std::vector<std::string> journal, messages;
  };
  Trace Lance(const std::function<bool(Vrd&, ElementEdition&)>& run) {
    OWL::spooler::RestoreMachine();
    journal.clear();
    wyq::misc::ClearStatements();
    std::filesystem::remove(sandbox->Output());
    Trace t;
    {
      auto edition = Profil();
      Vrd vrd;
      t.reponse = run(vrd, *edition);
    }
    t.jobs = OWL::spooler::Jobs().size();
    t.fichiers = suite::test::FolderEntries(sorties);
    t.mail = std::filesystem::exists(sandbox->Output());
    t.journal = journal;
    t.messages = MessagesVus();
    for (const std::string& f : t.fichiers) std::filesystem::remove(sorties + "/" + f);
    return t;
  }

  // Every way an output of the report is asked for.
  struct Sortie {
    const char* nom;
    bool mail;
    std::function<bool(Vrd&, ElementEdition&)> run;
  };
  std::vector<Sortie> Sorties() const {
    auto dialogue = [](Vrd::type_sortie sortie) {
      return [sortie](Vrd& vrd, ElementEdition& e) {
        return vrd.lance_traitement(nullptr, e, sortie, "Bilan", "Dupont", false, false);
      };
    };
    auto apercu = [](int32_t commande) {
      return [commande](Vrd& vrd, ElementEdition& e) {
        dialogs::SetPreviewScript([commande](dialogs::Preview& p) {
          p.Command(commande);
          p.Command(dialogs::Preview::Close);
        });
        return vrd.lance_traitement(nullptr, e, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
      };
    };
    return {
        {"impression, dialogue 1414", false, dialogue(Vrd::sortie_impression)},
        {"PDF, dialogue 1414", false, dialogue(Vrd::sortie_pdf)},
        {"RTF, dialogue 1414", false, dialogue(Vrd::sortie_rtf)},
        {"fenêtre RTF", false,
         [](Vrd& vrd, ElementEdition& e) {
           dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) {
             w.Press(dialogs::ExportWindow::Export);
             w.Press(dialogs::ExportWindow::Close);
           });
           return vrd.export_rtf(nullptr, e, Vrd::sortie_rtf, "Bilan", "Dupont", false, false);
         }},
        {"RTF silencieux", false,
         [](Vrd& vrd, ElementEdition& e) {
           return vrd.lance_traitement(nullptr, e, Vrd::sortie_rtf, "Bilan", "Dupont", false, true);
         }},
        {"impression envoyée", true, dialogue(Vrd::sortie_impression)},
        {"RTF envoyé", true, dialogue(Vrd::sortie_rtf)},
        {"impression de l'aperçu", false, apercu(dialogs::Preview::Print)},
        {"PDF de l'aperçu", false, apercu(dialogs::Preview::ExportPdf)},
        {"RTF de l'aperçu", false, apercu(dialogs::Preview::ExportRtf)},
        {"PDF envoyé de l'aperçu", true, apercu(dialogs::Preview::ExportPdf)},
    };
  }
  void Envoi(bool mail) {
    if (!mail) {
      VrdCallbacks::ValidationMail.clear();
      return;
    }
    Vrd::set_Workflow([](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
      mailer.setRecipient("conseil@exemple.fr");
      fichier = "Bilan Dupont";
      return VALIDATION_EMAIL;
    });
  }

  std::optional<MailSandbox> sandbox;
  std::string sorties;
  std::vector<std::string> journal;
};

TEST_F(ModulesAbsentsTest, AnOutputWhoseDocumentsCannotBeMadeIsNotProduced) {
  Profil_({Doc("Actif", "absent.dll", 1), Chap("Patrimoine", {Doc("Projection", "absent.dll", 2)})});
  for (const Sortie& sortie : Sorties()) {
    SCOPED_TRACE(sortie.nom);
    Envoi(sortie.mail);
    const Trace t = Lance(sortie.run);
    // The preview's run answers that the preview was shown.
    EXPECT_EQ(t.reponse, std::string(sortie.nom).find("aperçu") != std::string::npos);
    EXPECT_EQ(t.jobs, 0u);
    EXPECT_TRUE(t.fichiers.empty()) << ::testing::PrintToString(t.fichiers);
    EXPECT_FALSE(t.mail);
    EXPECT_TRUE(t.journal.empty()) << ::testing::PrintToString(t.journal);
    EXPECT_EQ(t.messages, std::vector<std::string>{kSansPage});
  }
}

// A module that is there: a report that also holds a document of it is
// output with that document's pages; one whose document gets no page from
// its module is output as ever (the print's empty job, the PDF's file).
TEST_F(ModulesAbsentsTest, DocumentsMadeOrPagelessByTheirModuleAreOutputAsEver) {
  struct Cas {
    const char* nom;
    std::vector<ElementProfil> documents;
    size_t fichiers;
  };
  for (const Cas& cas : {Cas{"un document fait", {Doc("Actif", "absent.dll", 1), Doc("Synthèse", kModule, 3)}, 1},
                         Cas{"un document sans page", {Doc("Vide", kModule, 9)}, 1}}) {
    Profil_(cas.documents);
    for (const Sortie& sortie : Sorties()) {
      if (sortie.mail || std::string(sortie.nom).find("aperçu") != std::string::npos) continue;
      SCOPED_TRACE(std::string(cas.nom) + ", " + sortie.nom);
      Envoi(false);
      const Trace t = Lance(sortie.run);
      EXPECT_TRUE(t.reponse);
      EXPECT_TRUE(std::find(t.messages.begin(), t.messages.end(), kSansPage) == t.messages.end());
      if (std::string(sortie.nom).find("impression") == 0) {
        EXPECT_EQ(t.jobs, 1u);
      } else {
        EXPECT_EQ(t.fichiers.size(), cas.fichiers) << ::testing::PrintToString(t.fichiers);
      }
    }
  }
}

// A report whose pages the user all unticked in dialog 1414 is output as
// the same report is when its modules are all there: a document that could
// not be made but is not ticked takes no part.
TEST_F(ModulesAbsentsTest, AWhollyUntickedReportIsOutputAsWithItsModules) {
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) {
    d.Press(dialogs::PrintDialog::UncheckAll);
    d.Press(dialogs::PrintDialog::Ok);
  });
  for (const Sortie& sortie : Sorties()) {
    const std::string nom = sortie.nom;
    if (sortie.mail || nom.find("dialogue 1414") == std::string::npos) continue;
    SCOPED_TRACE(nom);
    Envoi(false);
    Profil_({Doc("Synthèse", kModule, 3), Doc("Actif", kModule, 1)});
    const Trace la = Lance(sortie.run);
    Profil_({Doc("Synthèse", kModule, 3), Doc("Actif", "absent.dll", 1)});
    const Trace absent = Lance(sortie.run);
    EXPECT_EQ(absent.reponse, la.reponse);
    EXPECT_EQ(absent.jobs, la.jobs);
    EXPECT_EQ(absent.fichiers.size(), la.fichiers.size());
    EXPECT_EQ(absent.journal, la.journal);
    EXPECT_EQ(absent.messages, la.messages);
    EXPECT_TRUE(std::find(absent.messages.begin(), absent.messages.end(), kSansPage) == absent.messages.end());
  }
}

}  // namespace
}  // namespace vrd::test
