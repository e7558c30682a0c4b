// A user's clicks and double clicks on the lines of the report windows'
// lists, as a host drives them: only the facade and the public scripts of
// the windows. What they change is read in the lists, the page shown and
// the pages printed afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hote.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using Lignes = std::vector<std::string>;

// The lines of the preview's list and of the print dialog's: every chapter,
// document and page. The printed-file preferences list no pages.
const Lignes kArbre{"Patrimoine", "Actif immobilier", "Page 1", "Projection", "Page 1", "Page 2", "Synthèse", "Page 1"};
const Lignes kPreferences{"Patrimoine", "Actif immobilier", "Projection", "Synthèse"};
// The documents printed: all of them, or all but "Actif immobilier".
const Lignes kTout{"Document 1", "Document 2", "Document 2", "Document 3"};
const Lignes kSansActif{"Document 2", "Document 2", "Document 3"};

// Where the double click lands on the line: its text, its indentation, or
// its lower edge (the second click on the next line).
enum class Ou { Texte, Retrait, Bord };

struct DoubleClicCas {
  const char* fenetre;  // "apercu", "impression" or "preferences"
  const char* ligne;    // its first line of that text
  Ou ou;
  int fois;
  Lignes lignes;    // the list afterwards
  Lignes imprimes;  // the documents printed once the window is confirmed
  const char* nom;
};

void PrintTo(const DoubleClicCas& c, std::ostream* os) { *os << c.fenetre << "_" << c.nom; }

class DoubleClic : public HoteTest, public ::testing::WithParamInterface<DoubleClicCas> {
 protected:
  // The double click(s) of the case; answers the list's lines afterwards.
  static Lignes DoubleClique(dialogs::DocumentList& list) {
    const DoubleClicCas& c = GetParam();
    const int32_t ligne = Ligne(list, c.ligne);
    EXPECT_GE(ligne, 0);
    for (int i = 0; i < c.fois; ++i) {
      if (c.ou == Ou::Texte) list.DoubleClick(ligne);
      if (c.ou == Ou::Retrait) list.DoubleClick(ligne, dialogs::DocumentList::Indentation);
      if (c.ou == Ou::Bord) list.DoubleClickOverEdge(ligne, dialogs::DocumentList::Text);
    }
    return list.Lines();
  }
};

// A double click goes through the list's mouse handling: in the preview and
// the print dialog an element with children opens or closes and a page
// swallows it; in the printed-file preferences a chapter opens or closes
// and a document is ticked or unticked. No tick changes otherwise, and
// nothing happens in the indentation, nor when the second click lands on
// another line than the first.
TEST_P(DoubleClic, OpensClosesOrTicksAsTheListDoes) {
  const DoubleClicCas& c = GetParam();
  Lignes lignes;
  TravailleListe(c.fenetre, [&](dialogs::DocumentList& list) { lignes = DoubleClique(list); });
  // The preferences keep the ticks for the next print.
  if (std::string(c.fenetre) == "preferences") {
    dialogs::ResetScripts();
    Imprime();
  }
  EXPECT_EQ(lignes, c.lignes);
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  EXPECT_EQ(DocumentsImprimes(), c.imprimes);
}

// The preview's list and the print dialog's are the same list and take a
// double click the same way.
std::vector<DoubleClicCas> ListesDImpression() {
  std::vector<DoubleClicCas> cas;
  for (const char* fenetre : {"apercu", "impression"}) {
    cas.push_back({fenetre, "Patrimoine", Ou::Texte, 1, {"Patrimoine", "Synthèse", "Page 1"}, kTout, "chapitre"});
    // Opened again, the chapter lists its children, closed.
    cas.push_back({fenetre,
                   "Patrimoine",
                   Ou::Texte,
                   2,
                   {"Patrimoine", "Actif immobilier", "Projection", "Synthèse", "Page 1"},
                   kTout,
                   "chapitre_rouvert"});
    cas.push_back({fenetre,
                   "Projection",
                   Ou::Texte,
                   1,
                   {"Patrimoine", "Actif immobilier", "Page 1", "Projection", "Synthèse", "Page 1"},
                   kTout,
                   "document_de_deux_pages"});
    cas.push_back({fenetre, "Page 1", Ou::Texte, 1, kArbre, kTout, "page"});
    cas.push_back({fenetre, "Projection", Ou::Retrait, 1, kArbre, kTout, "retrait"});
    cas.push_back({fenetre, "Patrimoine", Ou::Bord, 1, kArbre, kTout, "ligne_suivante"});
  }
  return cas;
}

INSTANTIATE_TEST_SUITE_P(Impression, DoubleClic, ::testing::ValuesIn(ListesDImpression()));

// The printed-file preferences open with their chapters open. A chapter
// closed by a double click stays closed after a second one: the release of
// its first click opens it again, and the double click closes it.
INSTANTIATE_TEST_SUITE_P(
    Preferences, DoubleClic,
    ::testing::Values(
        DoubleClicCas{"preferences", "Actif immobilier", Ou::Texte, 1, kPreferences, kSansActif, "document_decoche"},
        DoubleClicCas{"preferences", "Patrimoine", Ou::Texte, 1, {"Patrimoine", "Synthèse"}, kTout, "chapitre"},
        DoubleClicCas{"preferences", "Patrimoine", Ou::Texte, 2, {"Patrimoine", "Synthèse"}, kTout, "chapitre_ferme"},
        DoubleClicCas{"preferences", "Projection", Ou::Retrait, 1, kPreferences, kTout, "retrait"},
        // The second click on "Projection": the line pressed is unticked.
        DoubleClicCas{"preferences", "Actif immobilier", Ou::Bord, 1, kPreferences, kSansActif, "ligne_suivante"}));

// A click on a check mark.
struct CocheCas {
  const char* fenetre;   // "apercu" or "impression"
  bool page_cachee;      // a page before the one selected is no longer listed
  int32_t selection;     // the line selected afterwards
  int32_t etat;          // the check state of "Actif immobilier" afterwards
  const char* document;  // the document and page the preview shows afterwards
  const char* page;
  Lignes imprimes;
  const char* nom;
};

void PrintTo(const CocheCas& c, std::ostream* os) { *os << c.fenetre << "_" << c.nom; }

class Coche : public HoteTest, public ::testing::WithParamInterface<CocheCas> {};

// The document on the page the preview shows.
std::string DocumentMontre(dialogs::Preview& preview) {
  for (const dialogs::DrawnPage::Text& t : preview.PaintPage().texts)
    if (t.text.rfind("Document ", 0) == 0) return t.text;
  return {};
}

// A click on the check mark of "Actif immobilier", the second page of
// "Projection" being selected: the preview's list ticks or unticks it and
// keeps its selection and the page shown, also once the list was opened
// again around that page with the page before it no longer listed; the
// print dialog's list selects the line too.
TEST_P(Coche, TicksKeepingOrMovingTheSelection) {
  const CocheCas& c = GetParam();
  const int32_t page2 = 5, actif = 1;
  int32_t selection = -2, etat = -1;
  std::string document, page;
  auto edition = Profil();
  Vrd vrd;
  if (std::string(c.fenetre) == "apercu") {
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      dialogs::DocumentList& list = preview.List();
      ASSERT_EQ(list.Lines(), kArbre);
      if (c.page_cachee) {
        // Only the selection shown, without "Synthèse" and the first page of
        // "Projection": expanding everything keeps the second page of
        // "Projection", the last line, selected.
        list.ToggleCheck(Ligne(list, "Synthèse"));
        list.ToggleCheck(page2 - 1);
        preview.Command(dialogs::Preview::ShowSelection);
        list.Select(list.Count() - 1);
        preview.Command(dialogs::Preview::ExpandAll);
        ASSERT_EQ(list.Lines(), (Lignes{"Patrimoine", "Actif immobilier", "Page 1", "Projection", "Page 2"}));
        ASSERT_EQ(list.Selected(), 4);
      } else {
        list.Select(page2);
      }
      list.ToggleCheck(actif);
      selection = list.Selected();
      etat = list.CheckState(actif);
      document = DocumentMontre(preview);
      page = preview.ShownPage();
      preview.Command(dialogs::Preview::Print);
      preview.Command(dialogs::Preview::Close);
    });
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_EQ(document, c.document);
    EXPECT_EQ(page, c.page);
  } else {
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      d.List().Select(page2);
      d.List().ToggleCheck(actif);
      selection = d.List().Selected();
      etat = d.List().CheckState(actif);
      d.Press(dialogs::PrintDialog::Ok);
    });
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
  }
  EXPECT_EQ(selection, c.selection);
  EXPECT_EQ(etat, c.etat);
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  EXPECT_EQ(DocumentsImprimes(), c.imprimes);
}

INSTANTIATE_TEST_SUITE_P(
    Listes, Coche,
    ::testing::Values(
        CocheCas{"apercu", false, 5, 0, "Document 2", "Page 2", kSansActif, "selection_gardee"},
        CocheCas{"apercu", true, 4, 0, "Document 2", "Page 2", {"Document 2"}, "page_cachee_avant"},
        CocheCas{"impression", false, 1, 0, "", "", kSansActif, "ligne_choisie"}));

}  // namespace
}  // namespace vrd::test
