// The printed-file preferences and the report-type choice saved into the
// report trees of the data registry, read back from it afterwards; the report
// type changed through the combos of the preview and of the preferences.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs_OWL/ParamEditionDlg.h"
#include "preferences_script.h"
#include "report_registry.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

namespace {

using namespace vrdengine::profil;

using vrdscreens::test::ReportRegistry;
using vrdscreens::test::ScriptPreferences;
using Type = vrdscreens::test::ReportType;

class PreferencesRegistry : public ::testing::Test, protected ReportRegistry {
 protected:
  void SetUp() override { ASSERT_NE(reg, nullptr); }
  void TearDown() override { vrdscreens::dialogs::ResetScripts(); }

  // Runs dialog 2050 of `client` with `script`.
  static void Preferences(TClientPrint& client, std::function<void(TParamEditionDlg&)> script) {
    ScriptPreferences(std::move(script));
    LanceParamEditionDlg(&client);
  }

  OWL::TWindow parent{nullptr};
};

const std::vector<Type>& kTypes = vrdscreens::test::kReportTypes;

TEST_F(PreferencesRegistry, OkSavesTheEditedReportAndCancelSavesNothing) {
  Ecrire(kTypes);
  const std::vector<std::string> avant = Lire(1);
  void* param = EditionInitialiserAutonome(nullptr, false);
  // Cancel: the registry is left as it was.
  ScriptPreferences([](TParamEditionDlg& d) {
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    d.EvCommand(OWL::IDCANCEL);
  });
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EXPECT_EQ(Lire(1), avant);
  // OK after unticking everything and retitling "Annexe".
  bool ouvert = false;
  ScriptPreferences([&](TParamEditionDlg& d) {
    ouvert = true;
    TListBoxParam& list = d.Liste();
    ASSERT_EQ(list.GetCount(), 2);  // the chapters, folded
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    list.SetSelIndex(1);
    d.EvCommand(TParamEditionDlg::IDC_TITRE);
    ASSERT_TRUE(d.Editeur().Editing());
    d.Editeur().SetText("Annexes");
    d.EvCommand(OWL::IDOK);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EditionLibererAutonome(param);
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                               "Annexes (non coché)", "  Notes (non coché)"}));
  EXPECT_EQ(Lire(2), (std::vector<std::string>{"Synthèse", "  Résumé"}));
}

TEST_F(PreferencesRegistry, BackToDefaultRestoresTheFirstSavedTreeAndOkSavesIt) {
  Ecrire(kTypes);
  TClientPrint client(&parent, nullptr);
  Preferences(client, [](TParamEditionDlg& d) {
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                               "Annexe (non coché)", "  Notes (non coché)"}));
  Preferences(client, [&](TParamEditionDlg& d) {
    d.EvCommand(TParamEditionDlg::IDC_PAR_DEFAUT);
    EXPECT_EQ(d.Liste().GetCount(), 2);
    EXPECT_EQ(d.Liste().ElementAt(0)->GetParent(), client.GetRoot());
    EXPECT_EQ(d.Liste().ElementAt(0)->GetEtatSelectionEx(true), 1);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan", "  Actif", "  Passif", "Annexe", "  Notes"}));
  EXPECT_EQ(client.GetRoot(), client.ListEdition->Racine);
}

TEST_F(PreferencesRegistry, PresenceOfReportTypesFollowsTheRegistry) {
  EXPECT_FALSE(TClientPrint::PresenceTypeRapport());
  Ecrire({});
  EXPECT_FALSE(TClientPrint::PresenceTypeRapport());
  reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
  Ecrire(kTypes);
  EXPECT_TRUE(TClientPrint::PresenceTypeRapport());
}

// The report type chosen in the combo (WM_USER+6000) is written as the
// selected one at once, whatever the window; when the window closes, the type
// it shows is written again, but not by a window made for a dialog only.
TEST_F(PreferencesRegistry, ChosenReportTypeIsWrittenAtOnceAndAgainAtClose) {
  const struct {
    bool ouverture_dialogue;
    int32_t apres_fermeture;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ouverture_dialogue);
    reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
    Ecrire(kTypes, 0);
    {
      TClientPrint client(&parent, false, nullptr, nullptr, nullptr, false, nullptr, c.ouverture_dialogue, false, -1);
      EXPECT_EQ(OWL::SendMessage(&client, OWL::WM_USER + 6000, 1, 0), 0);
      EXPECT_EQ(client.GetRoot()->GetName(), "Court");
      EXPECT_EQ(Selection(), 1);
      // Another session selects the first type meanwhile.
      int32_t dossier = -1;
      ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, kDossier, &dossier), YWN_OK);
      reg->SelectValue();
      reg->SetDataInteger(dossier, kSelectionRapport, 0);
      reg->CloseDomain(dossier);
    }
    EXPECT_EQ(Selection(), c.apres_fermeture);
  }
}

// The report type selected in the registry is read into the edition list's
// index and written back as it is when the window goes: an index past the
// last type shows the first type, and without report types nothing else is
// read; neither rewrites the user's choice. A type the caller asks for is
// shown (and becomes the one selected).
TEST_F(PreferencesRegistry, TheSelectedReportTypeIsReadIntoTheEditionListAndKept) {
  const struct {
    const char* name;
    std::vector<Type> types;
    int32_t selection, asked;
    const char* shown;  // nullptr: no report
    int32_t index;      // the edition list's and, afterwards, the registry's
  } cases[] = {
      {"the second type", kTypes, 1, -1, "Court", 1},
      {"the first type", kTypes, 0, -1, "Complet", 0},
      {"past the last type", kTypes, 5, -1, "Complet", 5},
      {"no report types", {}, 3, -1, nullptr, 3},
      {"asked for by the caller", kTypes, 0, 1, "Court", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
    Ecrire(c.types, c.selection);
    {
      TClientPrint client(&parent, false, nullptr, nullptr, nullptr, false, nullptr, false, false, c.asked);
      EXPECT_EQ(client.ListEdition->IndexTypeRapport, c.index);
      if (c.shown) {
        ASSERT_NE(client.GetRoot(), nullptr);
        EXPECT_EQ(client.GetRoot()->GetName(), c.shown);
      } else {
        EXPECT_EQ(client.GetRoot(), nullptr);
      }
    }
    EXPECT_EQ(Selection(), c.index);
  }
}

TEST_F(PreferencesRegistry, TheSelectionChangedInTheWindowIsSavedWhenItCloses) {
  Ecrire(kTypes);
  {
    TClientPrint client(&parent, false, nullptr, nullptr, nullptr, false, nullptr, false, false, -1);
    ASSERT_NE(client.GetRoot(), nullptr);
    client.GetRoot()->GetFirstChild()->SetEtatSelectionArbre(false, true);
  }
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                               "Annexe", "  Notes"}));
  // The changed report keeps its first tree as its default; the one left as
  // it was is not rewritten.
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Edition/Dossier/Rapports/R1/Defaut"), YWN_OK);
  EXPECT_NE(reg->ExistKey(DN_SETUP_HANDLE, "Edition/Dossier/Rapports/R2/Defaut"), YWN_OK);
}

// The report type changed through the combos of the windows a host opens.
class ReportTypeChange : public PreferencesRegistry {
 protected:
  void SetUp() override {
    PreferencesRegistry::SetUp();
    Ecrire(kTypes, 0);
    param = EditionInitialiserAutonome(nullptr, false);
  }
  void TearDown() override {
    EditionLibererAutonome(param);
    vrd::GlobalConfig::GetInstance().reset();
    PreferencesRegistry::TearDown();
  }
  static int32_t LineOf(vrdscreens::dialogs::DocumentList& list, const std::string& line) {
    const std::vector<std::string> lines = list.Lines();
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : static_cast<int32_t>(found - lines.begin());
  }
  void* param = nullptr;
};

// The preview's combo: the type left keeps the tick changed on it, the new
// type is listed, shown and written as the selected one at once.
TEST_F(ReportTypeChange, PreviewComboSavesTheTypeLeftAndShowsTheChosenOne) {
  bool ran = false;
  vrdscreens::dialogs::SetPreviewScript([&](vrdscreens::dialogs::Preview& preview) {
    ran = true;
    ASSERT_EQ(preview.Types(), (std::vector<std::string>{"Complet", "Court"}));
    EXPECT_EQ(preview.Chosen(), 0);
    const int32_t passif = LineOf(preview.List(), "Passif");
    ASSERT_GE(passif, 0);
    preview.List().ToggleCheck(passif);
    preview.Choose(1);
    EXPECT_EQ(preview.List().Lines(), (std::vector<std::string>{"Synthèse", "Résumé"}));
    EXPECT_EQ(preview.List().Selected(), 0);
    EXPECT_EQ(preview.Chosen(), 1);
    ASSERT_NE(::GetRoot(), nullptr);
    EXPECT_EQ(::GetRoot()->GetName(), "Court");
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan", "  Actif", "  Passif (non coché)", "Annexe", "  Notes"}));
    preview.Command(vrdscreens::dialogs::Preview::Close);
  });
  EditionLancerApercuAutonomeZoome(nullptr, param, "Aperçu", "Dupont", true, false, false);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Selection(), 1);
  EXPECT_EQ(::GetRoot(), nullptr);  // the window that showed it is gone
}

// A report type the configuration hides is not listed; the types after it
// keep their own trees.
TEST_F(ReportTypeChange, AHiddenTypeShiftsNoChoice) {
  reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
  Ecrire({kTypes[0], {"Caché", {{"Secret", {"Note"}}}}, kTypes[1]}, 0);
  vrd::GlobalConfig::GetInstance().rapports_a_cacher = {"Caché"};
  bool ran = false;
  vrdscreens::dialogs::SetPreviewScript([&](vrdscreens::dialogs::Preview& preview) {
    ran = true;
    ASSERT_EQ(preview.Types(), (std::vector<std::string>{"Complet", "Court"}));
    preview.Choose(1);
    EXPECT_EQ(preview.List().Lines().front(), "Synthèse");
    EXPECT_EQ(Selection(), 2);
    preview.Command(vrdscreens::dialogs::Preview::Close);
  });
  EditionLancerApercuAutonomeZoome(nullptr, param, "Aperçu", "Dupont", true, false, false);
  EXPECT_TRUE(ran);
}

// The printed-file preferences: the list edited for the type left is written
// before the new type is listed; the selected report type is not changed.
TEST_F(ReportTypeChange, PreferencesComboWritesTheTypeLeftButNotTheSelection) {
  bool ran = false;
  vrdscreens::dialogs::SetPreferencesScript([&](vrdscreens::dialogs::PreferencesDialog& d) {
    ran = true;
    ASSERT_EQ(d.Types(), (std::vector<std::string>{"Complet", "Court"}));
    d.Press(vrdscreens::dialogs::PreferencesDialog::UncheckAll);
    d.Choose(1);
    EXPECT_EQ(d.List().Lines(), (std::vector<std::string>{"Synthèse"}));
    EXPECT_EQ(d.List().Selected(), 0);
    EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                                 "Annexe (non coché)", "  Notes (non coché)"}));
    d.Press(vrdscreens::dialogs::PreferencesDialog::Cancel);
  });
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(Lire(2), (std::vector<std::string>{"Synthèse", "  Résumé"}));
}

}  // namespace
