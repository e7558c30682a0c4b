// The report trees the report engine reads back from the data registry: the
// temporary report a manual edition writes, the report types of a profile,
// and the pages the documents' modules build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "registry_fixture.h"
#include "suite/log_capture.h"
#include "vrd/rapport_manuel.h"
#include "vrd/visitor_rapport_temporaire.h"
#include "vrd/vrd.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyqmisc/profile_reg.h"

namespace vrd::test {
namespace {

// "titre" for a chapter, "titre [module n]" for a document, indented by depth.
void Decrit(const TElementPrn* element, std::vector<std::string>& out) {
  // The root itself gets no line: its children come out first, without indent. Siblings keep their
  // order, and a chapter's contents follow its own line.
  for (const TElementPrn* e = element->GetFirstChild(); e; e = e->GetNextSibling()) {
    std::string line(static_cast<size_t>(e->GetIndentLevel()) * 2, ' ');
    line += e->GetName();
    // A chapter fails this cast and shows its title alone. A user page passes it with an empty
    // module name and number 0, hence the "Notes [ 0]" expected further down.
    if (const auto* doc = dynamic_cast<const TDocumentPrn*>(e))
      line += " [" + doc->GetNomDll() + " " + std::to_string(doc->GetNumero()) + "]";
    // State 0 alone earns the mark: "Actif", holding one ticked and one unticked document, is
    // listed without it.
    if (e->GetEtatSelectionEx(true) == 0) line += " (non coché)";
    out.push_back(line);
    // The pages built under a document are its children too. Going down into chapters only keeps
    // them out, so a tree reads the same before and after CreeLesPages.
    if (e->GetType() == TElementPrn::CHAPITRE) Decrit(e, out);
  }
}

// A null root gives an empty list, so a tree that was not read fails the comparison instead of
// crashing the test.
std::vector<std::string> Arbre(const TElementPrn* root) {
  std::vector<std::string> out;
  if (root) Decrit(root, out);
  return out;
}

using LectureRapportsTest = RegistryTest;

TEST_F(LectureRapportsTest, ManualEditionReportIsReadAndItsDocumentsBuildPages) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Bilan", kModule, 1, RapportManuel::integre, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Synthèse", kModule, 2, RapportManuel::isole, RapportManuel::toujours));
  ASSERT_TRUE(manuel.add_document("Annexe", kModule, 9, RapportManuel::integre, RapportManuel::conditionel));
  {
    // The visitor writes the report and is destroyed before the reader exists; the reader is
    // handed nothing of "manuel" and has the registry as its source.
    VisitorRapportTemporaire visitor;
    manuel.rapports()[0].accept(visitor);
  }
  TGestionLectureYwnstoreEdition lecteur;
  TGestionListEdition liste;
  // Starts at a value the report cannot have, so that the 0 expected below proves the call wrote
  // it.
  int32_t index = 5;
  ASSERT_TRUE(lecteur.LireSelectRapport(index, true));
  EXPECT_EQ(index, 0);
  ASSERT_NE(lecteur.CreerListeElementsRapportTemporaire(liste), 0);
  EXPECT_EQ(liste.ListeTypes, nullptr);
  ASSERT_NE(liste.Racine, nullptr);
  // Each document of the manual report comes back wrapped in a chapter of the same title, which is
  // why the loop below takes the first child of each chapter.
  EXPECT_EQ(Arbre(liste.Racine), (std::vector<std::string>{"Bilan", "  Bilan [vrddocumentstest.dll 1]", "Synthèse",
                                                           "  Synthèse [vrddocumentstest.dll 2]", "Annexe",
                                                           "  Annexe [vrddocumentstest.dll 9]"}));

  // One inner list for each page, holding that page's exported paragraphs. "Bilan" is integrated,
  // so its title shares the page of "Document 1"; "Synthèse" is isolated, so its title comes
  // before the module's two pages and makes three.
  struct Attendu {
    const char* titre;
    std::vector<std::vector<std::string>> pages;
  } attendus[] = {
      {"Bilan", {{"Bilan", "Document 1"}}},
      {"Synthèse", {{"Synthèse"}, {"Document 2"}, {"Document 2"}}},  // the title on a page of its own
      {"Annexe", {}},                                                     // no information block, no page
  };
  // Advances in step with the expected entries, so these must stay in the order of the
  // add_document calls.
  TElementPrn* chapitre = liste.Racine->GetFirstChild();
  for (const Attendu& attendu : attendus) {
    SCOPED_TRACE(attendu.titre);
    auto* document = dynamic_cast<TDocumentPrn*>(chapitre->GetFirstChild());
    ASSERT_NE(document, nullptr);
    // Holds for "Annexe" as well: a document can be valid and still build no page, in which case
    // it has no information block and cannot be displayed.
    EXPECT_TRUE(document->IsDocumentValide());
    TZelParam param;
    document->CreeLesPages(param, false);
    EXPECT_EQ(param.titre_document, nullptr);  // the block is given back as it was
    // Must stop the test on a mismatch, since the loop below indexes the expected pages by the
    // position of the page reached.
    ASSERT_EQ(document->GetNombrePages(false), static_cast<int32_t>(attendu.pages.size()));
    EXPECT_EQ(document->GetDocInfos() != nullptr, !attendu.pages.empty());
    EXPECT_EQ(document->EstAffichable(), !attendu.pages.empty());
    size_t n = 0;
    for (TElementPrn* e = document->GetFirstChild(); e; e = e->GetNextSibling(), ++n) {
      auto* page = dynamic_cast<TPagePrn*>(e);
      ASSERT_NE(page, nullptr);
      // Names count from 1 while n counts from 0: the first page, n = 0, is "Page 1".
      EXPECT_EQ(page->GetName(), "Page " + std::to_string(n + 1));
      EXPECT_EQ(page->ParagraphesExport(), attendu.pages[n]);
    }
    chapitre = chapitre->GetNextSibling();
  }
}

// The lines name the module and the document with their accents intact.
TEST_F(LectureRapportsTest, FailingModulesLeaveTheDocumentPagelessAndSaySo) {
  TDocumentPrn absent("Absent", 0), en_panne("Évaluation en panne", 0), paysage("Paysage", 0);
  // The module's entry point itself throws: the document fails as a build
  // that throws does, and nothing leaves the engine.
  TDocumentPrn refuse("Évaluation refusée", 0), inconnue("Exception inconnue", 0);
  // The number picks the behaviour of the test module: 8 fails while building, 7 refuses at its
  // entry point, 6 throws something reported as unknown, and 4 builds one landscape page. The
  // module named here cannot be loaded at all.
  absent.SetModule("modèle absent.dll", 1);
  en_panne.SetModule(kModule, 8);
  paysage.SetModule(kModule, 4);
  refuse.SetModule(kModule, 7);
  inconnue.SetModule(kModule, 6);
  suite::test::LogCapture cap;
  TZelParam param;
  // One parameter block serves the five documents, the good one last: its page shows that the four
  // failures before it left the block usable.
  for (TDocumentPrn* document : {&absent, &en_panne, &refuse, &inconnue, &paysage})
    EXPECT_NO_THROW(document->CreeLesPages(param, false)) << document->GetName();
  for (TDocumentPrn* document : {&absent, &en_panne, &refuse, &inconnue}) {
    EXPECT_EQ(document->GetNombrePages(false), 0) << document->GetName();
    EXPECT_EQ(document->GetDocInfos(), nullptr) << document->GetName();
  }
  EXPECT_EQ(param.chart_page, 0);  // the block is given back as it was
  EXPECT_EQ(param.titre_document, nullptr);
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR",
                           "Construction du document Évaluation refusée impossible : document 7 refusé"));
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR",
                           "Construction du document Exception inconnue impossible : Exception inconnue"));
  // The message ends with a reason in parentheses that this test does not fix, so only its
  // beginning is compared: rfind from position 0 finds the text there or nowhere.
  const auto errors = cap.Lines("tessaly.vrd", "ERROR");
  const std::string introuvable = "Module de document introuvable : modèle absent.dll (";
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [&](const auto& line) { return line.text.rfind(introuvable, 0) == 0; }));
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR",
                           "Construction du document Évaluation en panne impossible : document 8 en panne"));
  ASSERT_EQ(paysage.GetNombrePages(false), 1);
  EXPECT_EQ(static_cast<TPagePrn*>(paysage.GetFirstChild())->get_orientation(), LANDSCAPE);
  paysage.CreeLesPages(param, false);  // made again, not added to
  EXPECT_EQ(paysage.GetNombrePages(false), 1);
}

TEST_F(LectureRapportsTest, ProfileReportTypesAreReadWrittenBackAndRestored) {
  // The last argument is the selected report, counted from 0: 1 stands for "Succession", and
  // LireSelectRapport is expected to find it after the import.
  const std::string file = TempFile("profil.txt");
  ASSERT_TRUE(EcrireProfil(*reg, file,
                           {{"Bilan patrimonial",
                             {Chap("Actif", {Doc("Immobilier", kModule, 1), Doc("Placements", kModule, 2, false)}),
                              Doc("Synthèse", kModule, 3)}},
                            {"Succession", {Doc("Dévolution", kModule, 4)}}},
                           1));
  EXPECT_EQ(Vrd::getListeRapport(file), (std::vector<std::string>{"Bilan patrimonial", "Succession"}));
  EXPECT_FALSE(Exists("Edition/Dossier"));  // reading the names changes nothing
  {
    suite::test::LogCapture cap;
    const std::string absent = TempFile("profil étranger.txt");
    EXPECT_TRUE(Vrd::getListeRapport(absent).empty());
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR", "Lecture de la liste des rapports impossible : " + absent));
  }

  // The file's "Dossier" lands under "Edition", where the reader looks for it. Everything the
  // reader does below depends on this import.
  ASSERT_TRUE(TWqrProfileReg::ImportYwnstore(file.c_str(), "Edition"));
  TGestionLectureYwnstoreEdition lecteur;
  EXPECT_TRUE(lecteur.GetPresenceTypeRapportIYwnstore());
  int32_t index = 0;
  ASSERT_TRUE(lecteur.LireSelectRapport(index, false));
  EXPECT_EQ(index, 1);
  TGestionListEdition liste;
  // Neither a valid choice nor the expected -1, so the check below shows that the call sets it.
  int32_t choix = 7;
  ASSERT_NE(lecteur.CreerListeElementsRapport(liste, TOptionLectElt("", false, false, false, false, true, true, false,
                                                                     false, false),
                                              choix),
            0);
  EXPECT_EQ(choix, -1);
  ASSERT_NE(liste.TypeRapport(1), nullptr);
  EXPECT_EQ(liste.TypeRapport(1)->GetName(), "Succession");
  // An index past the last type gives null; with two types read, 2 is the first such index.
  EXPECT_EQ(liste.TypeRapport(2), nullptr);
  EXPECT_EQ(Arbre(liste.TypeRapport(0)),
            (std::vector<std::string>{"Actif", "  Immobilier [vrddocumentstest.dll 1]",
                                      "  Placements [vrddocumentstest.dll 2] (non coché)",
                                      "Synthèse [vrddocumentstest.dll 3]"}));

  // The preferences change the first report type: written back, the first
  // tree kept as the default.
  liste.IndexTypeRapportPropriete = 0;
  TElementPrn* bilan = liste.TypeRapport(0);
  bilan->GetFirstChild()->GetNextSibling()->SetTitre("Synthèse générale");
  // A move after no element does not mean "first": the tree read back below still has this
  // document behind "Actif".
  bilan->GetFirstChild()->GetNextSibling()->DeplaceApres(nullptr);
  ASSERT_TRUE(lecteur.EcritureListeElementsPropriete(liste));
  // Replaces the selection 1 that came with the profile; the read further down must then give 0.
  lecteur.EcritureSelectTypeRapport(0, true);
  TGestionListEdition relue;
  ASSERT_NE(lecteur.CreerListeElementsRapport(relue, TOptionLectElt("", false, false, false, false, false, false,
                                                                     false, false, false),
                                              choix),
            0);
  EXPECT_EQ(Arbre(relue.TypeRapport(0)),
            (std::vector<std::string>{"Actif", "  Immobilier [vrddocumentstest.dll 1]",
                                      "  Placements [vrddocumentstest.dll 2] (non coché)",
                                      "Synthèse générale [vrddocumentstest.dll 3]"}));
  ASSERT_TRUE(lecteur.LireSelectRapport(index, false));
  EXPECT_EQ(index, 0);

  // The list has to be told which type to restore, and the engine's root is put on that same tree
  // so that the test can see it follow the replacement.
  relue.IndexTypeRapportPropriete = 0;
  SetRoot(relue.TypeRapport(0));
  TElementPrn* defaut = lecteur.ReinitRapportArborescence(relue);
  ASSERT_NE(defaut, nullptr);
  EXPECT_EQ(relue.TypeRapport(0), defaut);
  EXPECT_EQ(GetRoot(), defaut);  // the engine follows the tree it shows
  // The title from the profile is back, so the default is the tree as imported and not the one
  // written back with "Synthèse générale".
  EXPECT_EQ(Arbre(defaut).back(), "Synthèse [vrddocumentstest.dll 3]");
  // The root is shared by the whole engine and outlives this test, so it is cleared before the
  // list goes out of scope.
  SetRoot(nullptr);
}

// A report whose elements the user changed is personalised: read back, it
// is the personalised report when selected, lists everything at first (or
// as its personal-selection button was left, when that is kept), and goes
// back to the ticks of its default whatever its titles, order and user
// pages.
TEST_F(LectureRapportsTest, PersonalisedReportFoundAndRestoredToDefaultTicks) {
  const std::string file = TempFile("profil.txt");
  ASSERT_TRUE(EcrireProfil(*reg, file,
                           {{"Bilan patrimonial",
                             {Chap("Actif", {Doc("Immobilier", kModule, 1), Doc("Placements", kModule, 2, false)}),
                              Doc("Synthèse", kModule, 3)}},
                            {"Succession", {Doc("Dévolution", kModule, 4)}}}));
  ASSERT_TRUE(TWqrProfileReg::ImportYwnstore(file.c_str(), "Edition"));
  TGestionLectureYwnstoreEdition lecteur;
  const TOptionLectElt options("", false, false, false, false, true, true, false, false, false);
  int32_t choix = 0;
  TGestionListEdition liste;
  ASSERT_NE(lecteur.CreerListeElementsRapport(liste, options, choix), 0);
  TElementPrn* bilan = liste.TypeRapport(0);
  EXPECT_FALSE(bilan->IsPersonalised());
  EXPECT_EQ(liste.RacinePerso, nullptr);
  EXPECT_EQ(bilan->GetToutVoir(), 0);

  // The preferences retitle and move "Synthèse", tick "Placements", untick
  // "Immobilier" and add a user page.
  TElementPrn* actif = bilan->GetFirstChild();
  // Taken before the move, while "Synthèse" is still the sibling of "Actif"; the pointer goes on
  // naming the same element afterwards.
  TElementPrn* synthese = actif->GetNextSibling();
  synthese->SetTitre("Synthèse générale");
  // The moved document becomes the first child of the chapter. The two lines below count on it:
  // the second child is then "Immobilier" and the third "Placements", so they cannot go before the
  // move.
  synthese->DeplaceDansChapitre(actif);
  actif->GetFirstChild()->GetNextSibling()->SetEtatSelectionArbre(false, false);  // Immobilier
  actif->GetFirstChild()->GetNextSibling()->GetNextSibling()->SetEtatSelectionArbre(true, false);  // Placements
  TElementPrn::AddNewPageListeEltEditions(bilan, "Notes");
  EXPECT_TRUE(bilan->IsPersonalised());
  liste.IndexTypeRapportPropriete = 0;
  ASSERT_TRUE(lecteur.EcritureListeElementsPropriete(liste));

  // In mode 1 everything is listed although the button was saved as off; in mode 2 the saved state
  // decides, off giving 0 and on giving 1.
  const struct {
    int32_t mode;  // of the personal-selection button
    bool etat;
    int32_t tout_voir;
  } cases[] = {{1, false, 1}, {2, false, 0}, {2, true, 1}};
  for (const auto& c : cases) {
    // Mode and state in one number: 10, 20 and 21 for the three cases.
    SCOPED_TRACE(c.mode * 10 + c.etat);
    int32_t dossier = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier", &dossier), YWN_OK);
    reg->SetDataInteger(dossier, "ModeBtSelectionPerso", c.mode);
    reg->CloseDomain(dossier);
    lecteur.EcritureEtatBoutonPerso(c.etat);
    // A new list for each case, so that the ticks restored at the end of one round are not those
    // of the tree the next one examines.
    TGestionListEdition relue;
    ASSERT_NE(lecteur.CreerListeElementsRapport(relue, options, choix), 0);
    TElementPrn* perso = relue.TypeRapport(0);
    EXPECT_TRUE(perso->IsPersonalised());
    // The same tree and not a copy of it; choosing another type as root, below, clears the
    // pointer.
    EXPECT_EQ(relue.RacinePerso, perso);
    EXPECT_EQ(perso->GetToutVoir(), c.tout_voir);
    EXPECT_FALSE(relue.TypeRapport(1)->IsPersonalised());
    EXPECT_EQ(relue.TypeRapport(1)->GetToutVoir(), 0);
    relue.SetRacine(relue.TypeRapport(1));
    EXPECT_EQ(relue.RacinePerso, nullptr);

    // The edits had swapped the two ticks: "Immobilier" gets its own back and "Placements" loses
    // the one it was given. "Synthèse générale" is found although both its title and its chapter
    // changed, and "Notes", which the profile does not have, stays in place and ticked.
    perso->RestaurerDefautSelection();
    EXPECT_EQ(Arbre(perso),
              (std::vector<std::string>{"Notes [ 0]", "Actif", "  Synthèse générale [vrddocumentstest.dll 3]",
                                        "  Immobilier [vrddocumentstest.dll 1]",
                                        "  Placements [vrddocumentstest.dll 2] (non coché)"}));
    // Its ticks are the default's, its titles and order are not.
    EXPECT_TRUE(perso->IsPersonalised());
  }
}

}  // namespace
}  // namespace vrd::test
