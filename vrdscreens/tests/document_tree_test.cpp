// The document tree list: a report tree listed, drawn, ticked, expanded,
// collapsed and located.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/ListeElements.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "owl/traitement_defaut.h"
#include "suite/log_capture.h"
#include "wyq/assert.h"

namespace vrdscreens::test {
namespace {

using OWL::traitement_defaut::Evenement;

// The times the list box's own handling of that event ran.
int32_t Defaut(const OWL::TListBox& list, Evenement evenement) {
  return OWL::traitement_defaut::Nombre(list, evenement);
}

// Rapport
//   Ch&apitre 1: A (a1, a2), B (b1)
//   Chapitre 2: C (c1, c2, c3)
//   Sommaire (s1), the table of contents
struct Report {
  std::unique_ptr<TElementPrn> root = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Rapport");
  TElementPrn *ch1, *ch2;
  TDocumentPrn *a, *b, *c, *sommaire;
  Report() {
    ch1 = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Ch&apitre 1"));
    a = ch1->Add(std::make_unique<TDocumentPrn>("A", 1));
    a->AddPage("a1");
    a->AddPage("a2");
    b = ch1->Add(std::make_unique<TDocumentPrn>("B", 1));
    b->AddPage("b1");
    ch2 = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre 2"));
    c = ch2->Add(std::make_unique<TDocumentPrn>("C", 1));
    for (const char* p : {"c1", "c2", "c3"}) c->AddPage(p);
    sommaire = root->Add(std::make_unique<TDocumentPrn>("Sommaire", 1));
    sommaire->AddPage("s1");
    sommaire->SetSommaire(true);
  }
};

// Each row as its text, indented two spaces a level.
std::vector<std::string> Rows(const TListBoxPrint& list) {
  std::vector<std::string> rows;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    char text[128];
    list.GetString(text, sizeof text, i);
    rows.push_back(std::string(2 * list.ElementAt(i)->GetIndentLevel(), ' ') + text);
  }
  return rows;
}

class DocumentTree : public ::testing::Test {
 protected:
  DocumentTree() : list(&client, 100, 0, 0, 200, 400, &module) {
    client.SetRoot(report.root.get());
    list.Attr.Style |= LBS_NOTIFY;
    wyq::Assert::ClearReports();
  }
  // The top-level rows only, every element collapsed.
  void ListTopLevel() {
    for (auto* e = report.root->GetFirstChild(); e; e = e->GetNextSibling()) {
      list.SetItemData(list.AddString(e->SupprCaracEchappement()), reinterpret_cast<uintptr_t>(e));
    }
  }
  void ListAll() { PourChaqueEnfant(report.root.get(), AjouteElement{&list, false}, true); }
  int32_t RowOf(const TElementPrn* e) const {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      if (list.ElementAt(i) == e) return i;
    }
    return -1;
  }
  // How many times the client was told of a check change since the last
  // call: the scopes its handler opened, as the trace logged them.
  int64_t Notifications() {
    const std::vector<suite::test::LogLine> lines = logged.Lines("tessaly.vrd", "DEBUG");
    const int64_t told = std::count_if(lines.begin(), lines.end(), [](const suite::test::LogLine& line) {
      return line.text == "Enter TClientPrint::HandleSelChngFromListBoxEx";
    });
    logged.Clear();
    return told;
  }
  // A point on row `row`: `x` pixels from its left edge.
  OWL::TPoint On(int32_t row, int32_t x) {
    OWL::TRect r;
    list.GetItemRect(row, r);
    return {r.left + x, r.top + 5};
  }

  Report report;
  OWL::TModule module{"vrdscreens"};
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  TListBoxPrint list;
  suite::test::LogCapture logged;
};

const std::vector<std::string> kWholeTree{"Chapitre 1", "  A",    "    a1", "    a2", "  B",    "    b1",
                                          "Chapitre 2", "  C",    "    c1", "    c2", "    c3", "Sommaire",
                                          "  s1"};

TEST_F(DocumentTree, ListsTheWholeTreeDepthFirstWithItsElements) {
  report.c->GetFirstChild()->GetNextSibling()->SetVisible(false);  // c2
  report.ch1->GetFirstChild()->GetNextSibling()->SetVisible(false);  // B and so b1
  ListAll();
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chapitre 1", "  A", "    a1", "    a2", "Chapitre 2", "  C",
                                                  "    c1", "    c3", "Sommaire", "  s1"}));
  EXPECT_EQ(list.ElementAt(1), report.a);
  EXPECT_TRUE(report.ch1->GetDeveloppe());
  EXPECT_TRUE(report.a->GetDeveloppe());
  EXPECT_FALSE(report.a->GetFirstChild()->GetDeveloppe());
  // A refused element still has its ancestors brought in line.
  EXPECT_EQ(report.b->CoherenceCalls(), 1);
  EXPECT_EQ(report.b->GetFirstChild()->CoherenceCalls(), 0);
  // Shown all, the hidden ones are listed too.
  list.ClearList();
  PourChaqueEnfant(report.root.get(), AjouteElement{&list, true}, true);
  EXPECT_EQ(Rows(list), kWholeTree);
}

TEST_F(DocumentTree, ExpandsAndCollapsesOneElementInPlace) {
  ListTopLevel();
  int32_t position = 0;
  // Without a selected row nothing changes.
  PourChaqueEnfant(report.ch1, DeveloppeElement{&list, 0, position, true}, true);
  EXPECT_EQ(list.GetCount(), 3);

  list.SetSelIndex(0);
  PourChaqueEnfant(report.ch1, DeveloppeElement{&list, 0, position, true}, true);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chapitre 1", "  A", "  B", "Chapitre 2", "Sommaire"}));
  EXPECT_EQ(position, 2);
  // Expanded further by hand, then the chapter collapsed: every deeper row
  // after it goes, their flags cleared, up to the next chapter.
  position = 1;
  list.SetSelIndex(1);
  PourChaqueEnfant(report.a, DeveloppeElement{&list, 1, position, true}, true);
  report.a->SetDeveloppe(true);
  list.SetSelIndex(0);
  PourChaqueEnfant(report.ch1, DeveloppeElement{&list, 0, position, false}, true);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chapitre 1", "Chapitre 2", "Sommaire"}));
  EXPECT_FALSE(report.a->GetDeveloppe());
}

// While everything is shown the list holds the elements not shown too:
// collapsing an element whose children are all hidden still takes their rows
// away; expanding it again lists only the children that are shown.
TEST_F(DocumentTree, CollapsingWhileAllIsShownTakesAwayTheHiddenRows) {
  for (TElementPrn* c = report.c->GetFirstChild(); c; c = c->GetNextSibling()) c->SetVisible(false);
  PourChaqueEnfant(report.root.get(), AjouteElement{&list, true}, true);
  ASSERT_EQ(Rows(list), kWholeTree);
  int32_t position = RowOf(report.c);
  list.SetSelIndex(position);
  PourChaqueEnfant(report.c, DeveloppeElement{&list, 1, position, false}, true);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chapitre 1", "  A", "    a1", "    a2", "  B", "    b1",
                                                  "Chapitre 2", "  C", "Sommaire", "  s1"}));
  PourChaqueEnfant(report.c, DeveloppeElement{&list, 1, position, true}, true);
  EXPECT_EQ(list.GetCount(), 10);
}

TEST_F(DocumentTree, ChoosesTheImageOfEachKindAndState) {
  struct Case {
    TElementPrn* element;
    int32_t state;
    bool expanded;
    bool book;
    int32_t image;
  };
  auto page = std::make_unique<TPagePrn>("p", true, PORTRAIT, 1);
  TElementPrn other(static_cast<TElementPrn::Kind>(9), "x");
  const std::vector<Case> cases{
      {report.ch1, 0, true, false, 8},  {report.ch1, 1, true, false, 6},  {report.ch1, 2, true, false, 10},
      {report.ch1, 0, false, false, 9}, {report.ch1, 1, false, false, 7}, {report.ch1, 2, false, false, 11},
      {report.a, 0, false, true, 3},    {report.a, 1, false, true, 0},    {report.a, 2, true, true, 0},
      {report.b, 0, false, false, 4},   {report.b, 1, false, false, 1},   {report.b, 2, true, false, 13},
      {report.a, 0, false, false, 5},   {report.a, 1, false, false, 2},   {report.a, 2, false, false, 14},
      {page.get(), 0, false, false, 4}, {page.get(), 1, false, false, 1}, {page.get(), 2, false, false, 1},
      {&other, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    c.element->SetEtatSelection(c.state);
    c.element->SetDeveloppe(c.expanded);
    c.element->SetBook(c.book);
    OWL::TPoint p{5, 5};
    list.SetCurrentBmp(c.element, p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, c.image * 16) << c.element->GetName() << " state " << c.state;
  }
}

TEST_F(DocumentTree, DrawsARowWithItsImageAndText) {
  ListAll();
  OWL::MEASUREITEMSTRUCT m{-1, 7};
  list.MeasureItem(m);
  EXPECT_EQ(m.itemHeight, 0);
  m.itemID = 0;
  list.MeasureItem(m);
  EXPECT_EQ(m.itemHeight, 18);

  // Page a2 (depth 2), unticked and selected: highlight with grey text.
  report.a->GetFirstChild()->GetNextSibling()->SetEtatSelection(0);
  OWL::TRecordingDC dc;
  dc.surface = std::make_unique<OWL::TBitmap>(200, 400, 0x123456);
  OWL::DRAWITEMSTRUCT d{3, ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS, &dc, {}, list.GetItemData(3)};
  list.GetItemRect(3, d.rcItem);
  EXPECT_EQ(d.rcItem, (OWL::TRect{0, 54, 200, 72}));
  list.DrawItem(d);
  ASSERT_EQ(dc.ops.size(), 4u);
  const int32_t text_left = 2 + 3 * 18;  // 2 + (depth + 1) x W
  EXPECT_EQ(dc.ops[0].op, "FillRect");
  EXPECT_EQ(dc.ops[0].rect, (OWL::TRect{text_left + 1, 55, 200, 72}));
  EXPECT_EQ(dc.ops[0].color, OWL::kSysHighlight);
  EXPECT_EQ(dc.ops[1].op, "TextOut");
  EXPECT_EQ(dc.ops[1].text, "a2");
  EXPECT_EQ(dc.ops[1].color, OWL::kGray);
  EXPECT_EQ(dc.ops[1].rect.left, text_left + 2);
  EXPECT_EQ(dc.ops[1].rect.top, 54 + (18 - 13) / 2);
  EXPECT_EQ(dc.ops[2].op, "BitBlt");
  EXPECT_EQ(dc.ops[2].rect, (OWL::TRect{2 + 2 * 18, 55, 2 + 3 * 18, 71}));  // one image high
  EXPECT_EQ(dc.ops[2].source.y, 4 * 16);
  EXPECT_EQ(dc.ops[3].op, "DrawFocusRect");
  // The image's transparent pixels show the window colour, its square its shade.
  EXPECT_EQ(dc.surface->GetPixel(2 + 2 * 18, 55), OWL::kSysWindow);
  EXPECT_EQ(dc.surface->GetPixel(2 + 2 * 18 + 5, 55 + 5), 0x323232u);

  // Ticked and not selected: window colours, and the focus frame erased.
  dc.ops.clear();
  d.itemID = 0;
  d.itemData = list.GetItemData(0);
  d.itemState = 0;
  list.GetItemRect(0, d.rcItem);
  list.DrawItem(d);
  EXPECT_EQ(dc.ops[0].color, OWL::kSysWindow);
  EXPECT_EQ(dc.ops[1].color, OWL::kSysWindowText);
  EXPECT_EQ(dc.ops[3].op, "FrameRect");

  // Rows without data, without text or without a device context draw nothing.
  dc.ops.clear();
  d.itemData = 0;
  list.DrawItem(d);
  d.itemData = list.GetItemData(0);
  d.hDC = nullptr;
  list.DrawItem(d);
  d.hDC = &dc;
  d.itemID = 99;
  list.DrawItem(d);
  EXPECT_TRUE(dc.ops.empty());
}

TEST_F(DocumentTree, ClicksInTheMarginOnTheCheckAndOnTheText) {
  ListAll();
  list.SetSelIndex(0);
  const int32_t a1 = 2;  // depth 2: margin 0-35, check 36-53
  // Margin: remembered, nothing else.
  logged.Clear();
  list.EvLButtonDown(0, On(a1, 10));
  EXPECT_EQ(list.LastClickedIndex, a1);
  EXPECT_EQ(list.GetSelIndex(), 0);
  EXPECT_EQ(Defaut(list, Evenement::ButtonDown), 0);
  EXPECT_EQ(Notifications(), 0);
  // Check image: ticked off, selection unchanged, client told.
  list.EvLButtonDown(0, On(a1, 40));
  EXPECT_EQ(report.a->GetFirstChild()->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(report.a->GetEtatSelectionEx(false), 2);
  EXPECT_EQ(report.ch1->GetEtatSelectionEx(false), 2);
  EXPECT_EQ(list.GetSelIndex(), 0);
  EXPECT_EQ(Notifications(), 1);
  // Text: the default handling selects the row and notifies.
  list.EvLButtonDown(0, On(a1, 80));
  EXPECT_EQ(list.GetSelIndex(), a1);
  EXPECT_EQ(Defaut(list, Evenement::ButtonDown), 1);
  EXPECT_EQ(Notifications(), 0);
  // Below the rows: no row hit.
  list.EvLButtonDown(0, {10, 390});
  EXPECT_EQ(list.LastClickedIndex, -1);

  // With no row selected, a check click in the client's list does nothing.
  list.SetSelIndex(-1);
  list.EvLButtonDown(0, On(0, 5));
  EXPECT_EQ(report.ch1->GetEtatSelectionEx(false), 2);
  EXPECT_EQ(Notifications(), 0);

  // In the dialog's list the clicked row becomes selected too.
  OWL::TWindowEx dialog(nullptr);
  TListBoxPrint dialog_list(&dialog, 1136, &client, &module);
  dialog_list.Attr.W = 200;
  PourChaqueEnfant(report.root.get(), AjouteElement{&dialog_list, false}, true);
  dialog_list.EvLButtonDown(0, On(6, 5));  // Chapitre 2's check
  EXPECT_EQ(dialog_list.GetSelIndex(), 6);
  EXPECT_EQ(report.ch2->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(report.c->GetFirstChild()->GetEtatSelectionEx(false), 0);
}

TEST_F(DocumentTree, TogglesWithTheSpaceBarAndRestoresAPartialState) {
  ListAll();
  report.a->GetFirstChild()->SetEtatSelection(0);
  report.a->GetFirstChild()->CoherenceSuperieure(false);
  list.SetSelIndex(1);  // A, partly selected
  struct Step {
    int32_t state, previous;
  };
  // 2 -> its previous state (0), then 0 -> 1, 1 -> 0.
  logged.Clear();
  for (const Step& s : {Step{0, 2}, Step{1, 0}, Step{0, 1}}) {
    list.EvKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(report.a->GetEtatSelectionEx(false), s.state);
    EXPECT_EQ(report.a->GetEtatSelectionPrecedent(), s.previous);
    EXPECT_EQ(report.a->GetFirstChild()->GetNextSibling()->GetEtatSelectionEx(false), s.state);
    EXPECT_EQ(Notifications(), 1);
  }
  EXPECT_EQ(report.ch1->GetEtatSelectionEx(false), 2);  // B still ticked
  list.EvKeyDown(VK_DOWN, 1, 0);
  EXPECT_EQ(Defaut(list, Evenement::Key), 1);
  EXPECT_EQ(Notifications(), 0);

  list.CheckAllItems(false);
  EXPECT_EQ(report.root->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(report.c->GetFirstChild()->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(Notifications(), 1);
  list.CheckAllItems(true);
  EXPECT_EQ(report.ch1->GetEtatSelectionEx(false), 1);
  EXPECT_EQ(Notifications(), 1);
}

TEST_F(DocumentTree, DoubleClickActsOnlyOnTheLastPressedRowOutsideItsMargin) {
  ListAll();
  list.EvLButtonDown(0, On(1, 60));  // A's text: selected
  list.EvLButtonDblClk(0, On(1, 10));  // in the margin
  EXPECT_EQ(Defaut(list, Evenement::DblClk), 0);
  list.EvLButtonDblClk(0, On(1, 60));
  EXPECT_EQ(Defaut(list, Evenement::DblClk), 1);
  list.EvLButtonDown(0, On(2, 80));  // a page: no children
  list.EvLButtonDblClk(0, On(2, 80));
  EXPECT_EQ(Defaut(list, Evenement::DblClk), 1);
  list.LastClickedIndex = 0;  // another row than the selected one
  list.EvLButtonDblClk(0, On(2, 80));
  EXPECT_EQ(Defaut(list, Evenement::DblClk), 1);
}

TEST_F(DocumentTree, ExpandsAndCollapsesEverythingKeepingTheSelection) {
  ListTopLevel();
  list.SetSelIndex(1);  // Chapitre 2
  list.ToutDevelopper();
  EXPECT_EQ(Rows(list), kWholeTree);
  EXPECT_EQ(list.ElementAt(list.GetSelIndex()), report.ch2);
  EXPECT_TRUE(report.c->GetDeveloppe());
  EXPECT_TRUE(list.RedrawOn());
  ASSERT_GE(list.Received().size(), 2u);
  EXPECT_EQ(list.Received()[list.Received().size() - 2].msg, WM_SETREDRAW);

  client.Create();
  list.SetSelIndex(9);  // c2
  list.ToutRefermer();
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chapitre 1", "Chapitre 2", "Sommaire"}));
  EXPECT_EQ(list.GetSelIndex(), 1);
  EXPECT_FALSE(report.c->GetDeveloppe());
  EXPECT_FALSE(report.ch2->GetDeveloppe());
  ASSERT_FALSE(client.Received().empty());
  EXPECT_EQ(client.Received().back().msg, WM_COMMAND);
  EXPECT_EQ(client.Received().back().wparam, OWL::MakeCommandWParam(100, LBN_SELCHANGE));

  // Expanding keeps a selected page selected.
  list.ToutDevelopper();
  const int32_t c2 = RowOf(report.c) + 2;
  list.SetSelIndex(c2);
  list.ToutDevelopper();
  EXPECT_EQ(list.GetSelIndex(), c2);
  list.ToutRefermer();
  EXPECT_EQ(list.GetSelIndex(), 1);
  list.SetSelIndex(-1);
  list.ToutRefermer();  // nothing selected: nothing done
  EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(DocumentTree, LocatesAndReselectsElementsAndPages) {
  ListAll();
  TElementPrn* element = report.root.get();
  int32_t page = 7;
  list.LocaliseSelection(element, page);  // nothing selected: untouched
  EXPECT_EQ(element, report.root.get());
  EXPECT_EQ(page, 7);
  list.SetSelIndex(RowOf(report.a->GetFirstChild()->GetNextSibling()));
  list.LocaliseSelection(element, page);
  EXPECT_EQ(element, report.a);
  EXPECT_EQ(page, 2);
  list.SetSelIndex(RowOf(report.ch2));
  list.LocaliseSelection(element, page);
  EXPECT_EQ(element, report.ch2);
  EXPECT_EQ(page, 0);

  struct Case {
    TElementPrn* element;
    int32_t page;
    bool expanded;
    int32_t row;
  };
  TElementPrn stranger(TElementPrn::DOCUMENT, "X");
  const std::vector<Case> cases{
      {nullptr, 0, true, 0},     {report.a, 3, true, 3},  {report.a, 1, true, 2},  {report.a, 0, true, 1},
      {report.a, 2, false, 1},   {report.b, 1, true, 4},  {report.c, 3, true, 10}, {&stranger, 1, true, 10},
  };
  for (const Case& c : cases) {
    c.element && c.element != &stranger ? c.element->SetDeveloppe(c.expanded) : void();
    list.RepositionneSelection(c.element, c.page);
    EXPECT_EQ(list.GetSelIndex(), c.row) << (c.element ? c.element->GetName() : "Null") << " " << c.page;
  }
  // A page goes back to its own row, whatever pages are listed before it:
  // with c2 not listed, page 3 of C is c3's row, page 9 (past its last page)
  // too; page 2 has no row and C's own row is selected, never a row of
  // another element.
  report.c->GetFirstChild()->GetNextSibling()->SetVisible(false);
  list.ClearList();
  ListAll();
  ASSERT_EQ(RowOf(report.c), 7);
  for (const auto& [numPage, row] : {std::pair{3, 9}, std::pair{9, 9}, std::pair{2, 7}}) {
    list.SetSelIndex(0);
    list.RepositionneSelection(report.c, numPage);
    EXPECT_EQ(list.GetSelIndex(), row) << numPage;
  }
  // C and c1 the last rows: page 2 has no row, C's own row is selected.
  list.ClearList();
  for (TElementPrn* e : {report.ch2, static_cast<TElementPrn*>(report.c), report.c->GetFirstChild()})
    list.SetItemData(list.AddString(e->SupprCaracEchappement()), reinterpret_cast<uintptr_t>(e));
  list.SetSelIndex(0);
  list.RepositionneSelection(report.c, 2);
  EXPECT_EQ(list.GetSelIndex(), 1);

  // A page row that is not a page object breaks the tree: fatal.
  auto odd = std::make_unique<TElementPrn>(TElementPrn::PAGE, "odd");
  list.SetItemData(list.InsertString("odd", 0), reinterpret_cast<uintptr_t>(odd.get()));
  list.SetSelIndex(0);
  logged.Clear();
  EXPECT_THROW(list.LocaliseSelection(element, page), std::logic_error);
  // Logged as fatal, not as an error.
  EXPECT_EQ(logged.Lines("tessaly.assert", "FATAL").size(), 1u);
  EXPECT_TRUE(logged.Contains("tessaly.assert", "FATAL", "src/dialogs_OWL/Lboxprn(451): pageprn"));
  EXPECT_TRUE(logged.Lines("tessaly.assert", "ERROR").empty());
  ASSERT_FALSE(wyq::Assert::Reports().empty());
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "pageprn");
  EXPECT_EQ(wyq::Assert::Reports().back().line, 451);
}

TEST_F(DocumentTree, FirstSelectionAndChildAfter) {
  ListAll();
  report.root->SetEtatSelectionArbre(false, false);
  report.sommaire->SetEtatSelection(1);  // only the table of contents itself
  PositionnePremiereSelec(&client, &list);
  EXPECT_EQ(list.GetSelIndex(), 0);
  ASSERT_FALSE(client.Received().empty());
  EXPECT_EQ(client.Received().back().wparam, OWL::MakeCommandWParam(100, LBN_SELCHANGE));

  // Zoomed start on a document whose pages exist: the client's next-page
  // step goes on to its first page.
  client.bZoomDemarrage = true;
  report.c->SetEtatSelectionArbre(true, false);
  TListBoxPrint& own = *client.ListBox;
  PourChaqueEnfant(report.root.get(), AjouteElement{&own, false}, true);
  PositionnePremiereSelec(&client, &own);
  EXPECT_EQ(own.ElementAt(own.GetSelIndex()), report.c);  // pages not made yet
  TZelParam param;
  report.c->CreeLesPages(param, false);
  PositionnePremiereSelec(&client, &own);
  EXPECT_EQ(own.ElementAt(own.GetSelIndex()), report.c->GetFirstChild());

  struct Case {
    int32_t n;
    TElementPrn* expected;
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, report.ch2}, Case{2, report.sommaire}, Case{3, nullptr},
                        Case{-1, nullptr}}) {
    EXPECT_EQ(EnfantApres(report.root.get(), c.n), c.expected) << c.n;
  }
  EXPECT_EQ(EnfantApres(nullptr, 1), nullptr);
}

TEST_F(DocumentTree, BuildsBothListsWithTheirStylesAndFonts) {
  EXPECT_TRUE(list.InPrintWindow);
  EXPECT_EQ(list.PrintWindow, &client);
  EXPECT_EQ(list.LastClickedIndex, -1);
  EXPECT_TRUE(list.Attr.Style & LBS_OWNERDRAWVARIABLE);
  EXPECT_FALSE(list.Attr.Style & LBS_SORT);
  EXPECT_EQ(list.Font->face, "WYQ Dialog");
  EXPECT_EQ(list.Font->height, -11);
  EXPECT_EQ(list.Font->weight, 700);
  OWL::TWindowEx dialog(nullptr);
  TListBoxPrint bound(&dialog, 1136, &client, &module);
  EXPECT_FALSE(bound.InPrintWindow);
  EXPECT_TRUE(bound.Attr.Style & LBS_OWNERDRAWFIXED);
  EXPECT_EQ(bound.Font->height, -9);
  EXPECT_EQ(bound.Font->weight, 400);
  EXPECT_EQ(bound.Bitmaps->Width(), 18);
  EXPECT_EQ(bound.Bitmaps->Height(), 304);
  bound.Create();
  ASSERT_FALSE(bound.Received().empty());
  EXPECT_EQ(bound.Received().back().msg, WM_SETFONT);
}

}  // namespace
}  // namespace vrdscreens::test
