// A host driving the report component as it does in production: only the
// facade vrd::Vrd and the chart preview, the windows answered through the
// public scripts of the report screens, no slot set. A profile report of
// three documents (one of them the chart page) and a manual report are
// previewed, printed, written as PDF and RTF and mailed; what a user would
// see is read back with the usual tools (pdftotext, pdfinfo, unrtf, unzip).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mail_sandbox.h"
#include "owl/printer.h"
#include "suite/files.h"
#include "profil_fixture.h"
#include "registry_fixture.h"
#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrd/vrdteechart.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/cp1252.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
constexpr const char* kModule = "vrddocumentstest.dll";

using suite::test::ProgramOutput;

// The text with every run of spaces made one space.
std::string Espaces(const std::string& texte) {
  std::string out;
  for (const char c : texte)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

bool Contient(const std::string& texte, const std::string& cp1252) {
  return texte.find(wyq::cp1252::ToUtf8(cp1252)) != std::string::npos;
}

// The chart: a picture of 64 x 48 pixels.
class Figure : public WYQCHART::TFigure {
 public:
  intptr_t GetImageChart(double, int32_t, double, int32_t, int32_t) const override { return _image.Handle(); }

 private:
  OWL::TBitmap _image{64, 48, 0x00336699};
};

// Where a drawing lies on the paper, in hundredths of a millimetre from the
// paper's edges.
struct SurPapier {
  int32_t left, top, right, bottom;
};
SurPapier Place(const OWL::PrintedPage& page, const OWL::TRect& place) {
  auto hmm = [](int32_t dots, int32_t dpi) { return OWL::MulDiv(dots, 2540, dpi); };
  return {hmm(page.offset.x + place.left, page.dpi_x), hmm(page.offset.y + place.top, page.dpi_y),
          hmm(page.paper.cx - page.offset.x - place.right, page.dpi_x),
          hmm(page.paper.cy - page.offset.y - place.bottom, page.dpi_y)};
}

class SortiesTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    GlobalConfig::GetInstance().reset();
    OWL::spooler::RestoreMachine();
    dialogs::ResetScripts();
    dossier = TempFile("sorties");
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    int32_t edition = -1;  // the host's registry holds the report component's key
    reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
    reg->CloseDomain(edition);

    // The host showed its chart once: the figure stays the chart page's.
    dialogs::SetPreviewScript([](dialogs::Preview& preview) { preview.Command(dialogs::Preview::Close); });
    VRDCHART::PreviewChart(nullptr, figure, "Répartition du patrimoine");
    dialogs::ResetScripts();

    profil = dossier + "/profil.txt";
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial",
                               {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1),
                                                    Doc("Répartition du patrimoine", "vrdgraphs.dll", 1)}),
                                Doc("Synthèse", kModule, 4)}}}));
  }
  void TearDown() override {
    dialogs::ResetScripts();
    VrdCallbacks::CallbackLog = nullptr;
    VrdCallbacks::ValidationMail = nullptr;
    OWL::spooler::RestoreMachine();
    GlobalConfig::GetInstance().reset();
    std::error_code ignored;
    std::filesystem::remove_all(dossier, ignored);
    RegistryTest::TearDown();
  }

  // The report of the profile file.
  std::unique_ptr<ElementEdition> Profil() {
    auto edition = std::make_unique<ElementEdition>();
    edition->rapports().set_file(profil);
    return edition;
  }
  // The manual report of two documents.
  static std::unique_ptr<RapportManuel> Manuel() {
    auto manuel = std::make_unique<RapportManuel>("Edition simulateur");
    manuel->add_document("Bilan successoral", kModule, 1, RapportManuel::integre, RapportManuel::toujours);
    manuel->add_document("Projection", kModule, 2, RapportManuel::integre, RapportManuel::toujours);
    return manuel;
  }
  // Every run's print and export dialog answered with OK; the file chosen
  // in the save dialog is `fichier`.
  void DialogueOk(const std::string& fichier) {
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([fichier](const dialogs::SaveRequest&) { return fichier; });
  }

  // The profile's report printed through the facade, OK answered: the pages
  // the printer recorded (none when the run failed or made no single job).
  std::vector<OWL::PrintedPage> Imprime() {
    DialogueOk("");
    auto edition = Profil();
    Vrd vrd;
    if (!vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false) ||
        OWL::spooler::Jobs().size() != 1)
      return {};
    return OWL::spooler::Jobs()[0].pages;
  }

  boost::shared_ptr<const WYQCHART::TFigure> figure{new Figure};
  std::string dossier, profil;
};

TEST_F(SortiesTest, ThePreviewListsTheProfilesDocumentsAndShowsTheFirstPage) {
  std::vector<std::string> lignes;
  std::string page;
  dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
    lignes = preview.List().Lines();
    page = preview.ShownPage();
    preview.Command(dialogs::Preview::Close);
  });
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Actif immobilier"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Répartition du patrimoine"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Synthèse"), lignes.end());
  EXPECT_EQ(page, "Page 1");
}

TEST_F(SortiesTest, ThePreviewShowsTheChartPagesPictureBelowItsTitle) {
  dialogs::DrawnPage chart, actif;
  dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
    actif = preview.PaintPage();
    const std::vector<std::string> lignes = preview.List().Lines();
    const auto ligne = std::find(lignes.begin(), lignes.end(), "Répartition du patrimoine");
    ASSERT_NE(ligne, lignes.end());
    preview.List().Select(static_cast<int32_t>(ligne - lignes.begin()));
    chart = preview.PaintPage();
    preview.Command(dialogs::Preview::Close);
  });
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(actif.pictures.empty());
  ASSERT_EQ(chart.pictures.size(), 1u);
  const dialogs::DrawnPage::Picture& image = chart.pictures[0];
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 48);
  auto titre = std::find_if(chart.texts.begin(), chart.texts.end(),
                            [](const dialogs::DrawnPage::Text& t) { return t.text == "Répartition du patrimoine"; });
  ASSERT_NE(titre, chart.texts.end());
  EXPECT_EQ(image.left, titre->left);
  EXPECT_GT(image.top, titre->top);
  // Inside the window, over most of its width, in the picture's proportions.
  EXPECT_LE(image.right, chart.window_width);
  EXPECT_LE(image.bottom, chart.window_height);
  EXPECT_GT(image.right - image.left, chart.window_width * 3 / 4);
  EXPECT_NEAR((image.bottom - image.top) * 64.0 / (image.right - image.left), 48.0, 1.0);
}

TEST_F(SortiesTest, ThePrinterRecordsEachDocumentsPagesWithTheirTitleAndOrientation) {
  std::vector<std::string> journal;
  Vrd::set_Callback([&](const std::string& ligne) { journal.push_back(ligne); });
  const std::vector<OWL::PrintedPage> pages = Imprime();
  ASSERT_EQ(pages.size(), 3u);
  auto texte = [&](size_t page) {
    std::string all;
    for (const std::string& t : pages[page].texts) all += t + "\n";
    return all;
  };
  EXPECT_NE(texte(0).find("Actif immobilier"), std::string::npos) << texte(0);
  EXPECT_NE(texte(1).find("Répartition du patrimoine"), std::string::npos) << texte(1);
  EXPECT_NE(texte(2).find("Synthèse"), std::string::npos) << texte(2);
  EXPECT_EQ(pages[0].orientation, OWL::DMORIENT_PORTRAIT);
  EXPECT_EQ(pages[2].orientation, OWL::DMORIENT_LANDSCAPE);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].rfind("print,", 0), 0u) << journal[0];
}

TEST_F(SortiesTest, TheChartPagesPictureIsPrintedBelowItsTitle) {
  const std::vector<OWL::PrintedPage> pages = Imprime();
  ASSERT_EQ(pages.size(), 3u);
  std::vector<const OWL::PrintedDraw*> pictures, title;
  for (const OWL::PrintedDraw& draw : pages[1].draws) {
    if (draw.picture.cx) pictures.push_back(&draw);
    if (draw.text == "Répartition du patrimoine") title.push_back(&draw);
  }
  ASSERT_EQ(pictures.size(), 1u);
  ASSERT_EQ(title.size(), 1u);
  const OWL::PrintedDraw& picture = *pictures[0];
  EXPECT_EQ(picture.picture, (OWL::TSize{64, 48}));
  EXPECT_GE(picture.place.top, title[0]->place.bottom);
  // As wide as the page's margins let it be, its proportions kept.
  EXPECT_EQ(picture.place.left, title[0]->place.left);
  EXPECT_NEAR(picture.place.Height() * 64.0 / picture.place.Width(), 48.0, 0.5);
  EXPECT_NEAR(Place(pages[1], picture.place).right, 1500, 10);
  // The other documents have no picture.
  for (size_t page : {size_t{0}, size_t{2}})
    for (const OWL::PrintedDraw& draw : pages[page].draws) EXPECT_EQ(draw.picture.cx, 0) << page;
}

TEST_F(SortiesTest, PrintedPagesKeepWithinTheConfiguredMarginsAndFollowThem) {
  struct Marges {
    const char *gauche, *haut, *droite, *bas;  // centimetres
    int32_t left, top, right, bottom;          // hundredths of a millimetre
  };
  for (const Marges& m : {Marges{"1.5", "1.5", "1.5", "1.5", 1500, 1500, 1500, 1500},
                          Marges{"3", "4", "2", "2,5", 3000, 4000, 2000, 2500}}) {
    SCOPED_TRACE(m.gauche);
    OWL::spooler::RestoreMachine();
    GlobalConfig& config = GlobalConfig::GetInstance();
    config.marge_gauche.set(m.gauche);
    config.marge_haut.set(m.haut);
    config.marge_droite.set(m.droite);
    config.marge_bas.set(m.bas);
    const std::vector<OWL::PrintedPage> pages = Imprime();
    ASSERT_EQ(pages.size(), 3u);
    // Portrait and landscape pages alike (a dot is 8.5 hundredths of a millimetre).
    for (size_t n = 0; n < pages.size(); ++n) {
      ASSERT_FALSE(pages[n].draws.empty()) << n;
      SurPapier extreme{1 << 30, 1 << 30, 1 << 30, 1 << 30};
      for (const OWL::PrintedDraw& draw : pages[n].draws) {
        const SurPapier p = Place(pages[n], draw.place);
        extreme = {std::min(extreme.left, p.left), std::min(extreme.top, p.top), std::min(extreme.right, p.right),
                   std::min(extreme.bottom, p.bottom)};
      }
      // The content starts at the top left corner of the margins ...
      EXPECT_NEAR(extreme.left, m.left, 9) << n;
      EXPECT_NEAR(extreme.top, m.top, 9) << n;
      // ... and stays inside them.
      EXPECT_GE(extreme.right, m.right - 9) << n;
      EXPECT_GE(extreme.bottom, m.bottom - 9) << n;
    }
  }
}

TEST_F(SortiesTest, ThePdfHoldsEveryDocumentsTitleOnPagesOfTheirOrientation) {
  const std::string pdf = dossier + "/bilan.pdf";
  DialogueOk(pdf);
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false));
  const std::string texte = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
  for (const char* titre : {"Actif immobilier", "Répartition du patrimoine", "Synthèse"})
    EXPECT_TRUE(Contient(texte, titre)) << titre << " in\n" << texte;
  const std::string info = Espaces(ProgramOutput({"pdfinfo", "-f", "1", "-l", "3", pdf}));
  EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 1 size: 595 x 842"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 2 size: 595 x 842"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 3 size: 842 x 595"), std::string::npos) << info;
  // Each page's text starts at the top left corner of its margins (1.5 cm
  // is 42.5 points), portrait and landscape alike.
  for (const char* page : {"1", "3"}) {
    const std::string mots = ProgramOutput({"pdftotext", "-bbox", "-f", page, "-l", page, pdf, "-"});
    double x = 0, y = 0;
    const size_t mot = mots.find("<word xMin=\"");
    ASSERT_NE(mot, std::string::npos) << mots;
    ASSERT_EQ(std::sscanf(mots.c_str() + mot, "<word xMin=\"%lf\" yMin=\"%lf\"", &x, &y), 2) << mots;
    EXPECT_NEAR(x, 42.5, 2.0) << page;
    EXPECT_NEAR(y, 42.5, 4.0) << page;
  }
  // The chart page's picture is an image of the PDF: "page num type width height ...".
  const std::string images = Espaces(ProgramOutput({"pdfimages", "-list", pdf}));
  EXPECT_NE(images.find("\n 2 0 image 64 48 rgb "), std::string::npos) << images;
  EXPECT_EQ(images.find("\n 1 "), std::string::npos) << images;
  EXPECT_EQ(images.find("\n 3 "), std::string::npos) << images;
}

TEST_F(SortiesTest, TheRtfOfTheManualReportHoldsEachDocumentsTitle) {
  const std::string rtf = dossier + "/projection.rtf";
  DialogueOk(rtf);
  auto manuel = Manuel();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *manuel, Vrd::sortie_rtf, "Projection", "Dupont", false, false));
  const std::string texte = ProgramOutput({"unrtf", "--text", rtf});
  for (const char* titre : {"Bilan successoral", "Projection", "Document 2"})
    EXPECT_TRUE(Contient(texte, titre)) << titre << " in\n" << texte;
}

TEST_F(SortiesTest, AMailedRtfReachesTheMailerAsAZipOfTheNamedFile) {
  MailSandbox sandbox("vrd_e2e_mail", "mail.txt", true);
  ASSERT_TRUE(sandbox.Ready());
  Vrd::set_Workflow([](HWND, std::string&, TWyqMailer&, std::string& fichier) {
    fichier = "Bilan Dupont";
    return VALIDATION_EMAIL;
  });
  DialogueOk("");
  auto manuel = Manuel();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *manuel, Vrd::sortie_rtf, "Projection", "Dupont", false, false));
  const std::string zip = sandbox.Outbox() + "/Bilan Dupont.zip";
  ASSERT_TRUE(std::filesystem::exists(zip)) << zip;
  EXPECT_NE(ProgramOutput({"unzip", "-l", zip}).find("Bilan Dupont.rtf"), std::string::npos);
  EXPECT_NE(ReadWholeFile(sandbox.Output()).find("Bilan Dupont.zip"), std::string::npos);
}

TEST_F(SortiesTest, AnOutputThatCannotBeWrittenMakesTheRunFailWithoutASuccessLine) {
  std::vector<std::string> journal;
  Vrd::set_Callback([&](const std::string& ligne) { journal.push_back(ligne); });
  DialogueOk(dossier + "/absent/bilan.pdf");
  auto edition = Profil();
  Vrd vrd;
  EXPECT_FALSE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(std::filesystem::exists(dossier + "/absent/bilan.pdf"));

  OWL::spooler::Reset();  // no printer at all
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  EXPECT_FALSE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(journal.empty());
}

TEST_F(SortiesTest, ACancelledOutputStillAnswersThatTheRunWasStarted) {
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Cancel); });
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(OWL::spooler::Jobs().empty());
}

}  // namespace
}  // namespace vrd::test
