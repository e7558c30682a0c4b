// The document list of the print and export dialog 1414 follows the report
// tree whatever a hurried user does with it, in any order: ticks, double
// clicks, keys, the expand, collapse, show and tick buttons, the page and
// printer set-up, another report type, the mouse's button held on a line
// across them and let go.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "print_fixture.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrdscreens::test {
namespace {

using Dlg = dialogs::PrintDialog;

// Ch1 (A: a1, a2, a3; Ch2 (B: b1)), C (c1, c2), D (a document without pages).
std::unique_ptr<TElementPrn> MakeNestedReport(const std::string& name) {
  auto root = std::make_unique<TElementPrn>(TElementPrn::RACINE, name);
  root->SetRacineRapport(true);
  TElementPrn* ch1 = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Ch1"));
  TDocumentPrn* a = ch1->Add(std::make_unique<TDocumentPrn>("A", 1));
  for (const char* page : {"a1", "a2", "a3"}) a->AddPage(page);
  TElementPrn* ch2 = ch1->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Ch2"));
  ch2->Add(std::make_unique<TDocumentPrn>("B", 1))->AddPage("b1");
  TDocumentPrn* c = root->Add(std::make_unique<TDocumentPrn>("C", 1));
  for (const char* page : {"c1", "c2"}) c->AddPage(page);
  root->Add(std::make_unique<TElementPrn>(TElementPrn::DOCUMENT, "D"));
  return root;
}

// What the list must show of the tree under `parent`: the elements the
// list takes (all of them while everything is shown, else the shown ones),
// indented two spaces a level, the children of an open element under it.
void TreeLines(const TElementPrn* parent, bool showAll, std::vector<std::string>& lines) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    if (!e->IsVisible(showAll)) continue;
    lines.push_back(std::string(2 * static_cast<size_t>(e->GetIndentLevel()), ' ') + e->SupprCaracEchappement());
    if (e->GetDeveloppe()) TreeLines(e, showAll, lines);
  }
}

// The list as the user sees it, indented two spaces a level.
std::vector<std::string> Shown(dialogs::DocumentList& list) {
  std::vector<std::string> lines = list.Lines();
  for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i)
    lines[static_cast<size_t>(i)].insert(0, 2 * static_cast<size_t>(list.Depth(i)), ' ');
  return lines;
}

class PrintDialogGestures : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    dialogs::SetPageSetupScript([](dialogs::PageSetup& setup) {
      setup.margin_left += 100;
      return true;
    });
    dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup&) { return true; });
  }
};

TEST_F(PrintDialogGestures, AfterEveryGestureTheListShowsTheTree) {
  const struct {
    const char* name;
    std::function<void(Dlg&)> run;
  } gestures[] = {
      {"tick A", [](Dlg& d) { d.List().ToggleCheck(1); }},
      {"tick a2", [](Dlg& d) { d.List().ToggleCheck(3); }},
      {"tick the last line", [](Dlg& d) { d.List().ToggleCheck(d.List().Count() - 1); }},
      {"double click Ch1", [](Dlg& d) { d.List().DoubleClick(0); }},
      {"double click A", [](Dlg& d) { d.List().DoubleClick(1); }},
      {"select a3", [](Dlg& d) { d.List().Select(4); }},
      {"space", [](Dlg& d) { d.List().Key(dialogs::kKeySpace); }},
      {"down", [](Dlg& d) { d.List().Key(dialogs::kKeyDown); }},
      {"Tout développer", [](Dlg& d) { d.Press(Dlg::ExpandAll); }},
      {"Tout réduire", [](Dlg& d) { d.Press(Dlg::CollapseAll); }},
      {"Voir sélection", [](Dlg& d) { d.Press(Dlg::ShowSelection); }},
      {"Tout voir", [](Dlg& d) { d.Press(Dlg::ShowAll); }},
      {"Tout décocher", [](Dlg& d) { d.Press(Dlg::UncheckAll); }},
      {"Tout cocher", [](Dlg& d) { d.Press(Dlg::CheckAll); }},
      {"Sélection par défaut", [](Dlg& d) { d.Press(Dlg::DefaultSelection); }},
      {"Mise en page", [](Dlg& d) { d.Press(Dlg::PageSetup); }},
      {"Imprimante", [](Dlg& d) { d.Press(Dlg::PrinterSetup); }},
      {"the other report type", [](Dlg& d) { d.Choose(1); }},
      {"button held on A, moved onto a2",
       [](Dlg& d) {
         int32_t x = 0, y = 0, to_x = 0, to_y = 0;
         if (!d.List().SpotPoint(1, dialogs::DocumentList::Text, x, y)) return;
         d.List().SpotPoint(3, dialogs::DocumentList::Text, to_x, to_y);
         d.List().ButtonDown(x, y);
         d.List().MoveMouse(to_x, to_y);
       }},
      {"button let go on the last line",
       [](Dlg& d) {
         int32_t x = 0, y = 0;
         if (d.List().SpotPoint(d.List().Count() - 1, dialogs::DocumentList::Text, x, y)) d.List().ButtonUp(x, y);
       }},
  };
  int32_t checked = 0;
  for (const auto& first : gestures) {
    for (const auto& second : gestures) {
      TElementPrn types(TElementPrn::RACINE, "Types");
      types.Add(MakeNestedReport("Rapport"));
      types.Add(MakeNestedReport("Autre"));
      OWL::TWindow parent(nullptr);
      TClientPrint client(&parent, false, nullptr, nullptr, nullptr, false, "Dupont", false, false, -1);
      client.ListEdition->ListeTypes = &types;
      client.SetRoot(types.GetFirstChild());
      client.ModeEdition = 3;
      std::vector<std::string> wrong;
      dialogs::SetPrintDialogScript([&](Dlg& d) {
        for (const auto* gesture : {&first, &second}) {
          gesture->run(d);
          std::vector<std::string> tree;
          TreeLines(::GetRoot(), client.GetPositionBoutonToutVoir() == 1, tree);
          ++checked;
          if (Shown(d.List()) != tree) wrong.push_back(gesture->name);
        }
        d.Press(Dlg::Cancel);
      });
      client.ExecuteTImpAperExpDocumentDlg();
      EXPECT_TRUE(wrong.empty()) << first.name << ", then " << second.name << ": the list differs after "
                                 << ::testing::PrintToString(wrong);
      client.ListEdition->ListeTypes = nullptr;  // the types go with the loop
      client.SetRoot(nullptr);
    }
  }
  EXPECT_EQ(checked, static_cast<int32_t>(2 * std::size(gestures) * std::size(gestures)));
}

}  // namespace
}  // namespace vrdscreens::test
