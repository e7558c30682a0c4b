// The print-out: which pages it lists and how it brackets documents for the
// engine.
#include <gtest/gtest.h>

#include "dialogs_OWL/Prnoutcl.h"
#include "print_fixture.h"

namespace vrdscreens::test {
namespace {

using PrintOut = PrintFixture;

TEST_F(PrintOut, ListsSelectedVisiblePagesInTreeOrder) {
  // Only a2 carries the trailing false, which leaves it out of the list; the other pages keep
  // MakeTree's defaults.
  auto tree = MakeTree({{"A", "a1"}, {"A", "a2", true, PORTRAIT, false}, {"A", "a3"}, {"B", "b1"}, {"B", "b2"}});
  // A hidden page is left out too.
  TElementPrn* b = tree->GetFirstChild()->GetFirstChild()->GetNextSibling();
  // This is b2, the second page of the second document; b1 is built the same way and stays listed,
  // so visibility alone drops b2.
  b->GetFirstChild()->GetNextSibling()->SetVisible(false);
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  TMDIPrintOut printout(nullptr, tree.get(), &client);
  printout.BeginPrinting();
  ASSERT_NE(printout.GetPage(2), nullptr);
  EXPECT_EQ(printout.GetPage(0)->GetName(), "a1");
  EXPECT_EQ(printout.GetPage(1)->GetName(), "a3");
  EXPECT_EQ(printout.GetPage(2)->GetName(), "b1");
  EXPECT_EQ(printout.GetPage(3), nullptr);
  // HasPage counts from 1 and GetPage from 0: with three pages listed, HasPage(3) is true while
  // GetPage(3) is null.
  EXPECT_TRUE(printout.HasPage(3));
  EXPECT_FALSE(printout.HasPage(4));
  EXPECT_FALSE(printout.HasPage(0));
  printout.EndPrinting();
  EXPECT_FALSE(printout.HasPage(1));
}

TEST_F(PrintOut, BracketsEachDocumentAndCreatesItsPagesOnce) {
  auto tree = MakeTree({{"A", "a1"}, {"A", "a2"}, {"B", "b1"}});
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  {
    // EndPrinting is not called here, so the closing "EventDocEnd A" has to be logged by the time
    // this block destroys the printout.
    TMDIPrintOut printout(nullptr, tree.get(), &client);
    printout.BeginPrinting();
    const VRD::Rect rect{0, 0, 100, 100};
    // The order covers a second page of the same document, a change of document, and a return to
    // one already closed.
    for (size_t i : {0, 1, 2, 0}) printout.AffichePage(printout.GetPage(i), nullptr, rect, true);
    printout.AffichePage(nullptr, nullptr, rect, true);  // draws nothing
  }
  // A's pages are created once: coming back to it logs ReCreeLeDocument, not CreeLesPages. Page
  // numbers restart per document, so b1, third in the list, is 1/1.
  EXPECT_EQ(vrdengine::Events(),
            (std::vector<std::string>{"CreeLesPages A", "EventDocBegin A", "ImprimePage a1 (1/2, preview)",
                                      "ReCreeLeDocument A", "ImprimePage a2 (2/2, preview)", "EventDocEnd A",
                                      "CreeLesPages B", "EventDocBegin B", "ImprimePage b1 (1/1, preview)",
                                      "EventDocEnd B", "ReCreeLeDocument A", "EventDocBegin A",
                                      "ImprimePage a1 (1/2, preview)", "EventDocEnd A"}));
}

TEST_F(PrintOut, PreparingNeedsClientWindowAndDocumentParent) {
  auto tree = MakeTree({{"A", "a1"}});
  TMDIPrintOut without_client(nullptr, tree.get(), nullptr);
  // Listing pages works without a client window; only PreparePage requires one.
  without_client.BeginPrinting();
  EXPECT_THROW(without_client.PreparePage(without_client.GetPage(0)), std::logic_error);
  // Both failures throw the same exception type, so the reported expression tells which check
  // stopped the call.
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "_client");

  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  TMDIPrintOut printout(nullptr, tree.get(), &client);
  // The page is built outside any tree, so it has no parent document; with a client supplied, the
  // failure moves on to DocInfo.
  TPagePrn stray("seule", true, PORTRAIT, 1);
  EXPECT_THROW(printout.PreparePage(&stray), std::logic_error);
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "DocInfo");
}

}  // namespace
}  // namespace vrdscreens::test
