// The page set-up (and the printer set-up) as a user meets it, through the
// facade and the public scripts only: the window opened from the preview
// (command 5010), from the print and export dialog and by the facade; its
// answer seen in the next outputs of the same session (the PDF read back with
// pdftotext and pdfinfo, the printer's pages, the RTF) and in the next
// session, a fresh program reading the user's settings file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "page_setup_fields.h"
#include "profil_fixture.h"
#include "reglages_test.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/cp1252.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using suite::test::ProgramOutput;

// Hundredths of a millimetre in points.
double Points(int32_t centiemes) { return centiemes * 72.0 / 2540.0; }

// The first word of a page of a PDF and where it starts, in points.
struct Mot {
  std::string texte;
  double x = -1, y = -1;
};
Mot PremierMot(const std::string& pdf, int32_t page) {
  const std::string numero = std::to_string(page);
  const std::string mots = ProgramOutput({"pdftotext", "-bbox", "-f", numero, "-l", numero, pdf, "-"});
  Mot mot;
  const size_t debut = mots.find("<word xMin=\"");
  if (debut == std::string::npos ||
      std::sscanf(mots.c_str() + debut, "<word xMin=\"%lf\" yMin=\"%lf\"", &mot.x, &mot.y) != 2)
    return mot;
  const size_t texte = mots.find('>', debut) + 1;
  mot.texte = wyq::cp1252::FromUtf8(mots.substr(texte, mots.find("</word>", texte) - texte));
  return mot;
}

// The size of a page of a PDF in points, as pdfinfo gives it ("595 x 842").
std::string Taille(const std::string& pdf, int32_t page) {
  const std::string numero = std::to_string(page);
  std::string info;  // every run of spaces made one
  for (const char c : ProgramOutput({"pdfinfo", "-f", numero, "-l", numero, pdf}))
    if (c != ' ' || info.empty() || info.back() != ' ') info += c;
  const std::string cle = "Page " + numero + " size: ";
  const size_t debut = info.find(cle);
  if (debut == std::string::npos) return info;
  const std::string reste = info.substr(debut + cle.size());
  return reste.substr(0, reste.find(" pts"));
}

// The first thing printed on a page (the highest, then the leftmost) and
// where it lies from the paper's top left corner, in hundredths of a millimetre.
struct Imprime {
  std::string texte;
  int32_t left = -1, top = -1;
};
Imprime PremierTrace(const OWL::PrintedPage& page) {
  Imprime premier;
  const OWL::PrintedDraw* haut = nullptr;
  for (const OWL::PrintedDraw& draw : page.draws)
    if (!haut || draw.place.top < haut->place.top ||
        (draw.place.top == haut->place.top && draw.place.left < haut->place.left))
      haut = &draw;
  if (!haut) return premier;
  premier.texte = haut->text;
  premier.left = OWL::MulDiv(page.offset.x + haut->place.left, 2540, page.dpi_x);
  premier.top = OWL::MulDiv(page.offset.y + haut->place.top, 2540, page.dpi_y);
  return premier;
}

// The fields of a page set-up as the probe writes them.
std::map<std::string, std::string> Champs(const dialogs::PageSetup& s) {
  const std::vector<std::pair<std::string, std::string>> champs = ChampsMiseEnPage(s);
  std::map<std::string, std::string> out(champs.begin(), champs.end());
  out["fichier_garde"] = "1";
  return out;
}

// The page set-up of a fresh configuration.
dialogs::PageSetup Defaut() {
  dialogs::PageSetup s;
  s.margin_left = s.margin_top = s.margin_right = s.margin_bottom = 1500;
  s.margin_footer = 1000;
  return s;
}

// The ways to a set-up window: the facade, the preview's command and the
// print and export dialog's button; the window answered OK or Cancel.
enum class Chemin { facade, apercu, dialogue };
struct Ouverture {
  const char* nom;
  Chemin chemin;
  bool ok;
};

class MiseEnPageTest : public ReglagesTest {
 protected:
  void SetUp() override {
    ReglagesTest::SetUp();
    NouvelleConfiguration();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan",
                               {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2, true, "TITRE_ISOLE"),
                                Doc("Synthèse", kModule, 4)}}}));
  }
  void TearDown() override {
    NouvelleConfiguration();
    ReglagesTest::TearDown();
  }
  // A user who never set anything: no settings file, defaults, no saved
  // text, the machine's printer, no script.
  void NouvelleConfiguration() const {
    SansReglages();
    OWL::spooler::RestoreMachine();
  }

  // The profile's report as PDF, the print and export dialog worked by
  // `dialogue` (OK when none); the file's path, empty when the run failed.
  std::string Pdf(Vrd& vrd, const std::string& nom, std::function<void(dialogs::PrintDialog&)> dialogue = nullptr) {
    const std::string pdf = dossier + "/" + nom + ".pdf";
    if (!dialogue) dialogue = [](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); };
    dialogs::SetPrintDialogScript(dialogue);
    dialogs::SetSaveScript([pdf](const dialogs::SaveRequest&) { return pdf; });
    auto edition = Profil();
    const bool ok = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false);
    dialogs::SetPrintDialogScript(nullptr);
    return ok && std::filesystem::exists(pdf) ? pdf : std::string();
  }
  // The first page the printer recorded for the profile's report.
  OWL::PrintedPage PremierePageImprimee(Vrd& vrd) {
    OWL::spooler::RestoreMachine();
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    auto edition = Profil();
    const bool ok = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
    dialogs::SetPrintDialogScript(nullptr);
    if (!ok || OWL::spooler::Jobs().size() != 1 || OWL::spooler::Jobs()[0].pages.empty()) return {};
    return OWL::spooler::Jobs()[0].pages[0];
  }
  // The profile's report as RTF: the file's text, empty when the run failed.
  std::string Rtf(Vrd& vrd, const std::string& nom) {
    const std::string rtf = dossier + "/" + nom + ".rtf";
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([rtf](const dialogs::SaveRequest&) { return rtf; });
    auto edition = Profil();
    const bool ok = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false);
    dialogs::SetPrintDialogScript(nullptr);
    return ok ? ReadWholeFile(rtf) : std::string();
  }
};

TEST_F(MiseEnPageTest, EachWayToThePageSetUpLaysTheNextOutputsOfTheSessionOut) {
  const Ouverture cas[] = {{"facade", Chemin::facade, true},
                           {"apercu", Chemin::apercu, true},
                           {"dialogue", Chemin::dialogue, true},
                           {"facade annulee", Chemin::facade, false},
                           {"apercu annule", Chemin::apercu, false}};
  for (const Ouverture& c : cas) {
    SCOPED_TRACE(c.nom);
    NouvelleConfiguration();
    Vrd vrd;
    const Mot avant = PremierMot(Pdf(vrd, "avant"), 1);
    ASSERT_EQ(avant.texte, "Actif");
    // The user moves the page 1 cm right and 1.5 cm down and turns the header on.
    int32_t ouvertures = 0;
    dialogs::SetPageSetupScript([&](dialogs::PageSetup& s) {
      ++ouvertures;
      s.margin_left += 1000;
      s.margin_top += 1500;
      s.header_on = true;
      s.header = "Cabinet Martin";
      return c.ok;
    });
    std::string pdf;
    std::vector<std::string> apercu;  // the texts the preview's page shows after the page set-up
    if (c.chemin == Chemin::facade) {
      auto edition = Profil();
      EXPECT_TRUE(vrd.mise_en_page(nullptr, *edition));
    } else if (c.chemin == Chemin::apercu) {
      dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
        preview.Command(dialogs::Preview::PageSetup);
        for (const auto& texte : preview.PaintPage().texts) apercu.push_back(texte.text);
        preview.Command(dialogs::Preview::Close);
      });
      auto edition = Profil();
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
      EXPECT_EQ(std::count(apercu.begin(), apercu.end(), "Cabinet Martin"), c.ok ? 1 : 0);
      EXPECT_EQ(std::count(apercu.begin(), apercu.end(), "Actif immobilier"), 1);
    } else {
      // The page set-up button of the print and export dialog, then OK: this very PDF.
      pdf = Pdf(vrd, "apres", [](dialogs::PrintDialog& d) {
        d.Press(dialogs::PrintDialog::PageSetup);
        d.Press(dialogs::PrintDialog::Ok);
      });
    }
    EXPECT_EQ(ouvertures, 1);
    if (pdf.empty()) pdf = Pdf(vrd, "apres");
    ASSERT_FALSE(pdf.empty());

    // The PDF: the first line moves by the margin change and is the header.
    const Mot apres = PremierMot(pdf, 1);
    EXPECT_EQ(apres.texte, c.ok ? "Cabinet" : "Actif");
    EXPECT_NEAR(apres.x - avant.x, c.ok ? Points(1000) : 0, 1.0);
    EXPECT_NEAR(apres.y - avant.y, c.ok ? Points(1500) : 0, 1.0);
    EXPECT_NEAR(apres.x, Points(c.ok ? 2500 : 1500), 2.0);

    // The printer's first page: the same place on the paper, the same first line.
    const Imprime imprime = PremierTrace(PremierePageImprimee(vrd));
    EXPECT_EQ(imprime.texte, c.ok ? "Cabinet Martin" : "Actif immobilier");
    EXPECT_NEAR(imprime.left, c.ok ? 2500 : 1500, 9);
    EXPECT_NEAR(imprime.top, c.ok ? 3000 : 1500, 9);

    // The RTF: the page's margins (2.5 cm is 1417 twips) and the header of
    // every page (which unrtf does not show), the text unchanged.
    const std::string rtf = Rtf(vrd, "apres");
    ASSERT_FALSE(rtf.empty());
    const char* marges =
        c.ok ? "\\margl1417\\margr850\\margt1701\\margb850" : "\\margl850\\margr850\\margt850\\margb850";
    EXPECT_NE(rtf.find(marges), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("{\\header\\pard\\plain\\f0\\fs22 Cabinet Martin\\par}") != std::string::npos, c.ok) << rtf;
    const std::string texte = ProgramOutput({"unrtf", "--text", dossier + "/apres.rtf"});
    EXPECT_NE(texte.find("Actif immobilier"), std::string::npos) << texte;
  }
}

// The printer set-up, from the facade, the preview (command 5006) and the
// print and export dialog's button: the next prints of the session go to the
// printer chosen, laid out on its paper (10 x 15 cm, wider unprintable
// edges), and the preview shows pages of its printable area's shape;
// Cancel keeps the machine's printer.
TEST_F(MiseEnPageTest, PrinterSetUpSendsTheNextPrintsToThePrinterChosen) {
  const Ouverture cas[] = {{"facade", Chemin::facade, true},
                           {"apercu", Chemin::apercu, true},
                           {"dialogue", Chemin::dialogue, true},
                           {"dialogue annule", Chemin::dialogue, false}};
  for (const Ouverture& c : cas) {
    SCOPED_TRACE(c.nom);
    NouvelleConfiguration();
    OWL::PrinterSpec photo = OWL::spooler::DefaultPrinterSpec();
    photo.device = "Photo";
    photo.output = "USB1:";
    photo.physical_width = 1181;
    photo.physical_height = 1772;
    photo.offset_x = photo.offset_y = 100;
    photo.printable_width = 981;
    photo.printable_height = 1572;
    OWL::spooler::Install(photo);
    int32_t ouvertures = 0;
    dialogs::SetPrinterSetupScript([&](dialogs::PrinterSetup& s) {
      ++ouvertures;
      s.device = "Photo";
      s.driver = "winspool";
      s.output = "USB1:";
      return c.ok;
    });
    Vrd vrd;
    auto edition = Profil();
    if (c.chemin == Chemin::facade) {
      EXPECT_TRUE(vrd.config_imprimante(nullptr));
    } else if (c.chemin == Chemin::apercu) {
      // The page shown takes the shape of the new printable area.
      double forme = 0;
      dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
        preview.Command(dialogs::Preview::PrinterSetup);
        const dialogs::DrawnPage page = preview.PaintPage();
        forme = static_cast<double>(page.window_height) / page.window_width;
        preview.Command(dialogs::Preview::Close);
      });
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
      EXPECT_NEAR(forme, 1572.0 / 981.0, 0.01);
    }
    // The dialog's button, then OK: this very print.
    std::string etiquette;
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      if (c.chemin == Chemin::dialogue) d.Press(dialogs::PrintDialog::PrinterSetup);
      etiquette = d.PrinterLabel();
      d.Press(dialogs::PrintDialog::Ok);
    });
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(etiquette, c.ok ? "Photo sur (USB1:)" : "Imprimante sur (LPT1:)");
    ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    EXPECT_EQ(OWL::spooler::Jobs()[0].device, c.ok ? "Photo" : "Imprimante");
    ASSERT_FALSE(OWL::spooler::Jobs()[0].pages.empty());
    const OWL::PrintedPage& page = OWL::spooler::Jobs()[0].pages[0];
    EXPECT_EQ(page.paper.cx, c.ok ? 1181 : 2480);
    // The configured margins (1.5 cm) on that paper.
    const Imprime imprime = PremierTrace(page);
    EXPECT_EQ(imprime.texte, "Actif immobilier");
    EXPECT_NEAR(imprime.left, 1500, 9);
    EXPECT_NEAR(imprime.top, 1500, 9);
  }
}

TEST_F(MiseEnPageTest, OpensOnTheConfigurationAndNextSessionFindsWhatOkKept) {
  dialogs::PageSetup choisi;
  choisi.margin_left = 2000;
  choisi.margin_top = 2250;
  choisi.margin_right = 1800;
  choisi.margin_bottom = 3000;
  choisi.margin_footer = 1200;
  choisi.orientation = 1;
  choisi.header_on = true;
  choisi.header = "Cabinet Martin & Fils\\Conseil\nPatrimoine agréé";
  choisi.footer_mode = 2;
  choisi.footer_file = "EditionsXML/pied.xml";
  choisi.footer = "Document confidentiel";
  choisi.numbering = false;
  choisi.first_page = 3;

  // What each opening of the window shows; the script then types `choix`
  // and answers `ok`.
  std::vector<std::map<std::string, std::string>> vus;
  auto ouvre = [&](const std::optional<dialogs::PageSetup>& choix, bool ok) {
    dialogs::SetPageSetupScript([&](dialogs::PageSetup& s) {
      vus.push_back(Champs(s));
      if (choix) s = *choix;
      return ok;
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.mise_en_page(nullptr, *edition));
  };
  ouvre(choisi, true);
  ouvre(Defaut(), false);  // everything typed back, then Cancel
  ouvre(std::nullopt, false);
  ASSERT_EQ(vus.size(), 3u);
  EXPECT_EQ(vus[0], Champs(Defaut()));
  EXPECT_EQ(vus[1], Champs(choisi));
  EXPECT_EQ(vus[2], Champs(choisi));

  // The next session: a fresh program reads the user's settings file.
  ASSERT_TRUE(std::filesystem::is_regular_file(fichier));
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.champs, Champs(choisi));
  EXPECT_TRUE(sonde.warnings.empty());
}

// The facade's other switches and the configuration's other settings are
// the user's too: the next session finds what the last one saved.
TEST_F(MiseEnPageTest, TheNextSessionFindsEverySettingTheLastOneSaved) {
  const std::map<std::string, std::string> defauts = {
      {"option", "0"}, {"impression", "1"}, {"texte_c", ""}, {"table_alias", ""}, {"pages_intercalaires", "0"},
      {"rapports_a_cacher", ""}};
  EXPECT_EQ(Relance(fichier).reglages, defauts);

  EXPECT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  EXPECT_TRUE(Vrd::set_etat(Vrd::etat_impression, false));
  EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_c, "Cabinet Martin\\Conseil\nagréé"));
  EXPECT_TRUE(Vrd::set_data(Vrd::data_table_alias, "A=B;C=D"));
  {
    // Set by the host on the configuration, saved when the facade goes.
    GlobalConfig::GetInstance().pages_intercalaires = true;
    GlobalConfig::GetInstance().rapports_a_cacher = {"Bilan", "Note\\interne", ""};
    Vrd vrd;
  }
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.reglages, (std::map<std::string, std::string>{{"option", "1"},
                                                                {"impression", "0"},
                                                                {"texte_c", "Cabinet Martin\\\\Conseil\\nagréé"},
                                                                {"table_alias", "A=B;C=D"},
                                                                {"pages_intercalaires", "1"},
                                                                {"rapports_a_cacher", "Bilan|Note\\\\interne||"}}));
  EXPECT_TRUE(sonde.warnings.empty());
}

// A text holding NUL bytes is a text like another: accepted, it comes back in
// the next session, and the other settings with it; a backslash followed by
// "0" stays those two characters. A file an earlier release wrote with the
// NUL byte as it stands is read as it was meant.
TEST_F(MiseEnPageTest, TextsHoldingNulBytesComeBackInTheNextSession) {
  const std::string nul(1, '\0');
  const std::string pied = "Cabinet" + nul + "Martin" + nul;
  const std::string texte_c = nul + "\\0" + nul + nul;
  EXPECT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  EXPECT_TRUE(Vrd::set_data(Vrd::data_pied_page_perso, pied));
  EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_c, texte_c));
  EXPECT_TRUE(Vrd::set_data(Vrd::data_table_alias, "A=" + nul));
  {
    GlobalConfig::GetInstance().rapports_a_cacher = {"Bilan" + nul + "2", nul};
    Vrd vrd;
  }
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_c), texte_c);  // this session's too
  Sonde sonde = Relance(fichier);
  EXPECT_TRUE(sonde.warnings.empty());
  EXPECT_EQ(sonde.champs["footer"], "Cabinet\\0Martin\\0");
  EXPECT_EQ(sonde.reglages, (std::map<std::string, std::string>{{"option", "1"},
                                                                {"impression", "1"},
                                                                {"texte_c", "\\0\\\\0\\0\\0"},
                                                                {"table_alias", "A=\\0"},
                                                                {"pages_intercalaires", "0"},
                                                                {"rapports_a_cacher", "Bilan\\02|\\0|"}}));

  WriteWholeFile(fichier, "[vrd_config]\nVRD_OPTION=1\nVRD_TEXTE_C=a" + nul + "b\nVRD_MARGE_HAUT=2\n");
  sonde = Relance(fichier);
  EXPECT_TRUE(sonde.warnings.empty());
  EXPECT_EQ(sonde.reglages["option"], "1");
  EXPECT_EQ(sonde.reglages["texte_c"], "a\\0b");
  EXPECT_EQ(sonde.champs["margin_top"], "2000");
}

// The settings file holds up to 1 MiB (past that a reader takes it for
// another program's): a text that would make it larger is refused with the
// reason, the file keeps what it held and the next session reads it whole;
// a text that fits, however long, comes back.
TEST_F(MiseEnPageTest, ATextTooLargeIsRefusedAndTheFileStaysReadable) {
  EXPECT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  EXPECT_TRUE(Vrd::set_data(Vrd::data_pied_page_perso, "Cabinet Martin"));
  {
    suite::test::LogCapture journal;
    EXPECT_FALSE(Vrd::set_data(Vrd::data_texte_c, std::string(size_t{1} << 20, 'x')));
    const std::vector<suite::test::LogLine> erreurs = journal.Lines("tessaly.vrd", "ERROR");
    EXPECT_EQ(erreurs.size(), 2u);
    if (erreurs.size() == 2) {
      EXPECT_NE(erreurs[0].text.find(fichier + " (fichier trop grand)"), std::string::npos) << erreurs[0].text;
      EXPECT_EQ(erreurs[1].text, "Vrd::set_data : Impossible d'enregistrer la configuration");
    }
  }
  Sonde sonde = Relance(fichier);
  EXPECT_TRUE(sonde.warnings.empty()) << ::testing::PrintToString(sonde.warnings);
  EXPECT_EQ(sonde.reglages["option"], "1");
  EXPECT_EQ(sonde.reglages["texte_c"], "");
  EXPECT_EQ(sonde.champs["footer"], "Cabinet Martin");

  const std::string long_texte(size_t{900} << 10, 'y');
  EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_c, long_texte));
  sonde = Relance(fichier);
  EXPECT_TRUE(sonde.warnings.empty()) << ::testing::PrintToString(sonde.warnings);
  EXPECT_EQ(sonde.reglages["texte_c"], long_texte);
  EXPECT_EQ(sonde.champs["footer"], "Cabinet Martin");
}

// A page set-up the settings file cannot take (a footer past what it holds)
// is refused as a whole: the window opens again on the settings as they
// were, the next session finds them too, and the settings that follow are
// kept.
TEST_F(MiseEnPageTest, APageSetUpTheSettingsFileCannotTakeChangesNothing) {
  EXPECT_TRUE(Vrd::set_data(Vrd::data_pied_page_perso, "Cabinet Martin"));
  dialogs::PageSetup avant;
  std::vector<std::map<std::string, std::string>> vus;
  dialogs::SetPageSetupScript([&](dialogs::PageSetup& s) {
    vus.push_back(Champs(s));
    avant = s;
    s.margin_top += 1500;
    s.header_on = true;
    s.header = "Cabinet Martin";
    s.footer = std::string(size_t{1} << 20, 'x');
    return true;
  });
  Vrd vrd;
  auto edition = Profil();
  vrd.mise_en_page(nullptr, *edition);
  EXPECT_EQ(Vrd::get_data(Vrd::data_pied_page_perso).size(), 14u);  // a refused text is too long to print
  dialogs::SetPageSetupScript([&](dialogs::PageSetup& s) {
    vus.push_back(Champs(s));
    return false;
  });
  vrd.mise_en_page(nullptr, *edition);
  ASSERT_EQ(vus.size(), 2u);
  EXPECT_TRUE(vus[1] == vus[0]) << "the window opened on other settings";
  EXPECT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  Sonde sonde = Relance(fichier);
  EXPECT_TRUE(sonde.champs == Champs(avant)) << "the next session found other settings";
  EXPECT_EQ(sonde.reglages["option"], "1");
}

TEST_F(MiseEnPageTest, OrientationTurnsThePagesThatNoDocumentTurns) {
  Vrd vrd;
  dialogs::SetPageSetupScript([](dialogs::PageSetup& s) {
    s.orientation = 1;
    return true;
  });
  auto edition = Profil();
  EXPECT_TRUE(vrd.mise_en_page(nullptr, *edition));
  const std::string pdf = Pdf(vrd, "paysage");
  ASSERT_FALSE(pdf.empty());
  // Actif immobilier (portrait by its module), the title page of Projection
  // (the engine's own), Projection's two pages (portrait by its module),
  // Synthèse (landscape by its module).
  EXPECT_EQ(Taille(pdf, 1), "595 x 842");
  EXPECT_EQ(Taille(pdf, 2), "842 x 595");
  EXPECT_EQ(PremierMot(pdf, 2).texte, "Projection");
  EXPECT_EQ(Taille(pdf, 3), "595 x 842");
  EXPECT_EQ(Taille(pdf, 5), "842 x 595");
}

TEST_F(MiseEnPageTest, DamagedSettingsFileGivesDefaultsWithOneWarningNamingIt) {
  struct Cas {
    const char* nom;
    std::optional<std::string> contenu;  // none: no file
    bool warning;
  };
  const std::vector<Cas> cas = {
      {"absent", std::nullopt, false},
      {"binaire", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), true},
      {"vide", "", true},
      {"sans en-tete", "VRD_MARGE_HAUT=3\n", true},
      {"ligne sans valeur", "[vrd_config]\nVRD_MARGE_HAUT=3\nVRD_MARGE_BAS\n", true},
      {"echappement inconnu", "[vrd_config]\nVRD_MARGE_HAUT=3\nVRD_TEXTE_ENTETE=a\\tb\n", true},
      {"nom invalide", "[vrd_config]\nVRD MARGE=3\n", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove_all(dossier + "/config");
    std::filesystem::create_directories(dossier + "/config/tessaly");
    if (c.contenu) WriteWholeFile(fichier, *c.contenu);
    const Sonde sonde = Relance(fichier);
    EXPECT_EQ(sonde.champs, Champs(Defaut()));  // "fichier_garde=1": not overwritten by the session
    ASSERT_EQ(sonde.warnings.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_NE(sonde.warnings[0].find(fichier), std::string::npos) << sonde.warnings[0];
    }
    // The session changed nothing: a file there keeps the user's bytes.
    if (c.contenu) {
      EXPECT_EQ(ReadWholeFile(fichier), *c.contenu);
    }
  }

  // A folder in the file's place, and a file that cannot be read: the same
  // defaults and warning; neither is replaced by the session.
  std::filesystem::remove_all(dossier + "/config");
  std::filesystem::create_directories(fichier);
  Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.champs, Champs(Defaut()));
  ASSERT_EQ(sonde.warnings.size(), 1u);
  EXPECT_NE(sonde.warnings[0].find(fichier), std::string::npos) << sonde.warnings[0];
  EXPECT_TRUE(std::filesystem::is_directory(fichier));
  if (geteuid() != 0) {  // permissions bind every user but root
    std::filesystem::remove_all(dossier + "/config");
    std::filesystem::create_directories(dossier + "/config/tessaly");
    WriteWholeFile(fichier, "[vrd_config]\nVRD_MARGE_HAUT=3\n");
    ASSERT_EQ(chmod(fichier.c_str(), 0), 0);
    sonde = Relance(fichier);
    EXPECT_EQ(sonde.champs, Champs(Defaut()));
    ASSERT_EQ(sonde.warnings.size(), 1u);
    EXPECT_NE(sonde.warnings[0].find(fichier), std::string::npos) << sonde.warnings[0];
  }
}

TEST_F(MiseEnPageTest, ASettingThatCannotBeKeptIsNotReportedAsStored) {
  // The configuration folder is a file: nothing can be written under it.
  WriteWholeFile(dossier + "/pas_un_dossier", "");
  ConfigHome ailleurs(dossier + "/pas_un_dossier");
  suite::test::LogCapture journal;
  EXPECT_FALSE(Vrd::set_data(Vrd::data_pied_page_perso, "Document confidentiel"));
  const std::vector<suite::test::LogLine> erreurs = journal.Lines("tessaly.vrd", "ERROR");
  ASSERT_EQ(erreurs.size(), 2u);
  EXPECT_NE(erreurs[0].text.find(dossier + "/pas_un_dossier/tessaly/vrd_config.ini"), std::string::npos)
      << erreurs[0].text;
  EXPECT_EQ(erreurs[1].text, "Vrd::set_data : Impossible d'enregistrer la configuration");
}

// A settings file the user protected: a private one (or one shared with its
// group only) takes the new setting and keeps its permissions; one the user
// may not write (read-only, whoever runs the host) is left as it was and the
// setting is not reported as stored.
TEST_F(MiseEnPageTest, ASettingsFileKeepsTheProtectionTheUserGaveIt) {
  const std::string avant = "[vrd_config]\nVRD_MARGE_HAUT=3\n";
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}, mode_t{0400}}) {
    SCOPED_TRACE(std::to_string(mode));
    NouvelleConfiguration();
    std::filesystem::remove_all(dossier + "/config");
    std::filesystem::create_directories(dossier + "/config/tessaly");
    WriteWholeFile(fichier, avant);
    ASSERT_EQ(chmod(fichier.c_str(), mode), 0);
    const bool ecrivable = (mode & 0200) != 0;
    suite::test::LogCapture journal;
    EXPECT_EQ(Vrd::set_data(Vrd::data_pied_page_perso, "Document confidentiel"), ecrivable);
    struct stat info {};
    ASSERT_EQ(stat(fichier.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    ASSERT_EQ(chmod(fichier.c_str(), 0600), 0);
    const std::string apres = ReadWholeFile(fichier);
    if (ecrivable) {
      EXPECT_NE(apres.find("Document confidentiel"), std::string::npos) << apres;
      EXPECT_TRUE(journal.Lines("tessaly.vrd", "ERROR").empty());
    } else {
      EXPECT_EQ(apres, avant);
      const std::vector<suite::test::LogLine> erreurs = journal.Lines("tessaly.vrd", "ERROR");
      ASSERT_EQ(erreurs.size(), 2u);
      EXPECT_NE(erreurs[0].text.find("Impossible d'enregistrer la configuration : " + fichier), std::string::npos)
          << erreurs[0].text;
    }
    EXPECT_EQ(suite::test::FolderEntries(dossier + "/config/tessaly"), std::vector<std::string>{"vrd_config.ini"});
  }
}

}  // namespace
}  // namespace vrd::test
