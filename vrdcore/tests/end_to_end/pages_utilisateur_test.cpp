// User pages as a host's user meets them, through the facade and the public
// scripts only: "Nouvelle page" in dialog 2050 adds a page with a name, which
// dialog 1414 and the preview list, which prints as a page of its own, and
// which "Supprimer page" takes out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hote.h"
#include "owl/printer.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class PagesUtilisateurTest : public HoteTest {
 protected:
  // Dialog 2050 opened through the facade, worked by `script`.
  void Preferences(const std::function<void(dialogs::PreferencesDialog&)>& script) const {
    HoteTest::Preferences(nullptr, script);
  }
  // The pages of the last print job that show `text`, each as all its texts.
  static std::vector<std::vector<std::string>> PagesMontrant(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    if (OWL::spooler::Jobs().empty()) return pages;
    for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages)
      if (std::find(page.texts.begin(), page.texts.end(), text) != page.texts.end()) pages.push_back(page.texts);
    return pages;
  }
};

TEST_F(PagesUtilisateurTest, ANewPageIsNamedListedPrintedAndDeletedAgain) {
  // Each line a user page can be added from: a chapter, or a document of it;
  // the page goes into that chapter.
  const char* const lignes[] = {"Patrimoine", "Projection"};
  std::vector<std::string> liste_1414;
  int32_t profondeur = -1;
  std::string nom;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
    liste_1414 = d.List().Lines();
    const int32_t line = nom.empty() ? -1 : Ligne(d.List(), nom);
    profondeur = line < 0 ? -1 : d.List().Depth(line);
    d.Press(dialogs::PrintDialog::Ok);
  });
  auto imprime = [&] {
    OWL::spooler::RestoreMachine();
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    return DocumentsImprimes();
  };
  const std::vector<std::string> documents = imprime();
  ASSERT_FALSE(documents.empty());
  const std::vector<std::string> liste_1414_avant = liste_1414;
  for (const char* ligne : lignes) {
    SCOPED_TRACE(ligne);
    std::vector<std::string> avant, nouvelles;
    Preferences([&](dialogs::PreferencesDialog& d) {
      avant = d.List().Lines();
      d.List().Select(Ligne(d.List(), ligne));
      ASSERT_TRUE(d.IsEnabled(dialogs::PreferencesDialog::NewPage));
      d.Press(dialogs::PreferencesDialog::NewPage);
      nouvelles = Nouvelles(avant, d.List().Lines());
      d.Press(dialogs::PreferencesDialog::Ok);
    });
    ASSERT_EQ(nouvelles.size(), 1u);
    nom = nouvelles[0];
    EXPECT_NE(nom.find_first_not_of(' '), std::string::npos) << "a blank line in 2050";

    // Dialog 1414 lists the page in its chapter, with its one page, and
    // prints it on a page of its own, the documents as before.
    EXPECT_EQ(imprime(), documents);
    EXPECT_EQ(Nouvelles(liste_1414_avant, liste_1414), (std::vector<std::string>{nom, "Page 1"}));
    EXPECT_EQ(profondeur, 1);
    const auto pages = PagesMontrant(nom);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(std::none_of(pages[0].begin(), pages[0].end(),
                             [](const std::string& t) { return t.rfind("Document ", 0) == 0; }));

    // The preview lists it and shows its page.
    std::vector<std::string> montre;
    Apercu([&](dialogs::Preview& preview) {
      const int32_t line = Ligne(preview.List(), nom);
      ASSERT_GE(line, 0);
      preview.List().Select(line);
      for (const auto& texte : preview.PaintPage().texts) montre.push_back(texte.text);
    });
    EXPECT_EQ(std::count(montre.begin(), montre.end(), nom), 1);

    // Deleted again: the lists and the print are as they were.
    Preferences([&](dialogs::PreferencesDialog& d) {
      d.List().Select(Ligne(d.List(), nom));
      ASSERT_TRUE(d.IsEnabled(dialogs::PreferencesDialog::DeletePage));
      d.Press(dialogs::PreferencesDialog::DeletePage);
      EXPECT_EQ(d.List().Lines(), avant);
      d.Press(dialogs::PreferencesDialog::Ok);
    });
    EXPECT_EQ(imprime(), documents);
    EXPECT_EQ(liste_1414, liste_1414_avant);
    EXPECT_TRUE(PagesMontrant(nom).empty());
    nom.clear();
  }
}

}  // namespace
}  // namespace vrd::test
