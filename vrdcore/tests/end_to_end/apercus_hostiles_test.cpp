// A host's runs met as a hostile host or user drives them, through the
// facade and the public scripts: outputs from the preview of a document
// printed under a condition, outputs over read-only files, host callbacks
// that throw, run a whole output of their own, open and close another
// session or preview another chart while a preview is open, and a machine
// without printer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure_test.h"
#include "hote.h"
#include "mail_sandbox.h"
#include "owl/printer.h"
#include "sorties_lues.h"
#include "suite/files.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrd/vrdteechart.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/date.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

mode_t ModeDe(const std::string& chemin) {
  struct stat info {};
  return stat(chemin.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> Messages() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

// The texts a painted page shows.
std::vector<std::string> Textes(const dialogs::DrawnPage& page) {
  std::vector<std::string> textes;
  for (const auto& texte : page.texts) textes.push_back(texte.text);
  return textes;
}

bool Montre(const dialogs::DrawnPage& page, const std::string& texte) {
  const std::vector<std::string> textes = Textes(page);
  return std::find(textes.begin(), textes.end(), texte) != textes.end();
}

// The last line of `texte` (a manual report heads each document with a
// chapter of its title: the document's line); -1 when there is none.
int32_t DerniereLigne(const dialogs::DocumentList& liste, const std::string& texte) {
  const std::vector<std::string> lignes = liste.Lines();
  const auto trouvee = std::find(lignes.rbegin(), lignes.rend(), texte);
  return trouvee == lignes.rend() ? -1 : static_cast<int32_t>(lignes.rend() - trouvee) - 1;
}

// The line of the page `page` of the document `document`; -1 when there is
// none.
int32_t LignePage(const dialogs::DocumentList& liste, const std::string& document, const std::string& page) {
  const std::vector<std::string> lignes = liste.Lines();
  const int32_t titre = DerniereLigne(liste, document);
  if (titre < 0) return -1;
  const auto trouvee = std::find(lignes.begin() + titre, lignes.end(), page);
  return trouvee == lignes.end() ? -1 : static_cast<int32_t>(trouvee - lignes.begin());
}

// The check state of each line of a list, by the line's path (the titles of
// the lines it lies under and its own, "/" between them).
std::map<std::string, int32_t> CochesParChemin(const dialogs::DocumentList& liste) {
  std::map<std::string, int32_t> coches;
  std::vector<std::string> chemin;
  const std::vector<std::string> lignes = liste.Lines();
  for (int32_t i = 0; i < liste.Count(); ++i) {
    chemin.resize(static_cast<size_t>(std::max(liste.Depth(i), 0)));
    chemin.push_back(lignes[static_cast<size_t>(i)]);
    std::string cle;
    for (const std::string& titre : chemin) cle += "/" + titre;
    coches[cle] = liste.CheckState(i);
  }
  return coches;
}

// The check state of each line of a list.
std::vector<int32_t> Coches(const dialogs::DocumentList& liste) {
  std::vector<int32_t> coches;
  for (int32_t i = 0; i < liste.Count(); ++i) coches.push_back(liste.CheckState(i));
  return coches;
}

class ApercusHostilesTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    wyq::misc::ClearStatements();
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::MailPreferences.clear();
    wyq::misc::ClearStatements();
    HoteTest::TearDown();
  }
};

// The preview of a manual report whose second document, of two pages, is
// printed under a condition: an RTF export makes that document's pages for
// the file and destroys them after it. The preview still shows the page it
// showed, and its list the document's pages, at the same line; the file
// holds both documents.
TEST_F(ApercusHostilesTest, AnRtfExportFromThePreviewKeepsShowingPagesThatExist) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Actif", kModule, 1, RapportManuel::integre, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Passif", kModule, 2, RapportManuel::integre, RapportManuel::conditionel));
  const std::string rtf = dossier + "/apercu.rtf";
  dialogs::SetSaveScript([&rtf](const dialogs::SaveRequest&) { return rtf; });
  std::vector<std::string> avant, apres;
  int32_t ligne = -1, choisie = -1;
  std::string montree;
  dialogs::DrawnPage page, suivante;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    avant = apercu.List().Lines();
    ligne = Ligne(apercu.List(), "Page 2");  // the conditional document's second page
    ASSERT_GE(ligne, 0);
    apercu.List().Select(ligne);
    apercu.Command(dialogs::Preview::ExportRtf);
    apres = apercu.List().Lines();
    choisie = apercu.List().Selected();
    montree = apercu.ShownPage();
    page = apercu.PaintPage();
    apercu.Command(dialogs::Preview::PreviousPage);
    suivante = apercu.PaintPage();
    apercu.Command(dialogs::Preview::Close);
  });
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_EQ(apres, avant);
  EXPECT_EQ(choisie, ligne);
  EXPECT_EQ(montree, "Page 2");
  EXPECT_TRUE(Montre(page, "Document 2")) << ::testing::PrintToString(Textes(page));
  EXPECT_TRUE(Montre(suivante, "Passif")) << ::testing::PrintToString(Textes(suivante));
  const std::string texte = suite::test::ReadWholeFile(rtf);
  EXPECT_NE(texte.find("Document 1"), std::string::npos);
  EXPECT_NE(texte.find("Document 2"), std::string::npos);
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// The preview of the document printed under a condition, its first page
// unticked and its second page shown, runs every output, the RTF one over a
// read-only file: after each the preview still shows that page, and its list
// the same lines with the same ticks.
TEST_F(ApercusHostilesTest, EveryOutputFromThePreviewKeepsTheConditionalPage) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Actif", kModule, 1, RapportManuel::integre, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Passif", kModule, 2, RapportManuel::integre, RapportManuel::conditionel));
  const std::string sortie = dossier + "/apercu";
  suite::test::WriteWholeFile(sortie + ".rtf", "ancien");
  ASSERT_EQ(chmod((sortie + ".rtf").c_str(), 0444), 0);
  dialogs::SetSaveScript(
      [&sortie](const dialogs::SaveRequest& r) { return sortie + (r.extension == "PDF" ? ".pdf" : ".rtf"); });
  std::vector<std::string> avant;
  std::vector<int32_t> coches;
  std::vector<std::vector<std::string>> apres;
  std::vector<std::vector<int32_t>> coches_apres;
  std::vector<std::string> montrees;
  std::vector<bool> document2;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    apercu.List().ToggleCheck(LignePage(apercu.List(), "Passif", "Page 1"));
    avant = apercu.List().Lines();
    coches = Coches(apercu.List());
    apercu.List().Select(LignePage(apercu.List(), "Passif", "Page 2"));
    for (const int32_t commande : {dialogs::Preview::Print, dialogs::Preview::ExportPdf, dialogs::Preview::ExportRtf,
                                   dialogs::Preview::PageSetup}) {
      apercu.Command(commande);
      apres.push_back(apercu.List().Lines());
      coches_apres.push_back(Coches(apercu.List()));
      montrees.push_back(apercu.ShownPage());
      document2.push_back(Montre(apercu.PaintPage(), "Document 2"));
    }
    apercu.Command(dialogs::Preview::Close);
  });
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  ASSERT_EQ(std::count(coches.begin(), coches.end(), 0), 1) << ::testing::PrintToString(avant);
  EXPECT_EQ(apres, std::vector<std::vector<std::string>>(4, avant));
  EXPECT_EQ(coches_apres, std::vector<std::vector<int32_t>>(4, coches));
  EXPECT_EQ(montrees, std::vector<std::string>(4, "Page 2"));
  EXPECT_EQ(document2, std::vector<bool>(4, true));
  EXPECT_EQ(suite::test::ReadWholeFile(sortie + ".rtf"), "ancien");
  EXPECT_NE(suite::test::ReadWholeFile(sortie + ".pdf").find("%PDF"), std::string::npos);
}

// The user unticks the second page of the document printed under a
// condition, then writes a PDF, an RTF and another PDF: each holds that
// document's first page alone, and the page stays unticked in the list.
TEST_F(ApercusHostilesTest, AnRtfExportKeepsOutThePageTheUserUnticked) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Actif", kModule, 1, RapportManuel::integre, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Passif", kModule, 2, RapportManuel::integre, RapportManuel::conditionel));
  std::vector<std::string> ecrits;
  dialogs::SetSaveScript([&](const dialogs::SaveRequest& r) {
    ecrits.push_back(dossier + "/sortie" + std::to_string(ecrits.size()) + (r.extension == "PDF" ? ".pdf" : ".rtf"));
    return ecrits.back();
  });
  std::vector<int32_t> coches, coches_apres;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    apercu.List().ToggleCheck(LignePage(apercu.List(), "Passif", "Page 2"));
    coches = Coches(apercu.List());
    for (const int32_t commande : {dialogs::Preview::ExportPdf, dialogs::Preview::ExportRtf, dialogs::Preview::ExportPdf})
      apercu.Command(commande);
    coches_apres = Coches(apercu.List());
    apercu.Command(dialogs::Preview::Close);
  });
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  ASSERT_EQ(ecrits.size(), 3u);
  // Actif's page and Passif's first page; Passif's pages both read "Document 2".
  for (const size_t pdf : {0u, 2u}) {
    EXPECT_EQ(lues::PagesPdf(ecrits[pdf]), 2) << ecrits[pdf];
    EXPECT_EQ(lues::Occurrences(lues::TextePdf(ecrits[pdf]), "Document 2"), 1) << ecrits[pdf];
  }
  const std::string rtf = lues::TexteRtf(ecrits[1]);
  EXPECT_EQ(lues::Occurrences(rtf, "Document 1"), 1) << rtf;
  EXPECT_EQ(lues::Occurrences(rtf, "Document 2"), 1) << rtf;
  EXPECT_EQ(coches_apres, coches);
}

// A hurried user: with pages or documents unticked, each output of the
// preview runs after each other one, every ordered pair of them once: the
// print, the PDF, the RTF, the PDF and the zipped RTF the host has mailed,
// a page set-up and a printer set-up that change something. Every output
// holds the ticked pages and nothing else (as many pages, and each page's
// "Document n" line, as the ticks leave), and after each every line the list
// shows has its tick.
TEST_F(ApercusHostilesTest, EveryOutputAfterEveryOtherHoldsTheTickedPagesOnly) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Actif", kModule, 1, RapportManuel::integre, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Passif", kModule, 2, RapportManuel::integre, RapportManuel::conditionel));
  MailSandbox sandbox("vrd_e2e_sorties", "mail.txt", true);
  ASSERT_TRUE(sandbox.Ready());

  enum Sortie : int32_t { impression, pdf, rtf, pdf_poste, rtf_zippe, mise_en_page, imprimante, kSorties };
  const char* const kNoms[kSorties] = {"print",          "PDF",       "RTF",           "mailed PDF",
                                       "mailed zip RTF", "page set-up", "printer set-up"};
  // Every ordered pair of outputs once: the words of one and two letters
  // in lexical order (a de Bruijn sequence), its first output again at the
  // end for the pair that closes the cycle.
  std::vector<int32_t> sorties;
  for (int32_t i = 0; i < kSorties; ++i) {
    sorties.push_back(i);
    for (int32_t j = i + 1; j < kSorties; ++j) sorties.insert(sorties.end(), {i, j});
  }
  sorties.push_back(sorties.front());

  // What the user unticks, and what every output then holds.
  struct Cas {
    const char* quoi;
    std::function<void(dialogs::DocumentList&)> decoche;
    int32_t pages, document1, document2;
  };
  const Cas cas[] = {
      {"the conditional document's second page",
       [](dialogs::DocumentList& l) { l.ToggleCheck(LignePage(l, "Passif", "Page 2")); }, 2, 1, 1},
      {"the first document's chapter and the conditional document's first page",
       [](dialogs::DocumentList& l) {
         l.ToggleCheck(Ligne(l, "Actif"));
         l.ToggleCheck(LignePage(l, "Passif", "Page 1"));
       },
       1, 0, 1},
      {"the conditional document",
       [](dialogs::DocumentList& l) { l.ToggleCheck(DerniereLigne(l, "Passif")); }, 1, 1, 0},
  };

  std::string poste;  // the host's name of the mailed file, while it mails
  Vrd::set_Workflow([&poste](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
    if (poste.empty()) return VALIDATION_OK;
    mailer.setRecipient("conseil@exemple.fr");
    fichier = poste;
    return VALIDATION_EMAIL;
  });
  std::vector<std::string> ecrits;
  dialogs::SetSaveScript([&](const dialogs::SaveRequest& r) {
    ecrits.push_back(dossier + "/sortie" + std::to_string(ecrits.size()) + (r.extension == "PDF" ? ".pdf" : ".rtf"));
    return ecrits.back();
  });
  dialogs::SetPageSetupScript([](dialogs::PageSetup& p) {
    p.margin_top = p.margin_top == 1500 ? 2000 : 1500;
    return true;
  });
  dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup& p) {
    p.orientation = p.orientation == 1 ? 2 : 1;
    return true;
  });

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    int32_t faites = 0;
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      c.decoche(apercu.List());
      const std::map<std::string, int32_t> coches = CochesParChemin(apercu.List());
      for (const int32_t sortie : sorties) {
        SCOPED_TRACE(std::to_string(faites) + ": " + kNoms[sortie]);
        const std::string nom = "envoi" + std::to_string(faites++);
        const size_t travaux = OWL::spooler::Jobs().size(), fichiers = ecrits.size();
        if (sortie == pdf_poste || sortie == rtf_zippe) poste = nom;
        const int32_t commandes[kSorties] = {dialogs::Preview::Print,     dialogs::Preview::ExportPdf,
                                             dialogs::Preview::ExportRtf, dialogs::Preview::Print,
                                             dialogs::Preview::ExportRtf, dialogs::Preview::PageSetup,
                                             dialogs::Preview::PrinterSetup};
        apercu.Command(commandes[sortie]);
        poste.clear();
        int32_t pages = c.pages;
        std::string texte;
        switch (sortie) {
          case impression:
            ASSERT_EQ(OWL::spooler::Jobs().size(), travaux + 1);
            pages = lues::PagesImprimees();
            texte = lues::TexteImprime();
            break;
          case pdf:
            ASSERT_EQ(ecrits.size(), fichiers + 1);
            pages = lues::PagesPdf(ecrits.back());
            texte = lues::TextePdf(ecrits.back());
            break;
          case rtf:
            ASSERT_EQ(ecrits.size(), fichiers + 1);
            texte = lues::TexteRtf(ecrits.back());
            break;
          case pdf_poste:
            pages = lues::PagesPdf(sandbox.Outbox() + "/" + nom + ".pdf");
            texte = lues::TextePdf(sandbox.Outbox() + "/" + nom + ".pdf");
            break;
          case rtf_zippe:
            texte = lues::TexteRtfZippe(sandbox.Outbox() + "/" + nom + ".zip", nom + ".rtf", dossier);
            break;
          default:
            break;
        }
        EXPECT_EQ(OWL::spooler::Jobs().size(), travaux + (sortie == impression ? 1 : 0));
        EXPECT_EQ(pages, c.pages);
        if (sortie < mise_en_page) {
          EXPECT_EQ(lues::Occurrences(texte, "Document 1"), c.document1) << texte;
          EXPECT_EQ(lues::Occurrences(texte, "Document 2"), c.document2) << texte;
        }
        // Each line listed keeps its tick; a ticked one stays listed (while
        // only the selection is shown, an unticked one may go).
        const std::map<std::string, int32_t> apres = CochesParChemin(apercu.List());
        for (const auto& [chemin, coche] : coches) {
          const auto listee = apres.find(chemin);
          if (listee != apres.end())
            EXPECT_EQ(listee->second, coche) << chemin;
          else
            EXPECT_EQ(coche, 0) << chemin;
        }
        EXPECT_LE(apres.size(), coches.size());
      }
      apercu.Command(dialogs::Preview::Close);
    });
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_EQ(faites, static_cast<int32_t>(sorties.size()));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  }
}

// A host callback that throws while the preview of a report with a
// document printed under a condition runs an output (the mail offer once
// the RTF is written, the validation before a PDF, the log line after a
// print): the preview ends, the facade answers false, and the next preview
// of the same facade object shows the report again.
TEST_F(ApercusHostilesTest, AThrowingHostCallbackEndsThePreviewTheNextOneWorks) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Actif", kModule, 1, RapportManuel::integre, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Passif", kModule, 2, RapportManuel::integre, RapportManuel::conditionel));
  const std::string sortie = dossier + "/apercu";
  dialogs::SetSaveScript([&sortie](const dialogs::SaveRequest& r) { return sortie + "." + r.extension; });
  int lancees = 0;
  const auto lance = [&lancees] {
    ++lancees;
    throw std::runtime_error("hôte");
  };
  struct Cas {
    const char* nom;
    std::function<void()> installe;
    int32_t commande;
  };
  const Cas cas[] = {
      {"offre de mail",
       [&] {
         Vrd::set_Mail([&](TWyqMailer&) -> bool {
           lance();
           return false;
         });
       },
       dialogs::Preview::ExportRtf},
      {"validation",
       [&] {
         Vrd::set_Workflow([&](HWND, std::string&, TWyqMailer&, std::string&) -> vrd::eValidation {
           lance();
           return VALIDATION_OK;
         });
       },
       dialogs::Preview::ExportPdf},
      {"journal", [&] { Vrd::set_Callback([&](const std::string&) { lance(); }); }, dialogs::Preview::Print},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Vrd vrd;
    lancees = 0;
    c.installe();
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      apercu.List().Select(Ligne(apercu.List(), "Page 2"));
      apercu.Command(c.commande);
      apercu.Command(dialogs::Preview::Close);
    });
    EXPECT_FALSE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_EQ(lancees, 1);
    VrdCallbacks::MailPreferences.clear();
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::CallbackLog.clear();

    std::vector<std::string> lignes;
    dialogs::DrawnPage page;
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      lignes = apercu.List().Lines();
      apercu.List().Select(Ligne(apercu.List(), "Page 2"));
      page = apercu.PaintPage();
      apercu.Command(dialogs::Preview::Close);
    });
    EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Passif"), lignes.end()) << ::testing::PrintToString(lignes);
    EXPECT_TRUE(Montre(page, "Document 2")) << ::testing::PrintToString(Textes(page));
  }
}

// A host whose log callback runs a whole output of its own (another facade
// object prints the report through its dialog) while a preview is open: the
// preview's next print and RTF export still hold the preview's report.
TEST_F(ApercusHostilesTest, AnOutputRunInsideAPreviewLeavesThePreviewItsReport) {
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  const std::string rtf = dossier + "/apercu.rtf";
  dialogs::SetSaveScript([&rtf](const dialogs::SaveRequest&) { return rtf; });
  int appels = 0;
  Vrd::set_Callback([&](const std::string&) {
    if (++appels == 1) {
      EXPECT_FALSE(Imprime().empty());
    }
  });
  std::vector<std::string> premier, second;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    apercu.Command(dialogs::Preview::Print);
    premier = DocumentsImprimes();
    apercu.Command(dialogs::Preview::Print);
    second = DocumentsImprimes();
    apercu.Command(dialogs::Preview::ExportRtf);
    apercu.Command(dialogs::Preview::Close);
  });
  EXPECT_TRUE(Lance(Vrd::sortie_apercu, false));
  EXPECT_FALSE(premier.empty());
  EXPECT_EQ(second, premier);
  const std::string texte = suite::test::ReadWholeFile(rtf);
  EXPECT_NE(texte.find("Document 1"), std::string::npos);
}

// A host whose log callback uses the facade object whose preview is open
// (its printer configuration, then a print of the report): the preview,
// its bars and its session outlive the nested runs, and it prints again.
TEST_F(ApercusHostilesTest, TheFacadeCalledInsideItsOwnPreviewLeavesItAlive) {
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup&) { return true; });
  auto edition = Profil();
  Vrd vrd;
  int appels = 0;
  Vrd::set_Callback([&](const std::string&) {
    if (++appels > 1) return;
    EXPECT_TRUE(vrd.config_imprimante(nullptr));
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
  });
  std::vector<std::string> premier, second;
  dialogs::DrawnPage page;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    apercu.Command(dialogs::Preview::Print);
    premier = DocumentsImprimes();
    apercu.Key('P', true);
    second = DocumentsImprimes();
    page = apercu.PaintPage();
    apercu.Command(dialogs::Preview::Zoom);
    apercu.Command(dialogs::Preview::Close);
  });
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_EQ(appels, 3);
  EXPECT_FALSE(premier.empty());
  EXPECT_EQ(second, premier);
  EXPECT_FALSE(page.texts.empty());
}

// The host's log callback, or the user's script inside the preview, asks
// the facade object whose preview is open for runs that it refuses (a
// silent print, a silent PDF, an output of no known kind): each answers
// false and opens no session of its own; the preview keeps its session,
// its bars and its report, and prints again.
TEST_F(ApercusHostilesTest, RunsRefusedInsideAPreviewOfTheSameFacadeLeaveItOpen) {
  const struct {
    const char* nom;
    Vrd::type_sortie sortie;
    bool silent;
  } refus[] = {{"impression silencieuse", Vrd::sortie_impression, true},
               {"PDF silencieux", Vrd::sortie_pdf, true},
               {"sortie inconnue", static_cast<Vrd::type_sortie>(7), false}};
  for (const bool depuis_le_script : {false, true}) {
    for (const auto& r : refus) {
      SCOPED_TRACE(std::string(depuis_le_script ? "script, " : "journal, ") + r.nom);
      auto edition = Profil();
      Vrd vrd;
      std::vector<bool> reponses;
      const auto refuse = [&] {
        reponses.push_back(vrd.lance_traitement(nullptr, *edition, r.sortie, "Bilan", "Dupont", false, r.silent));
      };
      int appels = 0;
      Vrd::set_Callback([&](const std::string&) {
        if (++appels == 1 && !depuis_le_script) refuse();
      });
      std::vector<std::string> premier, second;
      dialogs::DrawnPage page;
      dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
        apercu.Command(dialogs::Preview::Print);
        premier = DocumentsImprimes();
        if (depuis_le_script) refuse();
        apercu.Key('P', true);
        second = DocumentsImprimes();
        page = apercu.PaintPage();
        apercu.Command(dialogs::Preview::Zoom);
        apercu.Command(dialogs::Preview::Close);
      });
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
      EXPECT_EQ(reponses, std::vector<bool>{false});
      EXPECT_EQ(appels, 2);
      EXPECT_FALSE(premier.empty());
      EXPECT_EQ(second, premier);
      EXPECT_FALSE(page.texts.empty());
    }
  }
}

// The RTF export window: a first export into a folder that is not there
// fails, a second one is written, and the host's log callback of that one
// runs an RTF export window of its own, which the user closes. The nested
// run answers true (left without a file), and the outer run still answers
// false: its first output failed.
TEST_F(ApercusHostilesTest, ARunNestedInAHostCallbackHidesNoFailureOfItsOwnRun) {
  const std::string rtf = dossier + "/bilan.rtf";
  const std::vector<std::string> choix{dossier + "/absent/bilan.rtf", rtf};
  size_t sauvegardes = 0;
  dialogs::SetSaveScript([&](const dialogs::SaveRequest&) { return choix[sauvegardes++ % choix.size()]; });
  int fenetres = 0;
  dialogs::SetExportWindowScript([&](dialogs::ExportWindow& fenetre) {
    if (++fenetres == 1) {
      fenetre.Press(dialogs::ExportWindow::Export);
      fenetre.Press(dialogs::ExportWindow::Export);
    }
    fenetre.Press(dialogs::ExportWindow::Close);
  });
  auto edition = Profil();
  Vrd vrd;
  std::vector<bool> imbriques;
  Vrd::set_Callback([&](const std::string&) {
    imbriques.push_back(vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false));
  });
  EXPECT_FALSE(vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(std::filesystem::exists(rtf));
  EXPECT_EQ(imbriques, std::vector<bool>{true});
  EXPECT_EQ(fenetres, 2);
}

// A host whose log callback opens and closes a page set-up session of its
// own while the preview is open: "Tout décocher" and "Tout cocher" of the
// preview still tick the preview's report, every line of it.
TEST_F(ApercusHostilesTest, TickingTheWholeReportWorksAfterANestedSessionClosed) {
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  dialogs::SetPageSetupScript([](dialogs::PageSetup&) { return false; });
  auto edition = Profil();
  Vrd vrd;
  int appels = 0;
  Vrd::set_Callback([&](const std::string&) {
    if (++appels == 1) vrd.mise_en_page(nullptr, *edition);
  });
  std::vector<std::vector<int32_t>> etats;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    apercu.Command(dialogs::Preview::Print);
    for (const int32_t commande : {dialogs::Preview::ClearSelection, dialogs::Preview::SelectAll}) {
      apercu.Command(commande);
      std::vector<int32_t> lignes;
      for (int32_t i = 0; i < apercu.List().Count(); ++i) lignes.push_back(apercu.List().CheckState(i));
      etats.push_back(lignes);
    }
    apercu.Command(dialogs::Preview::Close);
  });
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_GE(appels, 1);
  ASSERT_EQ(etats.size(), 2u);
  EXPECT_FALSE(etats[0].empty());
  EXPECT_EQ(etats[0], std::vector<int32_t>(etats[0].size(), 0));
  EXPECT_EQ(etats[1], std::vector<int32_t>(etats[1].size(), 1));
}

// A PDF or an RTF over a file that is there read-only fails with the
// message that says so, and leaves the file as it was, content and mode,
// whoever runs the host (root too, whom the system lets write anything).
// Over a file that may be written, the document replaces it and keeps its
// permissions, whatever the umask (a private file stays private), the RTF
// like the PDF.
TEST_F(ApercusHostilesTest, AnOutputOverAReadOnlyFileFailsAndLeavesItAsItWas) {
  const std::string sorties = dossier + "/sorties";
  Vrd::set_data(Vrd::data_dossier_rtf, sorties);
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;
    bool silent;
    std::string fichier;
  };
  const Cas cas[] = {{"PDF", Vrd::sortie_pdf, false, sorties + "/Bilan.pdf"},
                     {"RTF", Vrd::sortie_rtf, false, sorties + "/Bilan.rtf"},
                     {"RTF direct", Vrd::sortie_rtf, true, sorties + "/Dupont.DOC"}};
  const mode_t umask_hote = umask(027);
  for (const Cas& c : cas) {
    for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0640}, mode_t{0600}, mode_t{0604}}) {
      SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(mode));
      wyq::misc::ClearStatements();
      std::filesystem::remove_all(sorties);
      std::filesystem::create_directories(sorties);
      suite::test::WriteWholeFile(c.fichier, "ancien");
      ASSERT_EQ(chmod(c.fichier.c_str(), mode), 0);
      dialogs::SetSaveScript([&c](const dialogs::SaveRequest&) { return c.fichier; });
      const bool lecture_seule = (mode & 0222) == 0;
      EXPECT_EQ(Lance(c.sortie, c.silent), !lecture_seule);
      if (lecture_seule) {
        EXPECT_EQ(suite::test::ReadWholeFile(c.fichier), "ancien");
        EXPECT_EQ(ModeDe(c.fichier), mode);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Impossible de créer le fichier \"" + c.fichier +
                                                       "\".\nIl est vraisemblablement en lecture seule ou en cours "
                                                       "d'utilisation par une autre application."});
      } else {
        EXPECT_NE(suite::test::ReadWholeFile(c.fichier), "ancien");
        EXPECT_EQ(ModeDe(c.fichier), mode);
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
      }
      EXPECT_EQ(suite::test::FolderEntries(sorties), std::vector<std::string>{c.fichier.substr(sorties.size() + 1)});
    }
  }
  umask(umask_hote);
}

// A host whose callbacks open and close a session of their own (another
// facade object's printer configuration, confirmed or not) while a chart
// preview is open: the session closed leaves the printer to the preview's
// (a confirmed configuration resets it), and the preview paints on.
TEST_F(ApercusHostilesTest, ASessionClosedInAHostCallbackLeavesThePreviewAlive) {
  const std::string pdf = dossier + "/graphique.pdf";
  dialogs::SetSaveScript([&pdf](const dialogs::SaveRequest&) { return pdf; });
  const auto autre_session = [] {
    Vrd autre;
    EXPECT_TRUE(autre.config_imprimante(nullptr));
  };
  struct Cas {
    const char* nom;
    std::function<void()> installe;
    int32_t commande;
    bool confirmee;  // the other session's printer configuration is confirmed
  };
  const Cas cas[] = {
      {"journal de l'impression", [&] { Vrd::set_Callback([&](const std::string&) { autre_session(); }); },
       dialogs::Preview::Print, false},
      {"validation du PDF",
       [&] {
         Vrd::set_Workflow([&](HWND, std::string&, TWyqMailer&, std::string&) {
           autre_session();
           return VALIDATION_OK;
         });
       },
       dialogs::Preview::ExportPdf, false},
      {"journal, configuration confirmée", [&] { Vrd::set_Callback([&](const std::string&) { autre_session(); }); },
       dialogs::Preview::Print, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    c.installe();
    dialogs::SetPrinterSetupScript([&c](dialogs::PrinterSetup&) { return c.confirmee; });
    dialogs::DrawnPage avant, apres;
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      avant = apercu.PaintPage();
      apercu.Command(c.commande);
      apres = apercu.PaintPage();
      apercu.Command(dialogs::Preview::Zoom);
      apercu.Resize(900, 700);
      apercu.PaintPage();
      apercu.Command(dialogs::Preview::Close);
    });
    VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Graphique");
    EXPECT_TRUE(Montre(avant, "Graphique")) << ::testing::PrintToString(Textes(avant));
    EXPECT_EQ(Textes(apres), Textes(avant));
    EXPECT_EQ(apres.pictures.size(), 1u);
  }
}

// A host callback that previews another chart while a chart preview is
// open (its print's log line): once the inner preview is over, the outer
// chart page, made again (a page set-up changed), still shows its own
// picture, and after both the registry holds no figure.
TEST_F(ApercusHostilesTest, AChartPreviewedInsideAnotherKeepsTheOuterFigure) {
  int profondeur = 0;
  Vrd::set_Callback([&](const std::string&) {
    if (profondeur == 1)
      VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Interne");
  });
  dialogs::SetPageSetupScript([](dialogs::PageSetup& mise_en_page) {
    mise_en_page.margin_left += 100;
    return true;
  });
  dialogs::DrawnPage avant, apres;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    if (++profondeur == 1) {
      avant = apercu.PaintPage();
      apercu.Command(dialogs::Preview::Print);
      apercu.Command(dialogs::Preview::PageSetup);
      apres = apercu.PaintPage();
    }
    apercu.Command(dialogs::Preview::Close);
    --profondeur;
  });
  VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Externe");
  EXPECT_EQ(avant.pictures.size(), 1u);
  EXPECT_EQ(apres.pictures.size(), 1u);
  EXPECT_TRUE(Montre(apres, "Externe")) << ::testing::PrintToString(Textes(apres));
  void* figure = reinterpret_cast<void*>(1);
  EXPECT_EQ(reg->GetDataPointer(DN_SETUP_HANDLE, "Edition/FigurePtr", &figure), YWN_OK);
  EXPECT_EQ(figure, nullptr);
}

// The preview of a report whose footer shows the day of the edition; the
// host's log callback previews a chart, whose own facade object goes once
// its preview is over. The report's pages, laid out again by a page set-up,
// still show the day, on the screen and on paper.
TEST_F(ApercusHostilesTest, AChartPreviewedInsideAPreviewLeavesTheEditionValues) {
  const std::string pied = dossier + "/pied.xml";
  suite::test::WriteWholeFile(pied, "<pied>Edite le %VRD_DATE_JOUR%</pied>");
  GlobalConfig::GetInstance().mode_pied_page.set_str("1");
  GlobalConfig::GetInstance().pied_page_xml.set_str(pied);
  dialogs::SetPageSetupScript([](dialogs::PageSetup& mise_en_page) {
    mise_en_page.margin_left += 100;
    return true;
  });
  int graphiques = 0;
  Vrd::set_Callback([&](const std::string&) {
    if (graphiques++ == 0)
      VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Graphique");
  });
  std::vector<std::string> ecran, papier;
  int apercus = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    if (++apercus == 1) {
      apercu.Command(dialogs::Preview::Print);
      apercu.Command(dialogs::Preview::PageSetup);
      ecran = Textes(apercu.PaintPage());
      apercu.Command(dialogs::Preview::Print);
      for (const OWL::PrintedPage& p : OWL::spooler::Jobs().back().pages)
        papier.insert(papier.end(), p.texts.begin(), p.texts.end());
    }
    apercu.Command(dialogs::Preview::Close);
  });
  const std::string avant = "Edite le " + wyq::Date::Current().str(wyq::Date::kFormatCourt);
  EXPECT_TRUE(Lance(Vrd::sortie_apercu, false));
  const std::string apres = "Edite le " + wyq::Date::Current().str(wyq::Date::kFormatCourt);
  EXPECT_EQ(apercus, 2);
  // The day read before and after the run (midnight may pass between them).
  const auto montre_le_jour = [&](const std::vector<std::string>& textes) {
    for (const std::string& t : textes)
      if (t == avant || t == apres) return true;
    return false;
  };
  EXPECT_TRUE(montre_le_jour(ecran)) << ::testing::PrintToString(ecran);
  EXPECT_TRUE(montre_le_jour(papier)) << ::testing::PrintToString(papier);
}

// Without any printer the previews cannot open: the user is told, and the
// facade answers false for the report's preview and for the chart's.
TEST_F(ApercusHostilesTest, WithoutAnyPrinterThePreviewsAnswerFalse) {
  OWL::spooler::Reset();
  int ouverts = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview&) { ++ouverts; });
  EXPECT_FALSE(Lance(Vrd::sortie_apercu, false));
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Graphique", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours));
  Vrd vrd;
  EXPECT_FALSE(vrd.lancer_apercu_graphique_autonome(nullptr, manuel, "Graphique"));
  EXPECT_EQ(ouverts, 0);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Aucune imprimante n'est installée.", "Aucune imprimante n'est installée."}));

  // A printer again: both open, and answer true.
  OWL::spooler::RestoreMachine();
  EXPECT_TRUE(Lance(Vrd::sortie_apercu, false));
  EXPECT_TRUE(vrd.lancer_apercu_graphique_autonome(nullptr, manuel, "Graphique"));
  EXPECT_EQ(ouverts, 2);
}

}  // namespace
}  // namespace vrd::test
