// Outputs the host asks to be mailed, run through the facade: a run logs its
// line as mailed only once the mailing program has taken the mail; a mail it
// did not take, or a zip that was not written, fails the run and tells the
// user. The private folder a mailed file is written in never becomes the
// user's output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hote.h"
#include "mail_sandbox.h"
#include "owl/printer.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

using suite::test::FolderEntries;

class EnvoisTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    sandbox.emplace("vrd_e2e_envoi", "mail.txt", true);
    ASSERT_TRUE(sandbox->Ready());
    wyq::misc::ClearStatements();
    Vrd::set_Callback([this](const std::string& ligne) { journal.push_back(ligne); });
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    wyq::loader::ClearHiddenForTests();
    wyq::misc::ClearStatements();
    sandbox.reset();
    HoteTest::TearDown();
  }

  // The host's workflow has the output mailed, as a file named `nom`.
  static void EnvoiParMail(const std::string& nom) {
    Vrd::set_Workflow([nom](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
      mailer.setRecipient("conseil@exemple.fr");
      fichier = nom;
      return VALIDATION_EMAIL;
    });
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> textes;
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
    return textes;
  }

  std::optional<MailSandbox> sandbox;
  std::vector<std::string> journal;
};

// The stand-in mailing program reads the mail, then cannot put it in its
// outbox (a folder that is not there): it ends with status 1 without taking
// it.
TEST_F(EnvoisTest, AMailNotTakenOrAZipNotWrittenFailsTheRunWithoutAMailedLine) {
  const std::string nonPris =
      "Le programme d'envoi de messages \"wyqmail02\" s'est arrêté sans prendre le message : le document n'a pas "
      "été envoyé.";
  const std::string sansZip =
      "Impossible de créer le fichier ZIP \"Bilan Dupont.zip\" : le document n'a pas été envoyé.";
  enum Panne { aucune, programme, zip };
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;  // for a preview: its command `commande`, after which it is closed
    bool silent;
    Panne panne;
    std::vector<std::string> journal, messages;
    int32_t commande = 0;
  };
  const Cas cas[] = {
      {"RTF pris", Vrd::sortie_rtf, false, aucune, {"RTF,Bilan patrimonial,Seuil eMail"}, {}},
      {"RTF non pris", Vrd::sortie_rtf, false, programme, {}, {nonPris}},
      {"RTF direct non pris", Vrd::sortie_rtf, true, programme, {}, {nonPris}},
      {"RTF sans bibliothèque zip", Vrd::sortie_rtf, false, zip, {}, {sansZip}},
      {"PDF pris", Vrd::sortie_pdf, false, aucune, {"pdf,Bilan patrimonial,Seuil eMail"}, {}},
      {"PDF non pris", Vrd::sortie_pdf, false, programme, {}, {nonPris}},
      {"impression envoyée, non prise", Vrd::sortie_impression, false, programme, {}, {nonPris}},
      {"PDF de l'aperçu", Vrd::sortie_apercu, false, programme, {}, {nonPris}, dialogs::Preview::ExportPdf},
      {"impression de l'aperçu", Vrd::sortie_apercu, false, programme, {}, {nonPris}, dialogs::Preview::Print},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal.clear();
    wyq::misc::ClearStatements();
    wyq::loader::ClearHiddenForTests();
    OWL::spooler::RestoreMachine();
    sandbox->Set("WYQMAIL02_OUTBOX", c.panne == programme ? sandbox->Folder() + "/absent" : sandbox->Outbox());
    if (c.panne == zip) wyq::loader::HideLibraryForTests("DZIP32.DLL");
    EnvoiParMail("Bilan Dupont");
    const int32_t commande = c.commande;
    dialogs::SetPreviewScript([commande](dialogs::Preview& apercu) {
      apercu.Command(commande);
      apercu.Command(dialogs::Preview::Close);
    });
    // A preview was shown, whatever its commands did.
    EXPECT_EQ(Lance(c.sortie, c.silent), c.panne == aucune || c.sortie == Vrd::sortie_apercu);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(Messages(), c.messages);
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) EXPECT_EQ(s.kind, 2);
    // Mailed or not, nothing of the mailed file is left, and nothing printed.
    EXPECT_TRUE(FolderEntries(sandbox->Folder() + "/tmp").empty());
    EXPECT_TRUE(OWL::spooler::Jobs().empty());
  }
}

// After a mailed output the configured folders hold: the next silent RTF is
// written there.
TEST_F(EnvoisTest, AMailedOutputLeavesTheUsersFoldersAsConfigured) {
  const std::string rtf = dossier + "/rtf";
  const std::string pdf = dossier + "/pdf";
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;
    bool silent;
  };
  const Cas cas[] = {
      {"RTF du dialogue", Vrd::sortie_rtf, false},
      {"RTF direct", Vrd::sortie_rtf, true},
      {"PDF du dialogue", Vrd::sortie_pdf, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove_all(rtf);
    Vrd::set_data(Vrd::data_dossier_rtf, rtf);
    Vrd::set_data(Vrd::data_dossier_pdf, pdf);
    EnvoiParMail("Bilan Dupont");
    ASSERT_TRUE(Lance(c.sortie, c.silent));
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(Vrd::get_data(Vrd::data_dossier_rtf), rtf);
    EXPECT_EQ(Vrd::get_data(Vrd::data_dossier_pdf), pdf);

    VrdCallbacks::ValidationMail.clear();
    EXPECT_TRUE(Lance(Vrd::sortie_rtf, true));
    EXPECT_EQ(FolderEntries(rtf), std::vector<std::string>{"Dupont.DOC"});
  }
}

}  // namespace
}  // namespace vrd::test
