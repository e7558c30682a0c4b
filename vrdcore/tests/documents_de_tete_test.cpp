// A profile report opened by a host in the printed-file preferences (dialog
// 2050 through vrd::Vrd): a document right under the report takes no new
// page and is numbered like a chapter, as the report was read and wherever
// the user drags it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ParamEditionDlg.h"
#include "profil_fixture.h"
#include "registry_fixture.h"
#include "running_window.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using vrdscreens::test::RunningWindow;

class TopLevelDocuments : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    GlobalConfig::GetInstance().reset();
    dialogs::ResetScripts();
    profil = TempFile("profil_documents_de_tete.txt");
    // The list opens with both chapters expanded: Synthèse, Patrimoine,
    // Actif, Projection, Fiscalité, Impôt.
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan",
                               {Doc("Synthèse", kModule, 1),
                                Chap("Patrimoine", {Doc("Actif", kModule, 2), Doc("Projection", kModule, 3)}),
                                Chap("Fiscalité", {Doc("Impôt", kModule, 4)})}}}));
  }
  void TearDown() override {
    dialogs::ResetScripts();
    GlobalConfig::GetInstance().reset();
    RegistryTest::TearDown();
  }

  // Dialog 2050 of the profile's report, opened by the host and worked by `script`.
  void Preferences(const std::function<void(dialogs::PreferencesDialog&)>& script) {
    bool ouvert = false;
    dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
      ouvert = true;
      script(d);
    });
    ElementEdition edition;
    edition.rapports().set_file(profil);
    Vrd vrd;
    EXPECT_TRUE(vrd.modification_rapport(nullptr, edition));
    EXPECT_TRUE(ouvert);
    dialogs::SetPreferencesScript(nullptr);
  }

  std::string profil;
};

// Each line as "title position", then " +" when "Nouvelle page" is enabled on it.
std::vector<std::string> Lignes(dialogs::PreferencesDialog& d) {
  std::vector<std::string> lignes;
  const std::vector<std::string> titres = d.List().Lines();
  for (int32_t i = 0; i < static_cast<int32_t>(titres.size()); ++i) {
    d.List().Select(i);
    std::string ligne = titres[static_cast<size_t>(i)];
    const std::string& position = RunningWindow<TParamEditionDlg>()->Liste().ElementAt(i)->GetPosEltUser();
    if (!position.empty()) ligne += " " + position;
    if (d.IsEnabled(dialogs::PreferencesDialog::NewPage)) ligne += " +";
    lignes.push_back(ligne);
  }
  return lignes;
}

TEST_F(TopLevelDocuments, TakeNoPageAndAreNumberedLikeChapters) {
  struct Cas {
    const char* geste;
    std::function<void(dialogs::PreferencesDialog&)> fait;
    std::vector<std::string> lignes;
  };
  const Cas cas[] = {
      {"as read (numbered by nothing yet)",
       [](dialogs::PreferencesDialog&) {},
       {"Synthèse", "Patrimoine +", "Actif +", "Projection +", "Fiscalité +", "Impôt +"}},
      {"a page added from Actif",
       [](dialogs::PreferencesDialog& d) {
         d.List().Select(2);
         d.Press(dialogs::PreferencesDialog::NewPage);
       },
       {"Synthèse 1-0", "Patrimoine 2-0 +", "Page utilisateur 2-1 +", "Actif 2-2 +", "Projection 2-3 +",
        "Fiscalité 3-0 +", "Impôt 3-1 +"}},
      {"Actif dropped after Projection",
       [](dialogs::PreferencesDialog& d) { d.Drag(2, 3); },
       {"Synthèse 1-0", "Patrimoine 2-0 +", "Projection 2-1 +", "Actif 2-2 +", "Fiscalité 3-0 +", "Impôt 3-1 +"}},
      {"Projection dragged out of its chapter after Synthèse",
       [](dialogs::PreferencesDialog& d) { d.Drag(3, 0); },
       {"Synthèse 1-0", "Projection 2-0", "Patrimoine 3-0 +", "Actif 3-1 +", "Fiscalité 4-0 +", "Impôt 4-1 +"}},
      {"Synthèse dropped into Fiscalité",
       [](dialogs::PreferencesDialog& d) { d.Drag(0, 4); },
       {"Patrimoine 1-0 +", "Actif 1-1 +", "Projection 1-2 +", "Fiscalité 2-0 +", "Synthèse 2-1 +", "Impôt 2-2 +"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.geste);
    std::vector<std::string> lignes;
    Preferences([&](dialogs::PreferencesDialog& d) {
      c.fait(d);
      lignes = Lignes(d);
      d.Press(dialogs::PreferencesDialog::Cancel);
    });
    EXPECT_EQ(lignes, c.lignes);
  }
}

// A document dragged to the top level and saved is read back as one.
TEST_F(TopLevelDocuments, ADocumentSavedAtTheTopLevelIsReadBackAsOne) {
  Preferences([](dialogs::PreferencesDialog& d) {
    d.Drag(3, 0);
    d.Press(dialogs::PreferencesDialog::Ok);
  });
  std::vector<std::string> lignes;
  Preferences([&](dialogs::PreferencesDialog& d) {
    lignes = Lignes(d);
    d.Press(dialogs::PreferencesDialog::Cancel);
  });
  EXPECT_EQ(lignes, (std::vector<std::string>{"Synthèse", "Projection", "Patrimoine +", "Actif +", "Fiscalité +",
                                              "Impôt +"}));
}

}  // namespace
}  // namespace vrd::test
