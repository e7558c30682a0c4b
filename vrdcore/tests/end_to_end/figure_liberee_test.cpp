// A chart the host previewed and then let go. The report component keeps no
// address of it: a later print or preview of a profile report naming the
// chart module makes the chart page with its title and no picture (under
// the sanitizers, reading the released figure would end the program).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figure_test.h"
#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "vrd/vrdteechart.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

constexpr const char* kGraphique = "Répartition du patrimoine";

// What a run showed of the chart page.
struct PageGraphique {
  bool titre = false;
  size_t images = 0;
};

PageGraphique Lue(const dialogs::DrawnPage& page) {
  PageGraphique lue;
  for (const auto& texte : page.texts) lue.titre = lue.titre || texte.text == kGraphique;
  lue.images = page.pictures.size();
  return lue;
}

class FigureLibereeTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial",
                               {Doc("Actif immobilier", kModule, 1), Doc(kGraphique, "vrdgraphs.dll", 1)}}}));
  }

  // The chart page in the preview of the profile's report.
  PageGraphique Apercue() const {
    PageGraphique lue;
    Apercu([&](dialogs::Preview& preview) {
      const int32_t ligne = Ligne(preview.List(), kGraphique);
      ASSERT_GE(ligne, 0);
      preview.List().Select(ligne);
      lue = Lue(preview.PaintPage());
    });
    return lue;
  }

  // The chart page as the printer recorded it (its second page).
  PageGraphique Imprimee() const {
    PageGraphique lue;
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    if (OWL::spooler::Jobs().size() != 1 || OWL::spooler::Jobs()[0].pages.size() != 2) {
      ADD_FAILURE() << "the print did not record the report's two pages";
      return lue;
    }
    for (const OWL::PrintedDraw& draw : OWL::spooler::Jobs()[0].pages[1].draws) {
      lue.titre = lue.titre || draw.text == kGraphique;
      if (draw.picture.cx) ++lue.images;
    }
    return lue;
  }
};

TEST_F(FigureLibereeTest, ALaterRunMakesTheChartPageWithoutPicture) {
  const struct {
    const char* nom;
    std::function<PageGraphique()> sortie;
  } cas[] = {{"impression", [this] { return Imprimee(); }}, {"apercu", [this] { return Apercue(); }}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    OWL::spooler::RestoreMachine();
    // The host's chart preview shows its figure...
    auto figure = boost::shared_ptr<const WYQCHART::TFigure>(new Figure);
    PageGraphique montree;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      montree = Lue(preview.PaintPage());
      preview.Command(dialogs::Preview::Close);
    });
    VRDCHART::PreviewChart(nullptr, figure, kGraphique);
    dialogs::ResetScripts();
    EXPECT_TRUE(montree.titre);
    EXPECT_EQ(montree.images, 1u);
    // ...then lets it go.
    ASSERT_EQ(figure.use_count(), 1);
    figure.reset();

    const PageGraphique lue = c.sortie();
    EXPECT_TRUE(lue.titre);
    EXPECT_EQ(lue.images, 0u);
    dialogs::ResetScripts();
  }
}

}  // namespace
}  // namespace vrd::test
