// Margins that leave nothing of the page to print on, as a user types them
// in the page set-up window opened from each of its ways in (the facade, the
// preview's command 5010, dialog 1414's button): OK is refused with a
// message, the page set-up and the user's settings file stay as they were;
// margins that leave a printable area are taken as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hote.h"
#include "settings_file.h"
#include "suite/files.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/elt_config.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

constexpr const char* kRefus = "Les marges choisies ne laissent aucune surface imprimable.";

enum class Chemin { facade, apercu, dialogue };

// The margins typed, in hundredths of a millimetre, the orientation, and
// whether OK is taken.
struct Cas {
  const char* nom;
  int32_t left, top, right, bottom;
  int32_t orientation;
  bool pris;
};

class MargesTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    fichier = SettingsFile();
    SettingsAfresh();
  }
  void TearDown() override {
    SettingsAfresh();
    HoteTest::TearDown();
  }

  // Opens the page set-up window the way `chemin` says, `script` answering it.
  void Ouvre(Chemin chemin, std::function<bool(dialogs::PageSetup&)> script) {
    dialogs::SetPageSetupScript(std::move(script));
    auto edition = Profil();
    Vrd vrd;
    if (chemin == Chemin::facade) {
      EXPECT_TRUE(vrd.mise_en_page(nullptr, *edition));
    } else if (chemin == Chemin::apercu) {
      dialogs::SetPreviewScript([](dialogs::Preview& preview) {
        preview.Command(dialogs::Preview::PageSetup);
        preview.Command(dialogs::Preview::Close);
      });
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    } else {
      dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) {
        d.Press(dialogs::PrintDialog::PageSetup);
        d.Press(dialogs::PrintDialog::Cancel);
      });
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    }
    dialogs::SetPageSetupScript(nullptr);
    dialogs::SetPreviewScript(nullptr);
    dialogs::SetPrintDialogScript(nullptr);
  }
  // What the page set-up window shows when it opens next.
  dialogs::PageSetup Affiche() {
    dialogs::PageSetup vu;
    Ouvre(Chemin::facade, [&](dialogs::PageSetup& s) {
      vu = s;
      return false;
    });
    return vu;
  }

  std::string fichier;
};

TEST_F(MargesTest, MarginsLeavingNoPrintableAreaAreRefusedFromEveryWayIn) {
  // A4 portrait (21 x 29,7 cm) unless turned.
  const Cas cas[] = {
      {"haut 40 cm", 1500, 40000, 1500, 1500, 0, false},
      {"haut et bas 15 cm", 1500, 15000, 1500, 15000, 0, false},
      {"gauche 25 cm", 25000, 1500, 1500, 1500, 0, false},
      {"gauche et droite font la largeur", 10500, 1500, 10500, 1500, 0, false},
      {"haut et bas 10,5 cm en paysage", 1500, 10500, 1500, 10500, 1, false},
      {"haut et bas 10,5 cm en portrait", 1500, 10500, 1500, 10500, 0, true},
      {"gauche et droite 10 cm", 10000, 1500, 10000, 1500, 0, true},
      {"larges", 4000, 6000, 3000, 5000, 1, true},
  };
  const struct {
    const char* nom;
    Chemin chemin;
  } chemins[] = {{"facade", Chemin::facade}, {"apercu", Chemin::apercu}, {"dialogue 1414", Chemin::dialogue}};
  for (const auto& chemin : chemins) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(chemin.nom) + ", " + c.nom);
      // The user's page set-up so far: 2 cm margins and a header, kept.
      Ouvre(Chemin::facade, [](dialogs::PageSetup& s) {
        s.margin_left = s.margin_top = s.margin_right = s.margin_bottom = 2000;
        s.orientation = 0;
        s.header_on = true;
        s.header = "Cabinet Martin";
        return true;
      });
      const dialogs::PageSetup avant = Affiche();
      ASSERT_EQ(avant.margin_top, 2000);
      ASSERT_TRUE(std::filesystem::is_regular_file(fichier));
      const std::string octets = ReadWholeFile(fichier);
      wyq::misc::ClearStatements();

      int32_t ouvertures = 0;
      Ouvre(chemin.chemin, [&](dialogs::PageSetup& s) {
        ++ouvertures;
        s.margin_left = c.left;
        s.margin_top = c.top;
        s.margin_right = c.right;
        s.margin_bottom = c.bottom;
        s.orientation = c.orientation;
        s.header = "Autre en-tête";
        return true;
      });
      EXPECT_EQ(ouvertures, 1);
      const dialogs::PageSetup apres = Affiche();
      if (c.pris) {
        EXPECT_TRUE(wyq::misc::Statements().empty());
        EXPECT_EQ(apres.margin_top, c.top);
        EXPECT_EQ(apres.margin_left, c.left);
        EXPECT_EQ(apres.header, "Autre en-tête");
        EXPECT_NE(ReadWholeFile(fichier), octets);
      } else {
        ASSERT_EQ(wyq::misc::Statements().size(), 1u);
        EXPECT_EQ(wyq::misc::Statements()[0].text, kRefus);
        EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
        // Nothing of that OK is kept, the margins nor the rest.
        EXPECT_EQ(apres.margin_left, avant.margin_left);
        EXPECT_EQ(apres.margin_top, avant.margin_top);
        EXPECT_EQ(apres.margin_right, avant.margin_right);
        EXPECT_EQ(apres.margin_bottom, avant.margin_bottom);
        EXPECT_EQ(apres.orientation, avant.orientation);
        EXPECT_EQ(apres.header, avant.header);
        EXPECT_EQ(ReadWholeFile(fichier), octets);
      }
    }
  }
}

// The texts of the last print job that lie off the printable area of their page.
std::vector<std::string> HorsDeLaPage() {
  std::vector<std::string> hors;
  if (OWL::spooler::Jobs().empty()) return hors;
  for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages)
    for (const OWL::PrintedDraw& draw : page.draws)
      if (!draw.text.empty() && (draw.place.top < 0 || draw.place.bottom > page.printable.cy ||
                                 draw.place.left < 0 || draw.place.left >= page.printable.cx))
        hors.push_back(draw.text);
  return hors;
}

// The print after a refused set-up is laid out with the margins kept: every
// text of the report lies on its page.
TEST_F(MargesTest, ThePrintAfterARefusedSetUpShowsTheReportOnItsPages) {
  const std::vector<std::string> documents = Imprime();
  ASSERT_FALSE(documents.empty());
  ASSERT_TRUE(HorsDeLaPage().empty());
  for (const Cas& c : {Cas{"haut 40 cm", 1500, 40000, 1500, 1500, 0, false},
                       Cas{"gauche 25 cm", 25000, 1500, 1500, 1500, 0, false}}) {
    SCOPED_TRACE(c.nom);
    Ouvre(Chemin::facade, [&](dialogs::PageSetup& s) {
      s.margin_left = c.left;
      s.margin_top = c.top;
      return true;
    });
    OWL::spooler::RestoreMachine();
    EXPECT_EQ(Imprime(), documents);
    EXPECT_EQ(HorsDeLaPage(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vrd::test
