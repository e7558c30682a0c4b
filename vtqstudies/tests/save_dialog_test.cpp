// The save dialog of the export, and where and how the export writes.
#include <gtest/gtest.h>

#include "QMX_mapping/CValidator.h"
#include "TMdSuiviEtudes.h"
#include "TWyqSaveDialog.h"
#include "fixtures.h"
#include "vcl/application.h"
#include "vcl/dialogs.h"
#include "vtqdonnee/configuration.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using namespace suivi_test;

// Scripts capture local variables of the test by reference, so they must be removed before those
// variables go. Declare the guard after what its script uses: it is then destroyed first, even
// when an ASSERT leaves the test early.
struct ScriptGuard {
  explicit ScriptGuard(TSaveDialog::ExecuteScript script) {
    TSaveDialog::SetExecuteScript(std::move(script));
    wyq::misc::ClearQuestions();
    wyq::misc::SetAnswers({});
  }
  ~ScriptGuard() {
    TSaveDialog::SetExecuteScript(nullptr);
    // The export folder is one of these strings. Clearing them keeps it from reaching the next
    // test, and also means that a loop making a guard at each turn must set it again.
    EffaceChainesVestraREF();
  }
};

TEST(SaveDialogTest, TheProposedNameIsCleanedOfForbiddenCharacters) {
  // Each forbidden character becomes one underscore, so the length is kept: the third name has
  // nine of them and gives nine underscores. Accents, spaces, the degree sign and the dot stay.
  const std::pair<const char*, const char*> cases[] = {
      {"Dossiers.xml", "Dossiers.xml"},
      {"a:b?c.xml", "a_b_c.xml"},
      {"\"/\\:<>|?*", "_________"},
      {"Étude n°1.xml", "Étude n°1.xml"},
  };
  for (const auto& [proposed, cleaned] : cases) {
    TWyqSaveDialog dialog(nullptr);
    dialog.SetCleanFileName(proposed);
    EXPECT_EQ(dialog.getFileName(), cleaned);
    EXPECT_EQ(dialog.getSaveDialog()->FileName, cleaned);
  }
}

// An extension already right is kept in any case of letters. Another one is kept and followed by
// the default, or replaced when asked: "rapport.txt" gives "rapport.txt.xml" or "rapport.xml". The
// dot in "/d.v2/" belongs to a folder and is not taken for an extension.
TEST(SaveDialogTest, TheDefaultExtensionIsAddedOrPutInPlace) {
  const struct {
    const char* path;
    bool replace;
    const char* adjusted;
  } cases[] = {
      {"/d/Dossiers.xml", false, "/d/Dossiers.xml"}, {"/d/Dossiers.XML", true, "/d/Dossiers.XML"},
      {"/d/rapport", false, "/d/rapport.xml"},       {"/d/rapport.txt", false, "/d/rapport.txt.xml"},
      {"/d/rapport.txt", true, "/d/rapport.xml"},     {"/d.v2/rapport", true, "/d.v2/rapport.xml"},
  };
  for (const auto& c : cases) {
    std::string path = c.path;
    TWyqSaveDialog::AdjustExtension(path, "xml", c.replace);
    EXPECT_EQ(path, c.adjusted) << c.path;
  }
}

// The user's actions in the dialog and the name the export writes to.
TEST(SaveDialogTest, ExportWritesWhereTheUserChoseAfterAskingBeforeReplacing) {
  QMX_mapping::CValidator::GetInstance()->SetState(true);
  TempFolder folder;
  // Writing this file also makes the export folder.
  const std::string existing = folder.Write("exports/existant.xml", "ancien");
  SetChaineDansVestraREF(57, folder.path() + "/exports");
  const struct {
    const char* what;
    std::function<void(TSaveDialog&)> user;
    std::vector<int> answers;
    const char* written;  // relative to the export folder; null: nothing written
    size_t questions;
  } cases[] = {
      {"saves the proposed name", [](TSaveDialog& d) { d.ClickSave(); }, {}, "Dossiers.xml", 0},
      {"types a name without extension", [](TSaveDialog& d) { d.TypeFileName("suivi"); d.ClickSave(); }, {},
       "suivi.xml", 0},
      {"types another extension", [](TSaveDialog& d) { d.TypeFileName("suivi.txt"); d.ClickSave(); }, {},
       "suivi.txt.xml", 0},
      {"changes the file type first", [](TSaveDialog& d) { d.TypeFileName("suivi.txt"); d.ChooseType(1); d.ClickSave(); },
       {}, "suivi.xml", 0},
      {"cancels", [](TSaveDialog& d) { d.ClickCancel(); }, {}, nullptr, 0},
      {"refuses to replace, then cancels", [](TSaveDialog& d) {
         d.TypeFileName("existant");
         // A refusal makes ClickSave return false and leaves the dialog open, so the script has to
         // cancel to end it.
         EXPECT_FALSE(d.ClickSave());
         EXPECT_TRUE(d.IsOpen());
         d.ClickCancel();
       }, {kReponseNon}, nullptr, 1},
      {"accepts to replace", [](TSaveDialog& d) { d.TypeFileName("existant"); d.ClickSave(); }, {kReponseOui},
       "existant.xml", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Names written by earlier cases are removed: two cases save suivi.xml, and the second would
    // otherwise be asked about replacing it.
    for (const char* name : {"Dossiers.xml", "suivi.xml", "suivi.txt.xml"}) fs::remove(folder.path() + "/exports/" + name);
    // The case that accepts to replace overwrites this file, so its first content is put back each
    // time.
    std::ofstream(existing) << "ancien";
    // Expectations inside a script that never runs would pass unnoticed; this pointer shows that
    // the dialog opened.
    TSaveDialog* shown = nullptr;
    ScriptGuard guard([&](TSaveDialog& d) {
      shown = &d;
      EXPECT_EQ(d.Title, "Enregistrer sous");
      EXPECT_EQ(d.InitialDir, folder.path() + "/exports");
      EXPECT_EQ(d.DefaultExt, "xml");
      EXPECT_EQ(d.Filter, "Fichier xml (*.xml)|*.xml");
      EXPECT_EQ(d.FileNameBoxText(), "Dossiers.xml");
      EXPECT_EQ(d.Options, (TOpenOptions{TOpenOption::HideReadOnly, TOpenOption::NoChangeDir,
                                         TOpenOption::FileMustExist, TOpenOption::NoReadOnlyReturn}));
      // The handle is 77 before the export, 0 while the dialog is open and 77 again afterwards.
      EXPECT_EQ(Application()->Handle, 0u);
      // The user's actions come last, because they change the name box and close the dialog
      // checked above.
      c.user(d);
    });
    // This and the answers are set after the guard is made: its constructor empties the answers,
    // and the previous guard cleared the folder.
    SetChaineDansVestraREF(57, folder.path() + "/exports");
    wyq::misc::SetAnswers(c.answers);
    Application()->Handle = 77;
    // The information object names the parent folder, so a dialog opening in "exports" shows that
    // the export takes its folder from the reference strings.
    TInfoSuiviEtudes info("Vestra", folder.path());
    TMdSuiviEtudes model(&info);
    model.ExportTickedFiles();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(Application()->Handle, 77u);
    ASSERT_EQ(wyq::misc::Questions().size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(wyq::misc::Questions()[0].text, existing + " existe déjà. Voulez-vous le remplacer ?");
      EXPECT_EQ(wyq::misc::Questions()[0].title, "Enregistrer sous");
    }
    if (c.written == nullptr) {
      EXPECT_EQ(ReadFile(existing), "ancien");
      EXPECT_FALSE(fs::exists(folder.path() + "/exports/Dossiers.xml"));
    } else {
      const std::string text = ReadFile(folder.path() + "/exports/" + c.written);
      EXPECT_EQ(text.back(), '\n');
      EXPECT_EQ(Exported(text).Status(), "ERR");  // nothing was ticked
    }
  }
  Application()->Handle = 0;
}

TEST(SaveDialogTest, WithoutExportFolderTheDialogOpensEmptyAndNothingIsMade) {
  TempFolder folder;
  // The question mark differs from the expected empty text, so the check fails if the dialog never
  // opens.
  std::string initial = "?";
  ScriptGuard guard([&](TSaveDialog& d) { initial = d.InitialDir; });
  EffaceChainesVestraREF();
  TMdSuiviEtudes model(nullptr);
  model.ExportTickedFiles();
  EXPECT_EQ(initial, "");
}

TEST(SaveDialogTest, AnExportFolderThatCannotBeMadeStopsTheExport) {
  TempFolder folder;
  bool shown = false;
  ScriptGuard guard([&](TSaveDialog&) { shown = true; });
  // The parent "absent" does not exist either, and the export makes only the last level of the
  // path. It therefore throws before any dialog is shown.
  SetChaineDansVestraREF(57, folder.path() + "/absent/exports");
  TMdSuiviEtudes model(nullptr);
  EXPECT_THROW(model.ExportTickedFiles(), fs::filesystem_error);
  EXPECT_FALSE(shown);
}

}  // namespace
