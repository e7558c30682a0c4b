// The word-processor preferences: edited through the dialog (typing, browsing,
// "Défaut", OK and "Annuler") and put back to their reference values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_template_rows.h"
#include "dialogs_OWL/TraitementTexte.h"
#include "running_window.h"
#include "settings_file.h"
#include "vrdscreens/preferences_traitement_texte.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"

namespace vrdscreens::test {
namespace {

using Dlg = dialogs::WordProcessorDialog;
// Used both as the buttons a script presses and as the results that LanceFenetreTraitementTexte
// returns.
constexpr int32_t kOk = 1, kCancel = 2;

// Each preference starts with a current value that differs from its saved one, for example DOC
// against RTF for the extension. A check can therefore tell which of the two a field, a reset or a
// save has used.
class TraitementTexteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reference (saved) values, then current values that were never saved.
    vrd::test::SettingsAfresh(
        "[vrd_config]\nVRD_DOSSIER_RTF=C:/Sorties\nVRD_EXTENSION_RTF=RTF\n"
        "VRD_PROGRAMME_TRAITEMENT_TEXTE=C:/Office/winword.exe\n");
    // Must follow SettingsAfresh, which sets the configuration up again. These calls change the
    // current values only; the settings still hold the reference ones.
    Set("/tmp/rtf", "DOC", "");
    // One test counts the recorded messages, so those of earlier tests must not be among them.
    KLB::ClearMessages();
  }
  void TearDown() override {
    // Scripts stay installed until they are reset, and several capture a test's locals by
    // reference; one left behind could be run after those locals are gone.
    dialogs::ResetScripts();
    vrd::test::SettingsAfresh();
  }
  static void Set(const std::string& dossier, const std::string& extension, const std::string& programme) {
    DossierGenerationRtf().set(dossier);
    ExtensionRtf().set(extension);
    ProgrammeTraitementTexte().set(programme);
  }
  // Reads the setting through a new element of the same name, so the answer is the stored value
  // and not the current one held by `e`. The "?" is a fallback that no test expects, so a missing
  // entry shows up as a mismatch.
  static std::string Saved(const vrd::EltConfigText& e) { return vrd::EltConfig(e.get_name(), "?").get_str(); }
};

TEST_F(TraitementTexteTest, TheThreeElementsOfTheConfiguration) {
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  // Addresses are compared, not values: the accessors must give the configuration's own elements,
  // since an equal copy would not be saved with it.
  EXPECT_EQ(&DossierGenerationRtf(), &config.dossier_rtf);
  EXPECT_EQ(&ExtensionRtf(), &config.extension_rtf);
  EXPECT_EQ(&ProgrammeTraitementTexte(), &config.programme_traitement_texte);
}

TEST_F(TraitementTexteTest, OkStoresAndSavesWhatWasTypedAndBrowsed) {
  dialogs::OpenFileRequest asked;
  dialogs::SetOpenFileScript([&](dialogs::OpenFileRequest& data) {
    // Copied before the answer is filled in, so the checks further down see the request as the
    // dialog made it, including its empty file name.
    asked = data;
    data.file_name = "/opt/Traitement été/writer.exe";
    return true;
  });
  dialogs::SetWordProcessorScript([](Dlg& dlg) {
    EXPECT_EQ(dlg.Caption(), "Préférences - Traitement de texte");
    EXPECT_EQ(dlg.Text(Dlg::Folder), "/tmp/rtf");  // the current values
    EXPECT_EQ(dlg.Text(Dlg::Extension), "DOC");
    EXPECT_EQ(dlg.Text(Dlg::Program), "");
    dlg.Type(Dlg::Folder, "/home/cabinet/Générés");
    // Typed in lower case on purpose: the value expected to be stored and saved is "RTF".
    dlg.Type(Dlg::Extension, "rtf");
    dlg.Press(Dlg::Browse);
    dlg.Press(kOk);
  });

  EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), kOk);
  EXPECT_EQ(asked.title, "Choix du traitement de texte");
  EXPECT_EQ(asked.filter, "Fichier EXE  (*.exe)|*.exe|");
  EXPECT_EQ(asked.default_ext, "EXE");
  EXPECT_EQ(asked.file_name, "");
  const std::pair<vrd::EltConfigText*, const char*> expected[] = {
      {&DossierGenerationRtf(), "/home/cabinet/Générés"},
      {&ExtensionRtf(), "RTF"},
      {&ProgrammeTraitementTexte(), "/opt/Traitement été/writer.exe"},
  };
  // Each value is checked twice, as the current preference and as read back from the settings,
  // because OK has to do both.
  for (const auto& [element, text] : expected) {
    EXPECT_EQ(element->get(), text) << element->get_name();
    EXPECT_EQ(Saved(*element), text) << element->get_name();
  }
}

// Preferences the settings file cannot take (a program path past what it
// holds) are not stored: OK tells the user why and leaves the window open on
// what was typed, the preferences and their saved values stay as they were,
// and the settings are saved again as before.
TEST_F(TraitementTexteTest, OkThatTheSettingsFileCannotTakeStoresNothing) {
  bool open_after_ok = false;
  dialogs::SetWordProcessorScript([&](Dlg& dlg) {
    dlg.Type(Dlg::Folder, "/home/cabinet/Générés");
    // 1 << 20 is 1,048,576 characters, enough for the save to be refused.
    dlg.Type(Dlg::Program, std::string(size_t{1} << 20, 'x'));
    dlg.Press(kOk);
    // Has to be looked up inside the script, right after OK is pressed: once
    // LanceFenetreTraitementTexte has returned, the window is closed in either case.
    open_after_ok = RunningWindow<TDialogTraitementTexte>() != nullptr;
  });
  // The refused OK did not end the dialog, and the script then stops without pressing another
  // button, which counts as a cancel.
  EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), kCancel);
  EXPECT_TRUE(open_after_ok);
  ASSERT_EQ(KLB::RecordedMessages().size(), 1u);
  const KLB::Message& message = KLB::RecordedMessages()[0];
  // rfind with a start position of 0 can match only at the beginning, so this checks how the
  // message starts.
  EXPECT_EQ(message.text.rfind("Les préférences du traitement de texte n'ont pas pu être enregistrées", 0), 0u);
  EXPECT_NE(message.text.find("(fichier trop grand)"), std::string::npos);
  EXPECT_EQ(message.style, 16u);
  EXPECT_EQ(DossierGenerationRtf().get(), "/tmp/rtf");
  EXPECT_EQ(ProgrammeTraitementTexte().get().size(), 0u);  // a refused text is too long to print
  EXPECT_EQ(Saved(DossierGenerationRtf()), "C:/Sorties");
  // Lengths are compared so that a failure does not print a text of a million characters.
  EXPECT_EQ(Saved(ProgrammeTraitementTexte()).size(), std::string("C:/Office/winword.exe").size());
  // Saving works again only if the oversized path was not left behind in the configuration.
  EXPECT_TRUE(vrd::GlobalConfig::GetInstance().save());
}

// The dialog is made from template 10001 of the library: each field shows
// its label beside it.
TEST_F(TraitementTexteTest, FieldsAreShownWithTheirLabels) {
  std::vector<std::string> labels;
  dialogs::SetWordProcessorScript([&](Dlg& dlg) {
    const TDialogTraitementTexte* dialog = RunningWindow<TDialogTraitementTexte>();
    // A failed ASSERT leaves the script only, not the test. `labels` then stays empty and the
    // comparison at the end fails as well.
    ASSERT_NE(dialog, nullptr);
    labels = ShownLabels(*dialog, false);
    const OWL::TDialogTemplate* made = dialog->GetModule()->LoadDialog(10001);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->font, "WYQ Dialog fin");
    EXPECT_EQ(made->point_size, 8);
    ExpectMadeFromTemplate(*dialog, *made);
    dlg.Press(kCancel);
  });
  LanceFenetreTraitementTexte(nullptr);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Répertoire de génération", "Extension des fichiers RTF générés", "Programme"}));
}

TEST_F(TraitementTexteTest, CancelLeavesThePreferencesAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void(Dlg&)> script;
  };
  // No button is pressed to end the second and third scripts, so they cover a window closed with
  // changes still in its fields.
  const Case cases[] = {
      {"Annuler", [](Dlg& dlg) {
         dlg.Type(Dlg::Folder, "/ailleurs");
         // Replaces what was typed with the reference values, in the fields only, so the cancel
         // that follows has both kinds of change to drop.
         dlg.Press(Dlg::Default);
         dlg.Press(kCancel);
       }},
      {"closed without a button", [](Dlg& dlg) { dlg.Type(Dlg::Extension, "odt"); }},
      {"browsing cancelled, then closed", [](Dlg& dlg) { dlg.Press(Dlg::Browse); }},
  };
  dialogs::SetOpenFileScript([](dialogs::OpenFileRequest& data) {
    // A file name is filled in although the answer is false, which checks that the dialog goes by
    // the answer and ignores the name.
    data.file_name = "/bin/sh";
    return false;
  });
  // SetUp is not run again between cases, so each one also starts from what the cancel before it
  // left.
  for (const Case& k : cases) {
    dialogs::SetWordProcessorScript(k.script);
    EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), kCancel) << k.name;
    EXPECT_EQ(DossierGenerationRtf().get(), "/tmp/rtf") << k.name;
    EXPECT_EQ(ExtensionRtf().get(), "DOC") << k.name;
    EXPECT_EQ(ProgrammeTraitementTexte().get(), "") << k.name;
    EXPECT_EQ(Saved(ExtensionRtf()), "RTF") << k.name;
  }
}

TEST_F(TraitementTexteTest, DefautPutsTheReferenceValuesIntoTheFields) {
  dialogs::SetWordProcessorScript([](Dlg& dlg) {
    dlg.Press(Dlg::Default);
    EXPECT_EQ(dlg.Text(Dlg::Folder), "C:/Sorties");
    EXPECT_EQ(dlg.Text(Dlg::Extension), "RTF");
    EXPECT_EQ(dlg.Text(Dlg::Program), "C:/Office/winword.exe");
    // Read while the dialog is still open: the fields already show C:/Sorties, but the preference
    // keeps its current value until OK.
    EXPECT_EQ(DossierGenerationRtf().get(), "/tmp/rtf");  // nothing stored before OK
    dlg.Press(kOk);
  });
  EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), kOk);
  EXPECT_EQ(DossierGenerationRtf().get(), "C:/Sorties");
  EXPECT_EQ(ProgrammeTraitementTexte().get(), "C:/Office/winword.exe");
}

TEST_F(TraitementTexteTest, ResetPutsOnlyTheThreePreferencesBack) {
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  // A neighbouring setting given a current value of its own, to show that the reset does not
  // reload the whole configuration.
  config.dossier_pdf.set("/tmp/pdf");
  ResetPreferencesTraitementTexte();
  EXPECT_EQ(DossierGenerationRtf().get(), "C:/Sorties");
  EXPECT_EQ(ExtensionRtf().get(), "RTF");
  EXPECT_EQ(ProgrammeTraitementTexte().get(), "C:/Office/winword.exe");
  EXPECT_EQ(config.dossier_pdf.get(), "/tmp/pdf");

  // With no saved values to return to, the extension becomes DOC, not the RTF of the first half,
  // and the other two become empty.
  vrd::test::SettingsAfresh();  // nothing saved: the defaults
  ResetPreferencesTraitementTexte();
  EXPECT_EQ(DossierGenerationRtf().get(), "");
  EXPECT_EQ(ExtensionRtf().get(), "DOC");
  EXPECT_EQ(ProgrammeTraitementTexte().get(), "");
}

}  // namespace
}  // namespace vrdscreens::test
