// The report tree written into the data registry for a manual report.
#include <gtest/gtest.h>

#include "registry_fixture.h"
#include "vrd/assertion_error.h"
#include "vrd/document_dll.h"
#include "vrd/rapport.h"
#include "vrd/visitor_rapport_temporaire.h"
#include "wyq/assert.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

namespace vrd::test {
namespace {

// Builds small reports in memory, has VisitorRapportTemporaire walk them through accept, then
// reads back what landed under Edition/Dossier/RapportTemporaire in the fixture's registry. The
// result is a flat list: an empty head at position 0, then one item per document. Tests describe a
// report as chapter titles paired with DocumentVoulu entries, which MakeRapport turns into objects
// and Write visits. Further tests cover replacement by a later visit, a report without documents,
// and the assertion raised when the registry cannot be reached or an element is visited outside
// its report.
struct DocumentVoulu {
  // The document's own title does not appear in the written tree: Chapitre/Titre holds the title
  // of the enclosing chapter, and the text export below has no trace of "Répartition".
  std::string titre;
  std::string dll;
  // Read back as Chapitre/Identifiant/Numero, next to the DLL name in NomDll.
  int32_t index;
  Document::model_titre model;
  Document::type_impression impression;
};

std::unique_ptr<Rapport> MakeRapport(const std::vector<std::pair<std::string, std::vector<DocumentVoulu>>>& chapitres) {
  auto rapport = std::make_unique<Rapport>("Bilan patrimonial");
  for (const auto& [titre, documents] : chapitres) {
    auto chapitre = std::make_unique<Chapitre>(titre, false);
    for (const DocumentVoulu& d : documents) {
      // Declared as a pointer to the base class because push_back is handed the variable itself,
      // without std::move; a unique_ptr<DocumentDll> would not bind to a non-const reference to
      // unique_ptr<Document>.
      std::unique_ptr<Document> document =
          std::make_unique<DocumentDll>(d.titre, d.dll, d.index, false, d.model, d.impression);
      chapitre->push_back(document);
    }
    rapport->push_back(chapitre);
  }
  return rapport;
}

// Uses a fresh visitor per call, so two calls in one test show that replacement does not depend on
// state kept in a visitor.
void Write(Rapport& rapport) {
  VisitorRapportTemporaire visitor;
  rapport.accept(visitor);
}

class VisitorTest : public RegistryTest {
 protected:
  // Counts the list items, the empty head included, so a report with four documents gives 5.
  int32_t ItemCount() {
    int32_t handle = -1, count = 0;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void; after a
    // failed open the method still goes on and returns count.
    EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &handle), YWN_OK);
    reg->GetNbItems(handle, &count);
    reg->CloseDomain(handle);
    return count;
  }
};

// Two chapters of two documents flatten into four items in visit order. The documents vary in DLL,
// title model and print type, so a value taken from a neighbouring document would show.
TEST_F(VisitorTest, EachDocumentBecomesAnItemUnderItsChapterTitle) {
  auto rapport = MakeRapport({{"Actif", {{"Immobilier", "vrdgraphs.dll", 3, Document::integre, Document::toujours},
                                         {"Financier", "vrdfin.dll", 4, Document::isole, Document::conditionel}}},
                              {"Passif", {{"Emprunts", "vrdgraphs.dll", 5, Document::cache, Document::conditionel},
                                          {"Dettes", "vrdgraphs.dll", 6, Document::integre, Document::toujours}}}});
  Write(*rapport);

  ASSERT_EQ(ItemCount(), 5);
  struct Item {
    const char* titre;
    const char* dll;
    int32_t numero;
    const char* modele;
    const char* impression;
  };
  // Chapter titles repeat because chapters get no item of their own. The last two columns are the
  // strings stored for the enum values, for instance Document::isole becomes TITRE_ISOLE.
  const Item expected[] = {
      {"Actif", "vrdgraphs.dll", 3, "TITRE_INTEGRE", "IMPRESSION_TOUJOURS"},
      {"Actif", "vrdfin.dll", 4, "TITRE_ISOLE", "IMPRESSION_CONDITIONNELLE"},
      {"Passif", "vrdgraphs.dll", 5, "TITRE_CACHE", "IMPRESSION_CONDITIONNELLE"},
      {"Passif", "vrdgraphs.dll", 6, "TITRE_INTEGRE", "IMPRESSION_TOUJOURS"},
  };
  int32_t list = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &list), YWN_OK);
  EXPECT_EQ(reg->ExistKey(list, "Chapitre"), YWN_KEY_MISSING);  // the head item stays empty
  // Positions start at 1 to skip the head, hence expected[i - 1]: position 3 is matched with the
  // first "Passif" row, number 5.
  for (int32_t i = 1; i <= 4; ++i) {
    const Item& e = expected[i - 1];
    // Moves the handle to item i; the relative paths read below then resolve inside that item.
    ASSERT_EQ(reg->SetPosition(list, i), YWN_OK);
    EXPECT_EQ(ReadString("Chapitre/Titre", list), e.titre) << i;
    EXPECT_TRUE(ReadBoolean("Chapitre/PresenceUser", list)) << i;
    EXPECT_TRUE(ReadBoolean("Chapitre/Presence", list)) << i;
    EXPECT_EQ(ReadString("Chapitre/Identifiant/NomDll", list), e.dll) << i;
    EXPECT_EQ(ReadInteger("Chapitre/Identifiant/Numero", list), e.numero) << i;
    EXPECT_EQ(ReadString("Chapitre/ModeleTitre", list), e.modele) << i;
    EXPECT_EQ(ReadString("Chapitre/TypeImpression", list), e.impression) << i;
    // Written items are locked, so overwriting the number through the same handle is refused.
    EXPECT_EQ(reg->SetDataInteger(list, "Chapitre/Identifiant/Numero", 99), YWN_NOT_MODIFIABLE) << i;
  }
  reg->CloseDomain(list);
}

TEST_F(VisitorTest, TextExportShowsTheWholeTree) {
  auto rapport = MakeRapport({{"Synthèse", {{"Répartition", "vrdgraphs.dll", 2, Document::cache, Document::conditionel}}}});
  Write(*rapport);
  // The flag is cleared on the item just written and below it; the empty
  // head item keeps its own.
  const auto item = [](const char* modifiable) {
    // Gives an item's opening lines without its closing tag: the head is closed straight away,
    // while the written item first receives its Chapitre subtree.
    return std::string("   <RapportTemporaire Type=\"\">\n"
                       "      <Valeur/>\n"
                       "      <ValeurModifiable>") +
           modifiable + "</ValeurModifiable>\n";
  };
  EXPECT_EQ(ExportText("Edition/Dossier"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
            "<Dossier Type=\"\">\n"
            "   <Valeur/>\n"
            "   <ValeurModifiable>OUI</ValeurModifiable>\n" +
                item("OUI") + "   </RapportTemporaire>\n" + item("NON") +
                "      <Chapitre Type=\"\">\n"
                "         <Valeur/>\n"
                "         <ValeurModifiable>NON</ValeurModifiable>\n"
                "         <Titre Type=\"DR_STRING\">\n"
                "            <Valeur>Synthèse</Valeur>\n"
                "            <ValeurModifiable>NON</ValeurModifiable>\n"
                "         </Titre>\n"
                "         <PresenceUser Type=\"DR_BOOLEAN\">\n"
                "            <Valeur>true</Valeur>\n"
                "            <ValeurModifiable>NON</ValeurModifiable>\n"
                "         </PresenceUser>\n"
                "         <Presence Type=\"DR_BOOLEAN\">\n"
                "            <Valeur>true</Valeur>\n"
                "            <ValeurModifiable>NON</ValeurModifiable>\n"
                "         </Presence>\n"
                "         <Identifiant Type=\"\">\n"
                "            <Valeur/>\n"
                "            <ValeurModifiable>NON</ValeurModifiable>\n"
                "            <NomDll Type=\"DR_STRING\">\n"
                "               <Valeur>vrdgraphs.dll</Valeur>\n"
                "               <ValeurModifiable>NON</ValeurModifiable>\n"
                "            </NomDll>\n"
                "            <Numero Type=\"DR_INTEGER\">\n"
                "               <Valeur>2</Valeur>\n"
                "               <ValeurModifiable>NON</ValeurModifiable>\n"
                "            </Numero>\n"
                "         </Identifiant>\n"
                "         <ModeleTitre Type=\"DR_STRING\">\n"
                "            <Valeur>TITRE_CACHE</Valeur>\n"
                "            <ValeurModifiable>NON</ValeurModifiable>\n"
                "         </ModeleTitre>\n"
                "         <TypeImpression Type=\"DR_STRING\">\n"
                "            <Valeur>IMPRESSION_CONDITIONNELLE</Valeur>\n"
                "            <ValeurModifiable>NON</ValeurModifiable>\n"
                "         </TypeImpression>\n"
                "      </Chapitre>\n"
                "   </RapportTemporaire>\n"
                "</Dossier>\n");
}

TEST_F(VisitorTest, ANewVisitReplacesTheTreeAndLeavesItsSiblingsAlone) {
  // A neighbouring key under the same parent, set before any visit; it must still read 2 after
  // both, which clearing the whole of Edition/Dossier would break.
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "Edition/Dossier/SelectionRapport", 2), YWN_OK);
  auto premier = MakeRapport({{"A", {{"a1", "m.dll", 1, Document::integre, Document::toujours},
                                      {"a2", "m.dll", 2, Document::integre, Document::toujours}}}});
  Write(*premier);
  ASSERT_EQ(ItemCount(), 3);
  auto second = MakeRapport({{"B", {{"b1", "n.dll", 9, Document::isole, Document::toujours}}}});
  Write(*second);
  // Head plus the single new document; appending to the earlier tree would give 4.
  ASSERT_EQ(ItemCount(), 2);
  int32_t list = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &list), YWN_OK);
  reg->SetPosition(list, 1);
  // Position 1 held chapter "A" after the first visit, so finding "B" there shows the old items
  // are gone.
  EXPECT_EQ(ReadString("Chapitre/Titre", list), "B");
  EXPECT_EQ(ReadString("Chapitre/Identifiant/NomDll", list), "n.dll");
  reg->CloseDomain(list);
  EXPECT_EQ(ReadInteger("Edition/Dossier/SelectionRapport"), 2);
}

// Items come from documents, so a chapter with none leaves no trace, not even its title.
TEST_F(VisitorTest, AReportWithoutDocumentsLeavesTheEmptyHeadOnly) {
  auto rapport = MakeRapport({{"Vide", {}}});
  Write(*rapport);
  EXPECT_EQ(ItemCount(), 1);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire/Chapitre"), YWN_KEY_MISSING);
}

// Reuses one visitor for two reports, unlike the replacement test above, so state left from the
// first visit would show. The count is the head plus b1; carrying on the first list would give 3.
TEST_F(VisitorTest, VisitingTwiceWithOneVisitorStartsAfresh) {
  auto premier = MakeRapport({{"A", {{"a1", "m.dll", 1, Document::integre, Document::toujours}}}});
  auto second = MakeRapport({{"B", {{"b1", "n.dll", 9, Document::isole, Document::toujours}}}});
  VisitorRapportTemporaire visitor;
  premier->accept(visitor);
  second->accept(visitor);
  EXPECT_EQ(ItemCount(), 2);
}

TEST_F(VisitorTest, MissingRegistryFailsBeforeWritingAnything) {
  struct Case {
    const char* what;
    std::function<void()> hide;
  };
  // Three ways to lose the registry: the library cannot be loaded, its entry point cannot be
  // found, or both are there but no store exists. They must end in the same exception and the same
  // single report.
  const Case cases[] = {
      {"library missing", [] { wyq::loader::HideLibraryForTests("ywnkeeper.dll"); }},
      {"entry point missing", [] { wyq::loader::HideSymbolForTests("GetYwnstore"); }},
      {"host registry missing", [] { DestroyYwnstore(); }},
  };
  for (const Case& c : cases) {
    c.hide();
    auto rapport = MakeRapport({{"A", {{"a1", "m.dll", 1, Document::integre, Document::toujours}}}});
    // Drops earlier reports so that the count of one below belongs to this case alone.
    wyq::Assert::ClearReports();
    try {
      Write(*rapport);
      ADD_FAILURE() << c.what;
    } catch (const AssertionError& e) {
      EXPECT_STREQ(e.what(), "DataRegistry non accessible.") << c.what;
    }
    // Fatal on purpose: the next lines index the first report, which must exist.
    ASSERT_EQ(wyq::Assert::Reports().size(), 1u) << c.what;
    EXPECT_EQ(wyq::Assert::Reports()[0].expression, "_ywn_store") << c.what;
    EXPECT_EQ(wyq::Assert::Reports()[0].level, 1) << c.what;
    // Lifts the hiding before the next case, which would otherwise run with two causes of failure
    // at once.
    wyq::loader::ClearHiddenForTests();
    ASSERT_TRUE(CreateYwnstore());
    // Fetches the pointer again because the third case destroyed the store that reg referred to.
    ASSERT_TRUE(GetYwnstore(&reg));
    EXPECT_FALSE(Exists("Edition")) << c.what;
  }
}

// Calls the visit methods directly, skipping the report's accept. The message is the one given for
// a missing registry, although the fixture's registry exists here.
TEST_F(VisitorTest, ElementsVisitedWithoutTheirReportFail) {
  Chapitre chapitre("A", true);
  DocumentDll document("a1", "m.dll", 1, true, Document::integre, Document::toujours);
  VisitorRapportTemporaire visitor;
  EXPECT_THROW(visitor.visit_chapitre(chapitre), AssertionError);
  try {
    // Same visitor as the failed chapter visit: that failure must not leave it able to write a
    // document.
    visitor.visit_document_dll(document);
    ADD_FAILURE();
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "DataRegistry non accessible.");
  }
  EXPECT_FALSE(Exists("Edition"));
}

}  // namespace
}  // namespace vrd::test
