// The word-processor preferences: edited through the dialog (typing, browsing,
// "Défaut", OK and "Annuler") and put back to their reference values.
#include <gtest/gtest.h>

#include <string>

#include "vrdscreens/preferences_traitement_texte.h"

namespace vrdscreens::test {
namespace {

using Dlg = TDialogTraitementTexte;

class TraitementTexteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vrd::EltConfig::ClearSavedSettings();
    vrd::GlobalConfig::GetInstance().reset();
    // Reference (saved) values, then current values that were never saved.
    Set("C:/Sorties", "RTF", "C:/Office/winword.exe");
    for (auto* e : {&DossierGenerationRtf(), &ExtensionRtf(), &ProgrammeTraitementTexte()}) e->save();
    Set("/tmp/rtf", "DOC", "");
  }
  void TearDown() override {
    Dlg::SetModalScript(nullptr);
    Dlg::SetOpenFileScript(nullptr);
    vrd::GlobalConfig::GetInstance().reset();
    vrd::EltConfig::ClearSavedSettings();
  }
  static void Set(const std::string& dossier, const std::string& extension, const std::string& programme) {
    DossierGenerationRtf().set(dossier);
    ExtensionRtf().set(extension);
    ProgrammeTraitementTexte().set(programme);
  }
  static std::string Saved(const vrd::EltConfigText& e) { return vrd::EltConfig(e.get_name(), "?").get_str(); }
};

TEST_F(TraitementTexteTest, TheThreeElementsOfTheConfiguration) {
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  EXPECT_EQ(&DossierGenerationRtf(), &config.dossier_rtf);
  EXPECT_EQ(&ExtensionRtf(), &config.extension_rtf);
  EXPECT_EQ(&ProgrammeTraitementTexte(), &config.programme_traitement_texte);
}

TEST_F(TraitementTexteTest, OkStoresAndSavesWhatWasTypedAndBrowsed) {
  Dlg::OpenFileData asked;
  Dlg::SetOpenFileScript([&](Dlg::OpenFileData& data) {
    asked = data;
    data.file_name = "/opt/Traitement été/writer.exe";
    return true;
  });
  Dlg::SetModalScript([](Dlg& dlg) {
    EXPECT_EQ(dlg.GetText(Dlg::IDC_REPERTOIRE), "/tmp/rtf");  // the current values
    EXPECT_EQ(dlg.GetText(Dlg::IDC_EXTENSION), "DOC");
    EXPECT_EQ(dlg.GetText(Dlg::IDC_PROGRAMME), "");
    dlg.SetText(Dlg::IDC_REPERTOIRE, "/home/cabinet/Générés");
    dlg.SetText(Dlg::IDC_EXTENSION, "rtf");
    dlg.EvCommand(Dlg::IDC_PARCOURIR);
    dlg.EvCommand(OWL::IDOK);
  });

  EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), OWL::IDOK);
  EXPECT_EQ(asked.title, "Choix du traitement de texte");
  EXPECT_EQ(asked.filter, "Fichier EXE  (*.exe)|*.exe|");
  EXPECT_EQ(asked.default_ext, "EXE");
  EXPECT_EQ(asked.file_name, "");
  const std::pair<vrd::EltConfigText*, const char*> expected[] = {
      {&DossierGenerationRtf(), "/home/cabinet/Générés"},
      {&ExtensionRtf(), "RTF"},
      {&ProgrammeTraitementTexte(), "/opt/Traitement été/writer.exe"},
  };
  for (const auto& [element, text] : expected) {
    EXPECT_EQ(element->get(), text) << element->get_name();
    EXPECT_EQ(Saved(*element), text) << element->get_name();
  }
}

TEST_F(TraitementTexteTest, CancelLeavesThePreferencesAsTheyWere) {
  struct Case {
    const char* name;
    Dlg::ModalScript script;
  };
  const Case cases[] = {
      {"Annuler", [](Dlg& dlg) {
         dlg.SetText(Dlg::IDC_REPERTOIRE, "/ailleurs");
         dlg.EvCommand(Dlg::IDC_DEFAUT);
         dlg.EvCommand(OWL::IDCANCEL);
       }},
      {"closed without a button", [](Dlg& dlg) { dlg.SetText(Dlg::IDC_EXTENSION, "odt"); }},
      {"browsing cancelled, then closed", [](Dlg& dlg) { dlg.EvCommand(Dlg::IDC_PARCOURIR); }},
  };
  Dlg::SetOpenFileScript([](Dlg::OpenFileData& data) {
    data.file_name = "/bin/sh";
    return false;
  });
  for (const Case& k : cases) {
    Dlg::SetModalScript(k.script);
    EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), OWL::IDCANCEL) << k.name;
    EXPECT_EQ(DossierGenerationRtf().get(), "/tmp/rtf") << k.name;
    EXPECT_EQ(ExtensionRtf().get(), "DOC") << k.name;
    EXPECT_EQ(ProgrammeTraitementTexte().get(), "") << k.name;
    EXPECT_EQ(Saved(ExtensionRtf()), "RTF") << k.name;
  }
}

TEST_F(TraitementTexteTest, DefautPutsTheReferenceValuesIntoTheFields) {
  Dlg::SetModalScript([](Dlg& dlg) {
    dlg.EvCommand(Dlg::IDC_DEFAUT);
    EXPECT_EQ(dlg.GetText(Dlg::IDC_REPERTOIRE), "C:/Sorties");
    EXPECT_EQ(dlg.GetText(Dlg::IDC_EXTENSION), "RTF");
    EXPECT_EQ(dlg.GetText(Dlg::IDC_PROGRAMME), "C:/Office/winword.exe");
    EXPECT_EQ(DossierGenerationRtf().get(), "/tmp/rtf");  // nothing stored before OK
    dlg.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(LanceFenetreTraitementTexte(nullptr), OWL::IDOK);
  EXPECT_EQ(DossierGenerationRtf().get(), "C:/Sorties");
  EXPECT_EQ(ProgrammeTraitementTexte().get(), "C:/Office/winword.exe");
}

TEST_F(TraitementTexteTest, ResetPutsOnlyTheThreePreferencesBack) {
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  config.dossier_pdf.set("/tmp/pdf");
  ResetPreferencesTraitementTexte();
  EXPECT_EQ(DossierGenerationRtf().get(), "C:/Sorties");
  EXPECT_EQ(ExtensionRtf().get(), "RTF");
  EXPECT_EQ(ProgrammeTraitementTexte().get(), "C:/Office/winword.exe");
  EXPECT_EQ(config.dossier_pdf.get(), "/tmp/pdf");

  vrd::EltConfig::ClearSavedSettings();  // nothing saved: the defaults
  ResetPreferencesTraitementTexte();
  EXPECT_EQ(DossierGenerationRtf().get(), "");
  EXPECT_EQ(ExtensionRtf().get(), "DOC");
  EXPECT_EQ(ProgrammeTraitementTexte().get(), "");
}

}  // namespace
}  // namespace vrdscreens::test
