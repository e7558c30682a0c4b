// Host code that runs while an output of a preview is produced (the host's
// validation of the export, its messages let through while a print starts
// or ends a page, in the PDF's abort dialog or the RTF's progress dialog)
// opens a preview of the facade, which writes a PDF of its own, each time it
// runs. That preview and its PDF are dressed as its own run left the edition
// values: their footer shows the day of the edition. The output goes on as
// it began: every page it puts out shows the footer its window showed, and
// its own page number; so does that window once the output is over.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fenetre_hote.h"
#include "hote.h"
#include "owl/printer.h"
#include "sorties_lues.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/date.h"

namespace vrd::test::habillage {
namespace {

namespace dialogs = vrdscreens::dialogs;

constexpr const char* kPied = "Edite le ";

// The footer a painted page shows ("" when none).
std::string PiedMontre(const dialogs::DrawnPage& page) {
  for (const auto& texte : page.texts)
    if (texte.text.rfind(kPied, 0) == 0) return texte.text;
  return {};
}

class HabillageImbriqueTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    const std::string pied = dossier + "/pied.xml";
    suite::test::WriteWholeFile(pied, std::string("<pied>") + kPied + "%VRD_DATE_JOUR%</pied>");
    GlobalConfig::GetInstance().mode_pied_page.set_str("1");
    GlobalConfig::GetInstance().pied_page_xml.set_str(pied);
    ASSERT_TRUE(Vrd::set_etat(Vrd::etat_export_pdf, true));
    hote.emplace(app);  // its main window shows the print's abort dialog
  }
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    hote.reset();
    HoteTest::TearDown();
  }

  OWL::TApplication app{"hote"};
  std::optional<FenetreHote> hote;
};

// Where the host's code runs inside the preview's output.
enum class Point { validation_rtf, entre_deux_pages, abandon_pdf, progression_rtf };

TEST_F(HabillageImbriqueTest, APreviewOpenedInsideAnOutputIsDressedAsItsOwnRun) {
  struct Cas {
    const char* nom;
    Point point;
    int32_t commande;
  };
  const Cas cas[] = {
      {"validation of an RTF export", Point::validation_rtf, dialogs::Preview::ExportRtf},
      {"pages of a print starting and ending", Point::entre_deux_pages, dialogs::Preview::Print},
      {"abort dialog of a PDF", Point::abandon_pdf, dialogs::Preview::ExportPdf},
      {"progress dialog of an RTF export", Point::progression_rtf, dialogs::Preview::ExportRtf},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OWL::spooler::RestoreMachine();
    // The profile's report goes into the registry through a run of the
    // facade; the facade gone, no edition value is published.
    Apercu([](dialogs::Preview&) {});
    int32_t profondeur = 0;
    dialogs::SetSaveScript([&](const dialogs::SaveRequest& r) {
      if (profondeur > 1) return dossier + "/interne.pdf";
      return dossier + "/sortie" + (r.extension == "PDF" ? ".pdf" : ".rtf");
    });
    int32_t lancees = 0, ouvertes = 0;
    std::string pied_externe, pied_externe_apres;
    std::vector<std::string> pieds_internes;
    // The host's code, each time it runs inside the output: the facade's
    // preview of the profile.
    const auto apercu_de_la_facade = [&] {
      if (profondeur != 1) return;
      ++lancees;
      auto edition = Profil();
      Vrd vrd;
      if (vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false)) ++ouvertes;
    };
    Vrd::set_Workflow([&](HWND, std::string&, TWyqMailer&, std::string&) {
      if (c.point == Point::validation_rtf) apercu_de_la_facade();
      return VALIDATION_OK;
    });
    dialogs::SetPrintAbortScript([&](dialogs::AbortDialog&) {
      if (c.point == Point::entre_deux_pages) apercu_de_la_facade();
    });
    dialogs::SetPdfAbortScript([&](dialogs::AbortDialog&) {
      if (c.point == Point::abandon_pdf) apercu_de_la_facade();
    });
    dialogs::SetProgressScript([&](dialogs::ProgressDialog&) {
      if (c.point == Point::progression_rtf) apercu_de_la_facade();
    });
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      if (++profondeur == 1) {
        pied_externe = PiedMontre(apercu.PaintPage());
        apercu.Command(c.commande);
        pied_externe_apres = PiedMontre(apercu.PaintPage());
      } else {
        pieds_internes.push_back(PiedMontre(apercu.PaintPage()));
        apercu.Command(dialogs::Preview::ExportPdf);
      }
      apercu.Command(dialogs::Preview::Close);
      --profondeur;
    });
    // The host's own session previews the report.
    const std::string avant = kPied + wyq::Date::Current().str(wyq::Date::kFormatCourt);
    void* session = EditionInitialiserAutonome(hote->GetHandle(), false);
    EditionLancerApercuAutonomeZoome(hote->GetHandle(), session, "Aperçu", "Dupont", true, false, false);
    EditionLibererAutonome(session);
    const std::string apres = kPied + wyq::Date::Current().str(wyq::Date::kFormatCourt);
    dialogs::ResetScripts();
    VrdCallbacks::ValidationMail.clear();

    ASSERT_GE(lancees, 1);
    EXPECT_EQ(ouvertes, lancees);
    // The day read before and after the run (midnight may pass between them).
    const auto jours = [&](const std::string& texte) {
      return lues::Occurrences(texte, avant) + (apres == avant ? 0 : lues::Occurrences(texte, apres));
    };
    EXPECT_EQ(pieds_internes.size(), static_cast<size_t>(lancees));
    for (const std::string& pied : pieds_internes) EXPECT_EQ(jours(pied), 1) << pied;
    const std::string interne = lues::TextePdf(dossier + "/interne.pdf");
    EXPECT_EQ(jours(interne), lues::PagesPdf(dossier + "/interne.pdf")) << interne;
    ASSERT_FALSE(pied_externe.empty());
    EXPECT_EQ(pied_externe_apres, pied_externe);
    // Every page of the output has the footer of its window and its number.
    std::string texte;
    int32_t pages = 0;
    if (c.commande == dialogs::Preview::Print) {
      texte = lues::TexteImprime();
      pages = lues::PagesImprimees();
    } else if (c.commande == dialogs::Preview::ExportPdf) {
      texte = lues::TextePdf(dossier + "/sortie.pdf");
      pages = lues::PagesPdf(dossier + "/sortie.pdf");
    } else {
      // The footer is the word processor's: the document holds the pages.
      texte = lues::TexteRtf(dossier + "/sortie.rtf");
      EXPECT_GE(lues::Occurrences(texte, "Document 1"), 1) << texte;
      continue;
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(lues::Occurrences(texte, pied_externe), pages) << texte;
    EXPECT_EQ(lues::Occurrences(texte, kPied), pages) << texte;
    for (int32_t page = 1; page <= pages; ++page)
      EXPECT_EQ(lues::Occurrences(texte, "Page " + std::to_string(page) + " / " + std::to_string(pages)), 1)
          << texte;
  }
}

}  // namespace
}  // namespace vrd::test::habillage
