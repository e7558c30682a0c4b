// The names that outside texts give to output files, run through the
// facade: a client's name or the host's mail name is one file name inside
// the folder the output goes to, whatever it holds (folder separators, "..",
// NUL): the silent RTF, the names the save dialogs propose, the mailed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hote.h"
#include "mail_sandbox.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

// Names made of dots are the point here: every name of a folder is listed.
using suite::test::AllFolderEntries;

class NomsFichiersTest : public HoteTest {
 protected:
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    HoteTest::TearDown();
  }
};

TEST_F(NomsFichiersTest, ClientAndMailNamesMakeOneFileInsideTheFolder) {
  struct Cas {
    std::string nom, fichier;
    bool client;  // a client's name too (it reaches the window as a C text, which ends at NUL)
  };
  const Cas cas[] = {
      {"Dupont/Martin", "Dupont_Martin", true},
      {"../x", ".._x", true},
      {"..\\..\\x", ".._.._x", true},
      {"..", "__", true},
      {".", "_", true},
      {std::string("Du\0pont", 7), "Du_pont", false},
  };
  const std::string sorties = dossier + "/sorties";
  Vrd::set_data(Vrd::data_dossier_rtf, sorties);
  Vrd::set_data(Vrd::data_dossier_pdf, sorties);
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  std::vector<std::string> proposes;
  dialogs::SetSaveScript([&proposes](const dialogs::SaveRequest& demande) {
    proposes.push_back(demande.file_name);
    return demande.folder + "/" + demande.file_name;
  });
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    std::filesystem::remove_all(sorties);
    std::filesystem::create_directories(sorties);
    const std::vector<std::string> autour = AllFolderEntries(dossier);
    if (c.client) {
      // Silent RTF.
      EXPECT_TRUE(Lance(Vrd::sortie_rtf, true, c.nom));
      EXPECT_EQ(AllFolderEntries(sorties), std::vector<std::string>{c.fichier + ".DOC"});
      std::filesystem::remove(sorties + "/" + c.fichier + ".DOC");

      // The save dialogs of RTF and PDF propose the name; the user takes it.
      proposes.clear();
      EXPECT_TRUE(Lance(Vrd::sortie_rtf, false, c.nom));
      EXPECT_TRUE(Lance(Vrd::sortie_pdf, false, c.nom));
      EXPECT_EQ(proposes, (std::vector<std::string>{c.fichier + ".DOC", c.fichier + ".PDF"}));
      EXPECT_EQ(AllFolderEntries(sorties), (std::vector<std::string>{c.fichier + ".DOC", c.fichier + ".PDF"}));
      EXPECT_EQ(AllFolderEntries(dossier), autour);
    }

    // The host names the mailed RTF: its zip and the file it holds.
    MailSandbox sandbox("vrd_e2e_noms", "mail.txt", true);
    ASSERT_TRUE(sandbox.Ready());
    Vrd::set_Workflow([&c](HWND, std::string&, TWyqMailer&, std::string& fichier) {
      fichier = c.nom;
      return VALIDATION_EMAIL;
    });
    EXPECT_TRUE(Lance(Vrd::sortie_rtf, false));
    VrdCallbacks::ValidationMail.clear();
    EXPECT_EQ(AllFolderEntries(sandbox.Outbox()), std::vector<std::string>{c.fichier + ".zip"});
    EXPECT_NE(suite::test::ProgramOutput({"unzip", "-l", sandbox.Outbox() + "/" + c.fichier + ".zip"})
                  .find(" " + c.fichier + ".rtf\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace vrd::test
