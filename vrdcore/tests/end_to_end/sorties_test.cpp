// A host driving the report component as it does in production: only the
// facade vrd::Vrd and its chart left in the registry for the chart page, the
// windows answered through the public scripts of the report screens, no slot
// set. A profile report of
// three documents (one of them the chart page) and a manual report are
// previewed, printed, written as PDF and RTF and mailed, and cancelled while
// their pages are made; what a user would see is read back with the usual
// tools (pdftotext, pdfinfo, unrtf, unzip) and from the messages shown. Some
// runs have the host's own titled main window as parent.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "figure_test.h"
#include "mail_sandbox.h"
#include "owl/controls.h"
#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/liste_rapport_ref.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

using suite::test::ProgramOutput;

// The text with every run of spaces made one space.
std::string Espaces(const std::string& texte) {
  std::string out;
  for (const char c : texte)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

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

class SortiesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The host keeps its chart, alive for the whole test, as the chart page's.
    int32_t edition = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition", &edition), YWN_OK);
    ASSERT_EQ(reg->SetDataPointer(edition, "FigurePtr", const_cast<WYQCHART::TFigure*>(figure.get())), YWN_OK);
    reg->CloseDomain(edition);

    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial",
                               {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1),
                                                    Doc("Répartition du patrimoine", "vrdgraphs.dll", 1)}),
                                Doc("Synthèse", kModule, 4)}}}));
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    SessionTest::TearDown();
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

  // The host's workflow has the output mailed, as a file named `nom`.
  static void EnvoiParMail(const std::string& nom) {
    Vrd::set_Workflow([nom](HWND, std::string&, TWyqMailer&, std::string& fichier) {
      fichier = nom;
      return VALIDATION_EMAIL;
    });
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
};

TEST_F(SortiesTest, ThePreviewListsTheProfilesDocumentsAndShowsTheFirstPage) {
  std::vector<std::string> lignes;
  std::string page;
  Apercu([&](dialogs::Preview& preview) {
    lignes = preview.List().Lines();
    page = preview.ShownPage();
  });
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Actif immobilier"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Répartition du patrimoine"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Synthèse"), lignes.end());
  EXPECT_EQ(page, "Page 1");
}

TEST_F(SortiesTest, ThePreviewShowsTheChartPagesPictureBelowItsTitle) {
  dialogs::DrawnPage chart, actif;
  Apercu([&](dialogs::Preview& preview) {
    actif = preview.PaintPage();
    const std::vector<std::string> lignes = preview.List().Lines();
    const auto ligne = std::find(lignes.begin(), lignes.end(), "Répartition du patrimoine");
    ASSERT_NE(ligne, lignes.end());
    preview.List().Select(static_cast<int32_t>(ligne - lignes.begin()));
    chart = preview.PaintPage();
  });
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

TEST_F(SortiesTest, PrinterRecordsEachDocumentsPagesWithTitleAndOrientation) {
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

// The silent RTF of a manual report holds that report's documents, not the
// profile's report that an earlier run left in the registry.
TEST_F(SortiesTest, TheSilentRtfOfTheManualReportHoldsItsOwnDocuments) {
  const std::string sorties = dossier + "/sorties";
  std::filesystem::create_directories(sorties);
  Vrd::set_data(Vrd::data_dossier_rtf, sorties);
  DialogueOk(dossier + "/bilan.pdf");
  auto edition = Profil();
  auto manuel = Manuel();
  Vrd vrd;
  ASSERT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *manuel, Vrd::sortie_rtf, "Projection", "Dupont", false, true));
  const std::string texte = ProgramOutput({"unrtf", "--text", sorties + "/Dupont.DOC"});
  for (const char* titre : {"Bilan successoral", "Projection"})
    EXPECT_TRUE(Contient(texte, titre)) << titre << " in\n" << texte;
  for (const char* titre : {"Actif immobilier", "Synthèse"})
    EXPECT_FALSE(Contient(texte, titre)) << titre << " in\n" << texte;
}

// The RTF made only to be mailed is readable by its owner alone, whatever
// the umask lets others read: the zip keeps its mode.
TEST_F(SortiesTest, AMailedRtfReachesTheMailerAsAZipOfTheNamedFile) {
  MailSandbox sandbox("vrd_e2e_mail", "mail.txt", true);
  ASSERT_TRUE(sandbox.Ready());
  EnvoiParMail("Bilan Dupont");
  DialogueOk("");
  auto manuel = Manuel();
  Vrd vrd;
  const mode_t masque = umask(022);
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *manuel, Vrd::sortie_rtf, "Projection", "Dupont", false, false));
  umask(masque);
  const std::string zip = sandbox.Outbox() + "/Bilan Dupont.zip";
  ASSERT_TRUE(std::filesystem::exists(zip)) << zip;
  EXPECT_NE(ProgramOutput({"unzip", "-l", zip}).find("Bilan Dupont.rtf"), std::string::npos);
  const std::string entrees = ProgramOutput({"zipinfo", zip});
  EXPECT_NE(entrees.find("-rw-------"), std::string::npos) << entrees;
  EXPECT_EQ(entrees.find("-rw-r--r--"), std::string::npos) << entrees;
  EXPECT_NE(ReadWholeFile(sandbox.Output()).find("Bilan Dupont.zip"), std::string::npos);
}

TEST_F(SortiesTest, UnwritableOutputFailsTheRunWithoutASuccessLine) {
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

// The host's main window, titled, of its application of the class library.
struct Hote {
  Hote() {
    app.SetMainWindow(&fenetre);
    fenetre.Create();
  }
  HWND handle() const { return fenetre.GetHandle(); }
  OWL::TApplication app{"hôte"};
  OWL::TFrameWindow fenetre{nullptr, "Succession Dupont", &app};
};

// What the user was told, in order.
std::vector<std::string> Messages() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

std::string MessageFichier(const std::string& fichier) {
  return "Impossible de créer le fichier \"" + fichier +
         "\".\nIl est vraisemblablement en lecture seule ou en cours d'utilisation par une autre application.";
}

TEST_F(SortiesTest, TheRtfExportWindowWritesTheReportOrAnswersWhyNot) {
  struct Cas {
    const char* nom;
    bool exporter;      // Export pressed, else the window is closed
    std::string choix;  // the save dialog's answer (empty: cancelled)
    bool resultat, ecrit;
    std::vector<std::string> messages;
  };
  const std::string rtf = dossier + "/bilan.rtf";
  const std::string absent = dossier + "/absent/bilan.rtf";
  const Cas cas[] = {
      {"exporté", true, rtf, true, true, {}},
      {"fenêtre fermée", false, rtf, true, false, {}},
      {"choix annulé", true, "", true, false, {}},
      {"fichier impossible", true, absent, false, false, {MessageFichier(absent)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove(rtf);
    wyq::misc::ClearStatements();
    dialogs::ResetScripts();
    std::vector<std::string> journal;
    Vrd::set_Callback([&](const std::string& ligne) { journal.push_back(ligne); });
    const bool exporter = c.exporter;
    dialogs::SetExportWindowScript([exporter](dialogs::ExportWindow& fenetre) {
      fenetre.Press(exporter ? dialogs::ExportWindow::Export : dialogs::ExportWindow::Close);
    });
    dialogs::SetSaveScript([&c](const dialogs::SaveRequest&) { return c.choix; });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_EQ(vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false), c.resultat);
    EXPECT_EQ(std::filesystem::exists(rtf), c.ecrit);
    EXPECT_FALSE(std::filesystem::exists(dossier + "/absent"));
    EXPECT_EQ(Messages(), c.messages);
    if (!c.ecrit) {
      EXPECT_TRUE(journal.empty());
      EXPECT_TRUE(dialogs::EndOfOutputsShown().empty());
      continue;
    }
    const std::string texte = ProgramOutput({"unrtf", "--text", rtf});
    for (const char* titre : {"Actif immobilier", "Répartition du patrimoine", "Synthèse"})
      EXPECT_TRUE(ContientRtf(texte, titre)) << titre << " in\n" << texte;
    EXPECT_EQ(journal, std::vector<std::string>{"RTF,Bilan patrimonial"});
    ASSERT_EQ(dialogs::EndOfOutputsShown().size(), 1u);
    EXPECT_EQ(dialogs::EndOfOutputsShown()[0].message,
              "Le document 'bilan.rtf' a été constitué avec succès dans le répertoire '" + dossier + "/'.");
  }
}

// The user presses Cancel while the pages are produced: no page after the
// one being made, nothing under the target name, and the run answers that it
// was started (the user, not a failure, stopped it).
TEST_F(SortiesTest, CancelWhileThePagesAreProducedStopsTheRunAndLeavesNoFile) {
  const std::string cible = dossier + "/sortie/bilan";
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;
    bool fenetre_export;  // through the RTF export window
    const char* fichier;
    std::vector<std::string> messages;
    std::vector<std::string> journal;
  };
  const Cas cas[] = {
      {"impression",
       Vrd::sortie_impression,
       false,
       "",
       {"Le document 'Impression' n'a pas été imprimé.\nImpression abandonnée."},
       {"print,Bilan patrimonial"}},  // pages went to the printer
      {"pdf", Vrd::sortie_pdf, false, ".pdf", {"Génération du document annulé."}, {}},
      {"rtf", Vrd::sortie_rtf, false, ".rtf", {"Génération du document annulé."}, {}},
      {"fenêtre d'export", Vrd::sortie_rtf, true, ".rtf", {"Génération du document annulé."}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OWL::spooler::RestoreMachine();
    wyq::misc::ClearStatements();
    dialogs::ResetScripts();
    std::filesystem::remove_all(dossier + "/sortie");
    std::filesystem::create_directories(dossier + "/sortie");
    std::vector<std::string> journal;
    Vrd::set_Callback([&](const std::string& ligne) { journal.push_back(ligne); });
    DialogueOk(cible + c.fichier);
    dialogs::SetExportWindowScript(
        [](dialogs::ExportWindow& fenetre) { fenetre.Press(dialogs::ExportWindow::Export); });
    // The abort dialogs show each page as it is made: Cancel at the second.
    std::vector<int32_t> pages;
    auto annuler = [&pages](dialogs::AbortDialog& abandon) {
      if (abandon.Page() == 0) return;  // before the first page
      if (pages.empty() || pages.back() != abandon.Page()) pages.push_back(abandon.Page());
      if (abandon.Page() == 2) abandon.Press(dialogs::AbortDialog::Cancel);
    };
    dialogs::SetPrintAbortScript(annuler);
    dialogs::SetPdfAbortScript(annuler);
    // The progress dialog: Cancel once the second document is being written.
    std::vector<std::string> documents;
    dialogs::SetProgressScript([&documents](dialogs::ProgressDialog& progression) {
      if (documents.empty() || documents.back() != progression.Text()) documents.push_back(progression.Text());
      if (progression.Text() == "Répartition du patrimoine") progression.Press(dialogs::ProgressDialog::Cancel);
    });

    Hote hote;  // its main window shows the print's abort dialog
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(c.fenetre_export
                    ? vrd.export_rtf(hote.handle(), *edition, c.sortie, "Bilan", "Dupont", false, false)
                    : vrd.lance_traitement(hote.handle(), *edition, c.sortie, "Bilan", "Dupont", false, false));
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(journal, c.journal);
    EXPECT_TRUE(suite::test::FolderEntries(dossier + "/sortie").empty());
    EXPECT_TRUE(dialogs::EndOfOutputsShown().empty());
    if (c.sortie == Vrd::sortie_rtf) {
      ASSERT_FALSE(documents.empty());
      EXPECT_EQ(documents.back(), "Répartition du patrimoine");
      EXPECT_EQ(std::count(documents.begin(), documents.end(), "Synthèse"), 0);
    } else {
      EXPECT_EQ(pages, (std::vector<int32_t>{1, 2}));
    }
    if (c.sortie == Vrd::sortie_impression) {
      ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
      EXPECT_EQ(OWL::spooler::Jobs()[0].pages.size(), 2u);
    }
  }
}

// While a print or a PDF is produced, its abort dialog shows the texts of
// the report screens' template filled in: the document's title, the page
// being produced and, for a print only, the printer with its port.
TEST_F(SortiesTest, TheAbortDialogsShowTheDocumentThePageAndThePrinter) {
  struct Vu {
    std::string titre, page, imprimante;
    bool imprimante_montree;
    bool operator==(const Vu& o) const {
      return titre == o.titre && page == o.page && imprimante == o.imprimante &&
             imprimante_montree == o.imprimante_montree;
    }
  };
  using A = dialogs::AbortDialog;
  // What the dialog shows at each page, once.
  auto regarde = [](std::vector<Vu>& vus) {
    return [&vus](A& abandon) {
      if (abandon.Page() == 0) return;
      const Vu vu{abandon.Text(A::TitleText), abandon.Text(A::PageText), abandon.Text(A::PrinterText),
                  abandon.IsVisible(A::PrinterText)};
      if (vus.empty() || !(vus.back() == vu)) vus.push_back(vu);
    };
  };
  std::vector<Vu> impression, pdf;
  dialogs::SetPrintAbortScript(regarde(impression));
  dialogs::SetPdfAbortScript(regarde(pdf));
  DialogueOk(dossier + "/bilan.pdf");
  Hote hote;  // its main window shows the print's abort dialog
  for (const Vrd::type_sortie sortie : {Vrd::sortie_impression, Vrd::sortie_pdf}) {
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(hote.handle(), *edition, sortie, "Bilan", "Dupont", false, false));
  }
  const std::string page1 = "Impression de la page 1 du document", page2 = "Impression de la page 2 du document";
  EXPECT_EQ(impression,
            (std::vector<Vu>{{"'Impression'", page1, "Imprimante (LPT1:)", true},
                             {"'Impression'", page2, "Imprimante (LPT1:)", true},
                             {"'Impression'", "Impression de la page 3 du document", "Imprimante (LPT1:)", true}}));
  ASSERT_GE(pdf.size(), 2u);
  EXPECT_EQ(pdf[0], (Vu{"'bilan.pdf'", page1, " ()", false}));
  EXPECT_EQ(pdf[1], (Vu{"'bilan.pdf'", page2, " ()", false}));
}

// The host's log records what reached the client: a print is logged once a
// page went to the printer, even when the job was then cancelled or failed,
// and never for a job that put no page out; so from the print and export
// dialog and from the preview's print command alike. The user is told why a
// print stopped, and the dialog's run answers false when the printer failed.
TEST_F(SortiesTest, APrintIsLoggedOnlyOnceAPageReachedThePrinter) {
  struct Cas {
    const char* nom;
    int32_t start_doc;   // 0: the job starts; else the printer's failure code
    int32_t fail_page;   // the page the printer refuses (0: none)
    int32_t annule;      // the page being made when the user cancels (0: before the first; -1: never)
    size_t pages;        // pages printed
    bool journal;        // "print," logged
    bool resultat;       // the dialog's run
    const char* raison;  // why the user is told it was not printed (null: nothing told)
  };
  const char* erreur = "Une erreur a été généré durant l'impression";
  const Cas cas[] = {
      {"imprimé", 0, 0, -1, 3, true, true, nullptr},
      {"travail refusé", -1, 0, -1, 0, false, false, erreur},
      {"première page refusée", 0, 1, -1, 0, false, false, erreur},
      {"deuxième page refusée", 0, 2, -1, 1, true, false, erreur},
      {"annulé avant la première page", 0, 0, 0, 0, false, true, "Impression abandonnée"},
      {"annulé à la deuxième page", 0, 0, 2, 2, true, true, "Impression abandonnée"},
  };
  for (const bool apercu : {false, true}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + (apercu ? ", aperçu" : ", dialogue"));
      OWL::spooler::RestoreMachine();
      OWL::PrinterSpec imprimante = OWL::spooler::DefaultPrinterSpec();
      imprimante.start_doc_result = c.start_doc;
      imprimante.fail_page = c.fail_page;
      OWL::spooler::Install(imprimante);
      wyq::misc::ClearStatements();
      dialogs::ResetScripts();
      std::vector<std::string> journal;
      Vrd::set_Callback([&](const std::string& ligne) { journal.push_back(ligne); });
      dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
      dialogs::SetPreviewScript([](dialogs::Preview& p) {
        p.Command(dialogs::Preview::Print);
        p.Command(dialogs::Preview::Close);
      });
      const int32_t annule = c.annule;
      dialogs::SetPrintAbortScript([annule](dialogs::AbortDialog& abandon) {
        if (abandon.Page() == annule) abandon.Press(dialogs::AbortDialog::Cancel);
      });

      Hote hote;  // its main window shows the print's abort dialog
      auto edition = Profil();
      Vrd vrd;
      const bool resultat =
          vrd.lance_traitement(hote.handle(), *edition, apercu ? Vrd::sortie_apercu : Vrd::sortie_impression, "Bilan",
                               "Dupont", false, false);
      EXPECT_EQ(resultat, apercu || c.resultat);
      EXPECT_EQ(OWL::spooler::Jobs().empty() ? 0u : OWL::spooler::Jobs()[0].pages.size(), c.pages);
      EXPECT_EQ(journal, c.journal ? std::vector<std::string>{"print,Bilan patrimonial"} : std::vector<std::string>{});
      EXPECT_EQ(Messages(), c.raison ? std::vector<std::string>{"Le document 'Impression' n'a pas été imprimé.\n" +
                                                                std::string(c.raison) + "."}
                                     : std::vector<std::string>{});
    }
  }
}

// The name an output goes by (asked about, logged) is its report's; a manual
// report has none and goes by the title of the window it was run over.
TEST_F(SortiesTest, AnOutputWithoutAReportNameGoesByItsWindowsTitle) {
  struct Cas {
    const char* nom;
    bool manuel;
    int fenetre;  // 0 none, 1 the host's window given, 2 the host's window active but not given
    const char* sortie;
  };
  const Cas cas[] = {
      {"manuel, fenêtre donnée", true, 1, "Succession Dupont"},
      {"manuel, fenêtre active", true, 2, "Succession Dupont"},
      {"manuel, sans fenêtre", true, 0, ""},
      {"profil", false, 1, "Bilan patrimonial"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> demandes, journal;
    Vrd::set_Workflow([&](HWND, std::string& nom, TWyqMailer&, std::string&) {
      demandes.push_back(nom);
      return VALIDATION_OK;
    });
    Vrd::set_Callback([&](const std::string& ligne) { journal.push_back(ligne); });
    DialogueOk("");
    Hote hote;
    if (c.fenetre == 2) OWL::SetActiveWindow(hote.handle());
    std::unique_ptr<ElementEdition> edition;
    if (c.manuel) {
      edition = Manuel();
    } else {
      edition = Profil();
    }
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(c.fenetre == 1 ? hote.handle() : nullptr, *edition, Vrd::sortie_impression,
                                     "Projection", "Dupont", false, false));
    OWL::SetActiveWindow(nullptr);
    EXPECT_EQ(demandes, std::vector<std::string>{c.sortie});
    EXPECT_EQ(journal, std::vector<std::string>{std::string("print,") + c.sortie});
    VrdCallbacks::ValidationMail.clear();
  }
}

// The silent RTF run exports the report the host chose in its list, whatever
// report the profile had selected last.
TEST_F(SortiesTest, TheDirectRtfExportWritesTheReportAtTheListsIndex) {
  const std::string profil3 = dossier + "/trois.txt";
  ASSERT_TRUE(EcrireProfil(*reg, profil3,
                           {{"Bilan", {Doc("Actif immobilier", kModule, 1)}},
                            {"Retraite", {Doc("Pension de réversion", kModule, 1)}},
                            {"Succession", {Doc("Droits de mutation", kModule, 1)}}},
                           2));
  GlobalConfig::GetInstance().dossier_rtf.set(dossier);
  const char* titres[] = {"Actif immobilier", "Pension de réversion", "Droits de mutation"};
  for (int32_t index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    const std::string rtf = dossier + "/Dupont.DOC";
    std::filesystem::remove(rtf);
    ListeRapportRef liste;
    ASSERT_TRUE(liste.load(profil3));
    liste.select_rapport(index);
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, liste, Vrd::sortie_rtf, "Rapport", "Dupont", false, true));
    const std::string texte = ProgramOutput({"unrtf", "--text", rtf});
    for (int32_t autre : {0, 1, 2})
      EXPECT_EQ(ContientRtf(texte, titres[autre]), autre == index) << titres[autre] << " in\n" << texte;
  }
}

// A print or PDF the host asks to be mailed leaves the dialog as a PDF
// attached under the output's name.
TEST_F(SortiesTest, APdfMailedFromTheDialogIsAttachedUnderTheOutputsName) {
  for (Vrd::type_sortie sortie : {Vrd::sortie_impression, Vrd::sortie_pdf}) {
    SCOPED_TRACE(sortie);
    MailSandbox sandbox("vrd_e2e_mail", "mail.txt", true);
    ASSERT_TRUE(sandbox.Ready());
    EnvoiParMail("envoi");
    DialogueOk("");
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, sortie, "Bilan", "Dupont", false, false));
    const std::string pdf = sandbox.Outbox() + "/Bilan patrimonial.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ReadWholeFile(sandbox.Output());
    EXPECT_EQ(ReadWholeFile(pdf).rfind("%PDF", 0), 0u);
    EXPECT_NE(ReadWholeFile(sandbox.Output()).find("|Bilan patrimonial.pdf\n"), std::string::npos)
        << ReadWholeFile(sandbox.Output());
    EXPECT_TRUE(OWL::spooler::Jobs().empty());
    VrdCallbacks::ValidationMail.clear();
  }
}

}  // namespace
}  // namespace vrd::test
