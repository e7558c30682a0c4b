// A document whose pages the host's data changes between two makings of its
// pages (pages appearing in front, disappearing, coming back, reordered),
// previewed through the facade: every way the preview makes the pages again
// (print, PDF, RTF, page set-up, printer set-up, a change of report type, the
// RTF export of a document printed under a condition) leaves each page with
// the tick the user gave it, a new page ticked, and every output holds the
// ticked pages and nothing else, as read back by pdftotext and unrtf.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "session.h"
#include "owl/printer.h"
#include "sorties_lues.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/loader.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

// The host's data behind document 5 of the test module: the names of its
// pages, each page reading "Feuillet <name>".
void PagesDuModule(const char* noms) {
  auto definir =
      reinterpret_cast<void (*)(const char*)>(wyq::loader::Symbol(wyq::loader::Load(kModule), "DefinirPages"));
  ASSERT_NE(definir, nullptr);
  definir(noms);
}

// The name of the page a painted page shows ("Feuillet X" gives "X"), empty
// when none.
std::string Feuillet(const dialogs::DrawnPage& page) {
  for (const auto& texte : page.texts)
    if (texte.text.rfind("Feuillet ", 0) == 0) return texte.text.substr(9);
  return {};
}

// The lines of the pages of the document `document` (the lines right below
// its last line, one level deeper).
std::vector<int32_t> LignesPages(dialogs::DocumentList& liste, const std::string& document) {
  const std::vector<std::string> lignes = liste.Lines();
  const auto trouvee = std::find(lignes.rbegin(), lignes.rend(), document);
  std::vector<int32_t> pages;
  if (trouvee == lignes.rend()) return pages;
  const int32_t ligne = static_cast<int32_t>(lignes.rend() - trouvee) - 1;
  for (int32_t i = ligne + 1; i < liste.Count() && liste.Depth(i) > liste.Depth(ligne); ++i) pages.push_back(i);
  return pages;
}

// Each page of the document in the preview, by what it shows, with its
// tick: each page line selected and its page painted.
std::map<std::string, int32_t> CochesParFeuillet(dialogs::Preview& apercu, const std::string& document) {
  std::map<std::string, int32_t> coches;
  for (const int32_t ligne : LignesPages(apercu.List(), document)) {
    apercu.List().Select(ligne);
    coches[Feuillet(apercu.PaintPage())] = apercu.List().CheckState(ligne);
  }
  return coches;
}

// The line of the page showing "Feuillet <nom>", -1 when none.
int32_t LigneFeuillet(dialogs::Preview& apercu, const std::string& document, const std::string& nom) {
  for (const int32_t ligne : LignesPages(apercu.List(), document)) {
    apercu.List().Select(ligne);
    if (Feuillet(apercu.PaintPage()) == nom) return ligne;
  }
  return -1;
}

std::vector<std::string> Messages() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

class PagesChangeantesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    wyq::misc::ClearStatements();
    dialogs::SetSaveScript([this](const dialogs::SaveRequest& r) {
      ecrits.push_back(dossier + "/sortie" + std::to_string(ecrits.size()) + (r.extension == "PDF" ? ".pdf" : ".rtf"));
      return ecrits.back();
    });
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetPageSetupScript([](dialogs::PageSetup& p) {
      p.margin_top = p.margin_top == 1500 ? 2000 : 1500;
      return true;
    });
    dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup& p) {
      p.orientation = p.orientation == 1 ? 2 : 1;
      return true;
    });
    // Two report types: the annexes with a summary, and the summary alone.
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Complet", {Doc("Annexes", kModule, 5), Doc("Synthèse", kModule, 3)}},
                              {"Court", {Doc("Synthèse", kModule, 3)}}}));
  }
  void TearDown() override {
    PagesDuModule("A,B,C");
    wyq::misc::ClearStatements();
    SessionTest::TearDown();
  }

  // The text of the output the last command wrote: the RTF or PDF file, or
  // the last print job.
  std::string TexteSortie(size_t fichiers, size_t travaux) const {
    if (ecrits.size() > fichiers) {
      const std::string& fichier = ecrits.back();
      return fichier.substr(fichier.size() - 3) == "pdf" ? lues::TextePdf(fichier) : lues::TexteRtf(fichier);
    }
    if (OWL::spooler::Jobs().size() > travaux) return lues::TexteImprime();
    return {};
  }

  std::vector<std::string> ecrits;
};

// The pages the host's data asks for, one step after another, and what the
// user's choices then leave in the output: B, unticked by the user, is
// passed in front of (X), is gone a while, comes back in another place;
// then a page never seen (D) appears.
struct Etape {
  const char* pages;
  std::vector<std::string> sortent;
};
const Etape kEtapes[] = {
    {"X,A,B,C", {"X", "A", "C"}},
    {"A,C", {"A", "C"}},
    {"C,B,A", {"C", "A"}},
    {"C,B,A,D", {"C", "A", "D"}},
};

// In the preview of a report holding "Annexes" (document 5, pages A, B, C),
// the user unticks B; then, at each step, the host's data changes and
// `sorties` makes the pages again and writes outputs, answering their texts.
// Each output holds each page ticked once and no other; the list shows each
// page's tick as the user left it, a new page ticked.
void Parcourt(dialogs::Preview& apercu, const std::function<std::vector<std::string>()>& sorties) {
  std::map<std::string, int32_t> choix{{"A", 1}, {"B", 0}, {"C", 1}};
  const int32_t b = LigneFeuillet(apercu, "Annexes", "B");
  ASSERT_GE(b, 0);
  apercu.List().ToggleCheck(b);
  // Every page listed, unticked ones too ("Tout voir"), to read its tick.
  apercu.Command(dialogs::Preview::ShowAll);
  ASSERT_EQ(CochesParFeuillet(apercu, "Annexes"), choix);
  for (const Etape& etape : kEtapes) {
    SCOPED_TRACE(etape.pages);
    PagesDuModule(etape.pages);
    for (const std::string& texte : sorties()) {
      ASSERT_FALSE(texte.empty());
      for (const char* nom : {"A", "B", "C", "X", "D"}) {
        const bool sort = std::count(etape.sortent.begin(), etape.sortent.end(), nom) == 1;
        EXPECT_EQ(lues::Occurrences(texte, std::string("Feuillet ") + nom), sort ? 1 : 0) << nom << "\n" << texte;
      }
    }
    for (const std::string& nom : etape.sortent) choix.emplace(nom, 1);
    std::map<std::string, int32_t> attendu;
    const std::string pages = std::string(",") + etape.pages + ",";
    for (const auto& [nom, coche] : choix)
      if (pages.find("," + nom + ",") != std::string::npos) attendu[nom] = coche;
    EXPECT_EQ(CochesParFeuillet(apercu, "Annexes"), attendu);
  }
}

// Every way the preview makes a document's pages again, from the preview
// of a profile's report, then an output: a page set-up, then a print; a
// printer set-up, then a PDF; the other report type chosen and this one
// again, then an RTF.
TEST_F(PagesChangeantesTest, AnUntickStaysWithItsPageWhateverTheHostsDataDoes) {
  const struct {
    const char* nom;
    int32_t refait;  // the command that makes the pages again, 0: a change of report type
    int32_t sortie;
  } chemins[] = {
      {"page set-up, then print", dialogs::Preview::PageSetup, dialogs::Preview::Print},
      {"printer set-up, then PDF", dialogs::Preview::PrinterSetup, dialogs::Preview::ExportPdf},
      {"report type changed and back, then RTF", 0, dialogs::Preview::ExportRtf},
  };
  for (const auto& chemin : chemins) {
    SCOPED_TRACE(chemin.nom);
    PagesDuModule("A,B,C");
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      Parcourt(apercu, [&] {
        if (chemin.refait != 0) {
          apercu.Command(chemin.refait);
        } else {
          apercu.Choose(1);
          apercu.Choose(0);
        }
        const size_t fichiers = ecrits.size(), travaux = OWL::spooler::Jobs().size();
        apercu.Command(chemin.sortie);
        return std::vector<std::string>{TexteSortie(fichiers, travaux)};
      });
      apercu.Command(dialogs::Preview::Close);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  }
}

// The document printed under a condition, whose pages the RTF export makes
// for itself and destroys after it, then makes again for the preview: the
// RTF, then the print and the PDF of the pages made again.
TEST_F(PagesChangeantesTest, AConditionalDocumentKeepsTheUntickOnItsPage) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Annexes", kModule, 5, RapportManuel::integre, RapportManuel::conditionel));
  PagesDuModule("A,B,C");
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    Parcourt(apercu, [&] {
      std::vector<std::string> textes;
      for (const int32_t commande :
           {dialogs::Preview::ExportRtf, dialogs::Preview::Print, dialogs::Preview::ExportPdf}) {
        const size_t fichiers = ecrits.size(), travaux = OWL::spooler::Jobs().size();
        apercu.Command(commande);
        textes.push_back(TexteSortie(fichiers, travaux));
      }
      return textes;
    });
    apercu.Command(dialogs::Preview::Close);
  });
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

}  // namespace
}  // namespace vrd::test
