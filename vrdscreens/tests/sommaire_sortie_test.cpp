// The table of contents in the files a host makes through the stand-alone
// entry points: a report read from the data registry whose first element is
// its table of contents; the contents page lists each document's title with
// the printed number of the page the document starts on, in the RTF (read
// back with unrtf) and the PDF (read back with pdftotext, whose pages carry
// their printed numbers in the footer), and the numbers follow the
// configured first page number, in the preview as well.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/printer.h"
#include "suite/files.h"
#include "report_registry.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrdscreens::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using namespace vrdengine::profil;

// The chart-page module builds one page holding the document's title; with
// its title on a page of its own a document has two pages.
constexpr const char* kModule = "vrdgraphs.dll";

struct Document {
  const char* titre;
  bool titre_isole;
  int32_t pages;
};
// Sommaire (1 page), then Patrimoine: Actif immobilier, Passif, then Projection.
const Document kDocuments[] = {{"Actif immobilier", true, 2}, {"Passif", false, 1}, {"Projection", true, 2}};

using suite::test::ProgramOutput;

std::vector<std::string> Coupe(const std::string& texte, const std::string& separateur) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = texte.find(separateur, start)) != std::string::npos; start = end + separateur.size())
    parts.push_back(texte.substr(start, end - start));
  parts.push_back(texte.substr(start));
  return parts;
}

// The number the contents page gives `titre` ("titre ..... n"), -1 when none.
int32_t NumeroListe(const std::string& sommaire, const std::string& titre) {
  std::smatch m;
  if (!std::regex_search(sommaire, m, std::regex(titre + " \\.{3,} (\\d+)"))) return -1;
  return std::stoi(m[1]);
}

// The index of the first page after the contents page holding `titre`, -1 when none.
int32_t PageDebut(const std::vector<std::string>& pages, const std::string& titre) {
  for (size_t i = 1; i < pages.size(); ++i)
    if (pages[i].find(titre) != std::string::npos) return static_cast<int32_t>(i);
  return -1;
}

class SommaireSortie : public ::testing::Test {
 protected:
  void SetUp() override {
    vrd::GlobalConfig::GetInstance().reset();
    OWL::spooler::RestoreMachine();
    char pattern[] = "/tmp/vrdsommairesortieXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dossier = pattern;
    EcrireRapport();
    param = EditionInitialiserAutonome(nullptr, false);
  }
  void TearDown() override {
    EditionLibererAutonome(param);
    dialogs::ResetScripts();
    OWL::spooler::RestoreMachine();
    vrd::GlobalConfig::GetInstance().reset();
    std::filesystem::remove_all(dossier);
  }

  // One report type: "Sommaire" (the table of contents), the chapter
  // "Patrimoine" with two documents, then a document of the top level.
  void EcrireRapport() {
    // The host has no chart to show: the chart page holds its title only.
    const int32_t edition = registre.Creer(DN_SETUP_HANDLE, kEdition);
    registre.reg->SetDataPointer(edition, "FigurePtr", nullptr);
    const int32_t dossier_h = registre.Creer(edition, "Dossier");
    registre.reg->SetDataInteger(dossier_h, kSelectionRapport, 0);
    const int32_t rapport = registre.Creer(dossier_h, std::string(kRapports) + "/R1");
    registre.reg->SetDataString(rapport, kNom, "Bilan patrimonial");
    const int32_t elements = registre.Creer(rapport, kElements);
    const int32_t sommaire = registre.Creer(elements, "E1");
    registre.reg->SetDataString(sommaire, kTitre, "Sommaire");
    registre.reg->SetDataBoolean(sommaire, kSommaire, true);
    const int32_t chapitre = registre.Creer(elements, "E2");
    registre.reg->SetDataString(chapitre, kTitre, "Patrimoine");
    const int32_t dans_chapitre = registre.Creer(chapitre, kElements);
    const int32_t dernier = registre.Creer(elements, "E3");
    for (size_t i = 0; i < std::size(kDocuments); ++i) {
      const Document& d = kDocuments[i];
      const int32_t h = i + 1 < std::size(kDocuments) ? registre.Creer(dans_chapitre, "D" + std::to_string(i)) : dernier;
      registre.reg->SetDataString(h, kTitre, d.titre);
      registre.reg->SetDataString(h, "Identifiant/NomDll", kModule);
      registre.reg->SetDataInteger(h, "Identifiant/Numero", 1);
      registre.reg->SetDataString(h, kModeleTitre, d.titre_isole ? kTitreIsole : kTitreIntegre);
      if (h != dernier) registre.reg->CloseDomain(h);
    }
    for (int32_t h : {dernier, dans_chapitre, chapitre, sommaire, elements, rapport, dossier_h, edition})
      registre.reg->CloseDomain(h);
  }

  // The printed number each document should start on, the contents page
  // being the first page.
  static std::vector<int32_t> NumerosAttendus(int32_t premier) {
    std::vector<int32_t> numeros;
    int32_t numero = premier + 1;
    for (const Document& d : kDocuments) {
      numeros.push_back(numero);
      numero += d.pages;
    }
    return numeros;
  }

  // Checks the pages of one output: the contents page first, each document
  // listed with its printed number, starting on the page of that number.
  static void VerifiePages(const std::vector<std::string>& pages, int32_t premier) {
    ASSERT_EQ(pages.size(), 6u) << pages[0];
    EXPECT_NE(pages[0].find("Sommaire"), std::string::npos) << pages[0];
    const std::vector<int32_t> attendus = NumerosAttendus(premier);
    for (size_t i = 0; i < std::size(kDocuments); ++i) {
      const std::string titre = kDocuments[i].titre;
      const int32_t numero = NumeroListe(pages[0], titre);
      EXPECT_EQ(numero, attendus[i]) << titre << " in\n" << pages[0];
      EXPECT_EQ(PageDebut(pages, titre), numero - premier) << titre;
    }
    // The list follows the order of the report.
    EXPECT_LT(pages[0].find("Actif immobilier"), pages[0].find("Passif"));
    EXPECT_LT(pages[0].find("Passif"), pages[0].find("Projection"));
  }

  std::string Fichier(const std::string& extension) const {
    for (const auto& entry : std::filesystem::directory_iterator(dossier))
      if (entry.path().extension() == extension) return entry.path().string();
    return {};
  }

  ReportRegistry registre;
  std::string dossier;
  void* param = nullptr;
};

TEST_F(SommaireSortie, RtfContentsPageGivesEachDocumentThePageItStartsOn) {
  for (const int32_t premier : {1, 5}) {
    SCOPED_TRACE(premier);
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    auto& config = vrd::GlobalConfig::GetInstance();
    config.dossier_rtf.set(dossier + "/");
    config.extension_rtf.set("rtf");
    config.premier_numero_page.set(premier);

    EditionExporterRtfDirectAutonome(nullptr, param, "Dupont", false, true, 0);

    const std::string rtf = Fichier(".rtf");
    ASSERT_FALSE(rtf.empty());
    // unrtf marks each page break of the file with a rule.
    VerifiePages(Coupe(ProgramOutput({"unrtf", "--html", rtf}), "<hr>"), premier);
  }
}

TEST_F(SommaireSortie, PreferencesSavedKeepTheTableOfContents) {
  dialogs::SetPreferencesScript([](dialogs::PreferencesDialog& d) {
    d.Press(dialogs::PreferencesDialog::UncheckAll);  // the report changes: it is written again
    d.Press(dialogs::PreferencesDialog::Ok);
  });
  EditionOuvreSelectionTypeRapport(nullptr, param);
  bool sommaire = false;
  EXPECT_EQ(registre.reg->GetDataBoolean(DN_SETUP_HANDLE, "Edition/Dossier/Rapports/R1/Elements/E1/Sommaire",
                                         &sommaire),
            YWN_OK);
  EXPECT_TRUE(sommaire);
  auto& config = vrd::GlobalConfig::GetInstance();
  config.dossier_rtf.set(dossier + "/");
  config.extension_rtf.set("rtf");
  EditionExporterRtfDirectAutonome(nullptr, param, "Dupont", false, true, 0);
  ASSERT_FALSE(Fichier(".rtf").empty());
  VerifiePages(Coupe(ProgramOutput({"unrtf", "--html", Fichier(".rtf")}), "<hr>"), 1);
}

TEST_F(SommaireSortie, PdfContentsPageAgreesWithThePrintedPageNumbers) {
  for (const int32_t premier : {1, 3}) {
    SCOPED_TRACE(premier);
    vrd::GlobalConfig::GetInstance().premier_numero_page.set(premier);
    const std::string pdf = dossier + "/bilan" + std::to_string(premier) + ".pdf";
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([pdf](const dialogs::SaveRequest&) { return pdf; });

    EditionLancerEditionDlgAutonome(nullptr, param, "Bilan", "Dupont", 8);

    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::vector<std::string> pages = Coupe(ProgramOutput({"pdftotext", "-layout", pdf, "-"}), "\f");
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
    VerifiePages(pages, premier);
    // Each page's footer carries the number the contents page gives.
    for (size_t i = 0; i < pages.size(); ++i)
      EXPECT_NE(pages[i].find("Page " + std::to_string(premier + static_cast<int32_t>(i)) + " / "), std::string::npos)
          << i << ":\n" << pages[i];
  }
}

TEST_F(SommaireSortie, PreviewShowsContentsPageNumberedFromTheFirstPage) {
  vrd::GlobalConfig::GetInstance().premier_numero_page.set(7);
  std::string textes;
  dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
    preview.List().Select(0);  // the table of contents
    for (const auto& texte : preview.PaintPage().texts) textes += texte.text + "\n";
    preview.Command(dialogs::Preview::Close);
  });
  EditionLancerApercuAutonomeZoome(nullptr, param, "Bilan", "Dupont", true, false, false);
  ASSERT_NE(textes.find("Sommaire"), std::string::npos) << textes;
  const std::vector<int32_t> attendus = NumerosAttendus(7);
  for (size_t i = 0; i < std::size(kDocuments); ++i)
    EXPECT_EQ(NumeroListe(textes, kDocuments[i].titre), attendus[i]) << textes;
}

// While an output of the preview runs, its table of contents stays the one
// numbered when it began, whatever the user does meanwhile with the
// contents selected: a document unticked after the view was zoomed in and
// out again, the tree collapsed. The PDF, the RTF and the print each hold
// every document on the page their contents page gives, and the list keeps
// its ticks.
TEST_F(SommaireSortie, ContentsStayAsTheOutputBeganWhateverTheUserDoes) {
  auto lineOf = [](dialogs::DocumentList& list, const std::string& text) {
    const std::vector<std::string> lines = list.Lines();
    const auto at = std::find(lines.begin(), lines.end(), text);
    return at == lines.end() ? -1 : static_cast<int32_t>(at - lines.begin());
  };
  struct Geste {
    const char* nom;
    std::function<void(dialogs::Preview&)> faire;
  };
  const Geste gestes[] = {
      {"zoom in and out, Passif unticked",
       [&](dialogs::Preview& p) {
         p.Command(dialogs::Preview::Zoom);
         p.Command(dialogs::Preview::Zoom);
         p.List().ToggleCheck(lineOf(p.List(), "Passif"));
       }},
      {"collapse all", [](dialogs::Preview& p) { p.Command(dialogs::Preview::CollapseAll); }},
  };
  auto& config = vrd::GlobalConfig::GetInstance();
  config.dossier_rtf.set(dossier + "/");
  config.dossier_pdf.set(dossier + "/");
  config.extension_rtf.set("rtf");
  for (const Geste& geste : gestes) {
    for (const int32_t commande : {dialogs::Preview::Print, dialogs::Preview::ExportPdf, dialogs::Preview::ExportRtf}) {
      SCOPED_TRACE(std::string(geste.nom) + ", command " + std::to_string(commande));
      std::filesystem::remove_all(dossier);
      std::filesystem::create_directories(dossier);
      const std::string fichier = dossier + (commande == dialogs::Preview::ExportRtf ? "/bilan.rtf" : "/bilan.pdf");
      dialogs::SetSaveScript([fichier](const dialogs::SaveRequest&) { return fichier; });
      dialogs::Preview* ouvert = nullptr;
      bool fait = false;
      auto tour = [&] {
        if (fait || !ouvert) return;
        fait = true;
        geste.faire(*ouvert);
      };
      dialogs::SetPdfAbortScript([&](dialogs::AbortDialog&) { tour(); });
      dialogs::SetProgressScript([&](dialogs::ProgressDialog&) { tour(); });
      dialogs::SetPrintAbortScript([&](dialogs::AbortDialog& a) {
        if (a.Page() > 0) tour();
      });
      std::vector<int32_t> coches_avant, coches_apres;
      auto coches = [](dialogs::DocumentList& list) {
        std::vector<int32_t> etats;
        for (int32_t i = 0; i < list.Count(); ++i) etats.push_back(list.CheckState(i));
        return etats;
      };
      dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
        preview.Command(dialogs::Preview::SelectAll);
        preview.List().Select(0);  // the table of contents
        coches_avant = coches(preview.List());
        ouvert = &preview;
        preview.Command(commande);
        ouvert = nullptr;
        coches_apres = coches(preview.List());
        preview.Command(dialogs::Preview::Close);
      });
      {
        // The print's abort dialog goes over the application's main window.
        OWL::TApplication* app = OWL::GetApplicationObject() ? OWL::GetApplicationObject() : OWL::DefaultApplication();
        OWL::TFrameWindow principale(nullptr, "Hote", app);
        principale.Create();
        app->SetMainWindow(&principale);
        EditionLancerApercuAutonomeZoome(nullptr, param, "Bilan", "Dupont", true, false, false);
        app->SetMainWindow(nullptr);
        principale.Destroy();
      }
      EXPECT_TRUE(fait);
      EXPECT_EQ(coches_apres, coches_avant);
      std::vector<std::string> pages;
      if (commande == dialogs::Preview::Print) {
        ASSERT_FALSE(OWL::spooler::Jobs().empty());
        for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages) {
          std::string texte;
          for (const std::string& t : page.texts) texte += t + "\n";
          pages.push_back(texte);
        }
      } else if (commande == dialogs::Preview::ExportRtf) {
        ASSERT_TRUE(std::filesystem::exists(fichier));
        pages = Coupe(ProgramOutput({"unrtf", "--html", fichier}), "<hr>");
      } else {
        ASSERT_TRUE(std::filesystem::exists(fichier));
        pages = Coupe(ProgramOutput({"pdftotext", "-layout", fichier, "-"}), "\f");
        if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
      }
      VerifiePages(pages, 1);
      if (HasFatalFailure()) return;
    }
  }
}

// Once the selection is the user's own, a tick shows everything, and
// selecting the table of contents lists the report again: a document
// unticked and hidden before comes back with its page; a double click on it
// closes it.
TEST_F(SommaireSortie, ADocumentListedAgainWithTheContentsClosesOnADoubleClick) {
  auto lineOf = [](dialogs::DocumentList& list, const std::string& text) {
    const std::vector<std::string> lines = list.Lines();
    const auto at = std::find(lines.begin(), lines.end(), text);
    return at == lines.end() ? -1 : static_cast<int32_t>(at - lines.begin());
  };
  bool ran = false;
  dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
    ran = true;
    dialogs::DocumentList& list = preview.List();
    list.ToggleCheck(lineOf(list, "Passif"));
    preview.Command(dialogs::Preview::ShowSelection);
    ASSERT_EQ(lineOf(list, "Passif"), -1);
    list.ToggleCheck(lineOf(list, "Projection"));
    list.Select(lineOf(list, "Sommaire"));
    const int32_t passif = lineOf(list, "Passif");
    ASSERT_GE(passif, 0);
    ASSERT_EQ(list.Depth(passif + 1), list.Depth(passif) + 1) << "Passif is listed with its page";
    const size_t before = list.Lines().size();
    list.DoubleClick(passif);
    EXPECT_EQ(list.Lines().size(), before - 1);
    EXPECT_EQ(list.Depth(passif + 1), list.Depth(passif) - 1) << "the next line is Projection's";
    preview.Command(dialogs::Preview::Close);
  });
  EditionLancerApercuAutonomeZoome(nullptr, param, "Bilan", "Dupont", true, false, false);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vrdscreens::test
