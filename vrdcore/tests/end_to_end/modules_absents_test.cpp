// A report whose documents name a document module the host's installation
// lacks (or one that fails while it builds them). An output (printed, as
// PDF, as RTF, mailed as a PDF or a zipped RTF, from the print dialog, from
// the preview, silent) none of whose documents could be made puts out no
// page of a document, so it is not produced, whatever table of contents or
// user pages it would hold: no job, no file, nothing mailed, no log line for
// the host; the user is told, and the facade's run answers false. An output
// of which only some documents could not be made holds the others and tells
// the user which documents it lacks. A document whose module is there and
// gives no page is output as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mail_sandbox.h"
#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "sorties_lues.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

constexpr const char* kSansPage = "Aucune page n'a été produite : les documents choisis n'ont pas pu être construits.";
constexpr const char* kAbsents =
    "Les documents suivants n'ont pas pu être construits et ne figurent pas dans le document produit :";

class ModulesAbsentsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    sandbox.emplace("vrdabsent", "mail.txt", true);
    ASSERT_TRUE(sandbox->Ready());
    wyq::misc::ClearStatements();
    Vrd::set_Callback([this](const std::string& ligne) { journal.push_back(ligne); });
    sorties = dossier + "/sorties";
    lus = dossier + "/lus";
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
  // output folder, the mails, the text of what went out (the print job, the
  // files written and mailed, read back with pdftotext, unrtf and unzip),
  // the host's log lines and the messages shown.
  struct Trace {
    bool reponse = false;
    size_t jobs = 0;
    std::vector<std::string> fichiers;
    bool mail = false;
    std::string texte;
    std::vector<std::string> journal;
    std::vector<wyq::misc::Statement> messages;
    std::vector<std::string> Textes() const {
      std::vector<std::string> textes;
      for (const wyq::misc::Statement& s : messages) textes.push_back(s.text);
      return textes;
    }
  };
  // The text of an output file, by its kind: a PDF, a zip, else an RTF
  // document (whose extension the settings choose).
  std::string TexteDe(const std::string& fichier) const {
    std::string extension = std::filesystem::path(fichier).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (extension == ".pdf") return lues::TextePdf(fichier);
    if (extension != ".zip") return lues::TexteRtf(fichier);
    std::error_code ignored;
    std::filesystem::remove_all(lus, ignored);
    if (suite::test::RunProgram({"unzip", "-o", "-q", fichier, "-d", lus}).status != 0) return {};
    std::string texte;
    for (const std::string& entree : suite::test::FolderEntries(lus)) texte += lues::TexteRtf(lus + "/" + entree);
    return texte;
  }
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
    if (t.jobs > 0) t.texte += lues::TexteImprime();
    t.fichiers = suite::test::FolderEntries(sorties);
    for (const std::string& f : t.fichiers) t.texte += TexteDe(sorties + "/" + f);
    t.mail = std::filesystem::exists(sandbox->Output());
    for (const std::string& f : suite::test::FolderEntries(sandbox->Outbox())) {
      t.texte += TexteDe(sandbox->Outbox() + "/" + f);
      std::filesystem::remove(sandbox->Outbox() + "/" + f);
    }
    t.journal = journal;
    t.messages = wyq::misc::Statements();
    for (const std::string& f : t.fichiers) std::filesystem::remove(sorties + "/" + f);
    return t;
  }

  // Every way an output of the report is asked for.
  struct Sortie {
    const char* nom;
    bool mail;
    std::function<bool(Vrd&, ElementEdition&)> run;
    bool Apercu() const { return std::string(nom).find("aperçu") != std::string::npos; }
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
  std::string sorties, lus;
  std::vector<std::string> journal;
};

// The documents of the report could not be made: neither the table of
// contents nor a user page, nor a document its module made without a page,
// is an output of its own.
TEST_F(ModulesAbsentsTest, AnOutputWhoseDocumentsCannotBeMadeIsNotProduced) {
  const std::vector<ElementProfil> absents = {Doc("Actif", "absent.dll", 1),
                                              Chap("Patrimoine", {Doc("Projection", "absent.dll", 2)})};
  auto avec = [&absents](std::vector<ElementProfil> autres) {
    autres.insert(autres.begin(), absents.begin(), absents.end());
    return autres;
  };
  struct Rapport {
    const char* nom;
    std::vector<ElementProfil> documents;
  };
  const Rapport rapports[] = {
      {"les documents seuls", absents},
      {"avec la table des matières", avec({Sommaire("Sommaire")})},
      {"avec une page utilisateur", avec({PageUtilisateur("Page libre")})},
      {"avec un document sans page, la table et une page utilisateur",
       avec({Doc("Vide", kModule, 9), Sommaire("Sommaire"), PageUtilisateur("Page libre")})},
      {"un module en panne, avec la table", {Doc("Panne", kModule, 8), Sommaire("Sommaire")}},
  };
  for (const Rapport& rapport : rapports) {
    Profil_(rapport.documents);
    for (const Sortie& sortie : Sorties()) {
      SCOPED_TRACE(std::string(rapport.nom) + ", " + sortie.nom);
      Envoi(sortie.mail);
      const Trace t = Lance(sortie.run);
      // The preview's run answers that the preview was shown.
      EXPECT_EQ(t.reponse, sortie.Apercu());
      EXPECT_EQ(t.jobs, 0u);
      EXPECT_TRUE(t.fichiers.empty()) << ::testing::PrintToString(t.fichiers);
      EXPECT_FALSE(t.mail);
      EXPECT_TRUE(t.journal.empty()) << ::testing::PrintToString(t.journal);
      EXPECT_EQ(t.Textes(), std::vector<std::string>{kSansPage});
    }
  }
}

// Some documents could not be made, another could: the output holds that
// one (with the table of contents and the user page), goes out as ever (the
// host's log line, the mail) and tells the user, once, which documents it
// lacks, in their order in the report.
TEST_F(ModulesAbsentsTest, APartialOutputHoldsTheOthersAndNamesTheMissing) {
  Profil_({Doc("Actif", "absent.dll", 1),
           Chap("Patrimoine", {Doc("Projection", "absent.dll", 2), Doc("Synthèse", kModule, 3)}),
           Doc("Panne", kModule, 8), Sommaire("Sommaire"), PageUtilisateur("Page libre")});
  const std::string attendu = std::string(kAbsents) + "\nActif\nProjection\nPanne";
  for (const Sortie& sortie : Sorties()) {
    SCOPED_TRACE(sortie.nom);
    Envoi(sortie.mail);
    const Trace t = Lance(sortie.run);
    EXPECT_TRUE(t.reponse);
    EXPECT_EQ(t.Textes(), std::vector<std::string>{attendu});
    if (!t.messages.empty()) {
      EXPECT_EQ(t.messages[0].kind, 1);  // a warning: the output went out
    }
    EXPECT_EQ(t.journal.size(), 1u) << ::testing::PrintToString(t.journal);
    EXPECT_EQ(t.mail, sortie.mail);
    EXPECT_EQ(lues::Occurrences(t.texte, "Document 3"), 1) << t.texte;
  }
}

// A module that is there and gives a document no page, and a report of
// documents made with its table of contents and a user page: output as
// ever (the print's job, the PDF's file), nothing told.
TEST_F(ModulesAbsentsTest, DocumentsMadeOrPagelessByTheirModuleAreOutputAsEver) {
  struct Cas {
    const char* nom;
    std::vector<ElementProfil> documents;
  };
  for (const Cas& cas : {Cas{"un document sans page", {Doc("Vide", kModule, 9)}},
                         Cas{"un document fait, la table et une page utilisateur",
                             {Doc("Synthèse", kModule, 3), Sommaire("Sommaire"), PageUtilisateur("Page libre")}}}) {
    Profil_(cas.documents);
    for (const Sortie& sortie : Sorties()) {
      if (sortie.mail || sortie.Apercu()) continue;
      SCOPED_TRACE(std::string(cas.nom) + ", " + sortie.nom);
      Envoi(false);
      const Trace t = Lance(sortie.run);
      EXPECT_TRUE(t.reponse);
      EXPECT_TRUE(t.messages.empty()) << ::testing::PrintToString(t.Textes());
      if (std::string(sortie.nom).find("impression") == 0) {
        EXPECT_EQ(t.jobs, 1u);
      } else {
        EXPECT_EQ(t.fichiers.size(), 1u) << ::testing::PrintToString(t.fichiers);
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
    EXPECT_EQ(absent.Textes(), la.Textes());
    EXPECT_TRUE(absent.messages.empty()) << ::testing::PrintToString(absent.Textes());
  }
}

}  // namespace
}  // namespace vrd::test
