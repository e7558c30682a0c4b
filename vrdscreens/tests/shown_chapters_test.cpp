// "Voir sélection" in the preview: a ticked document is listed with the
// chapters above it even when a chapter's own mark says unticked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/edition_param.h"
#include "print_fixture.h"
#include "vrdscreens/edition_autonome.h"

namespace vrdscreens::test {
namespace {

class ShownChapters : public PrintFixture {};

std::vector<std::string> Rows(const TClientPrint& client) {
  std::vector<std::string> rows;
  for (int32_t i = 0; i < client.ListBox->GetCount(); ++i) rows.push_back(client.ListBox->ElementAt(i)->GetName());
  return rows;
}

TEST_F(ShownChapters, ATickedDocumentIsListedUnderAChapterMarkedUnticked) {
  // Rapport / Chapitre / A (a1), B (b1, not ticked), then a document of the
  // report's top level, not ticked.
  std::unique_ptr<TElementPrn> tree = MakeTree({{"A", "a1"}, {"B", "b1", true, PORTRAIT, false}});
  tree->Add(std::make_unique<TDocumentPrn>("C", 7))->SetEtatSelection(0);
  ZelEditionParam session{true, false, true, false};
  TClientPrint client(nullptr, false, nullptr, nullptr, &session, false, "Dupont", false, false, -1);
  client.Attr.W = 800;
  client.Attr.H = 600;
  client.SetRoot(tree.get());
  client.Create();
  TElementPrn* chapitre = tree->GetFirstChild();
  chapitre->SetEtatSelection(0);  // the chapter's own mark, its document A still ticked

  client.EvCommand(5019);
  EXPECT_EQ(Rows(client), (std::vector<std::string>{"Chapitre", "A", "a1"}));
  EXPECT_TRUE(chapitre->IsVisible());
  EXPECT_FALSE(tree->GetFirstChild()->GetNextSibling()->IsVisible());  // C: nothing shown under it
}

}  // namespace
}  // namespace vrdscreens::test
