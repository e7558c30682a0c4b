// The zoom and report-type combos of the preview: what they list, what they
// show and the messages they send to the client window or dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/ToolBarPrint.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "suite/locales.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"

namespace {

// A session whose frame holds a print client window.
struct Preview {
  ZelEditionParam param{true, true, true, false};
  TFramePrint frame{nullptr, nullptr, "Aperçu", nullptr, &param, false, &vrdscreens::Module()};
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  Preview() {
    frame.SetClientWindow(&client);
    param.Frame = &frame;
  }
  ~Preview() { param.Frame = nullptr; }
  std::vector<OWL::Message> Sent(uint32_t msg) const {
    std::vector<OWL::Message> out;
    for (const OWL::Message& m : client.Received())
      if (m.msg == msg) out.push_back(m);
    return out;
  }
};

TComboBoxGadget* NewZoom() {
  return new TComboBoxGadget(nullptr, 9001, 0, 0, 80, 120, CBS_DROPDOWN | CBS_SORT | WS_BORDER | WS_VSCROLL, 10,
                             &vrdscreens::Module());
}

TEST(ComboZoom, IsBuiltWithTheSixZoomsAndHundredSelected) {
  std::unique_ptr<TComboBoxGadget> zoom(NewZoom());
  zoom->SetupWindow();
  std::vector<std::string> listed;
  for (int32_t i = 0; i < zoom->GetCount(); ++i) listed.push_back(zoom->GetString(i));
  EXPECT_EQ(listed, (std::vector<std::string>{"200 %", "150 %", "100 %", " 75 %", " 50 %", " 10 %"}));
  EXPECT_EQ(zoom->GetSelIndex(), 2);
  EXPECT_EQ(zoom->Attr.Style & (CBS_SORT | WS_BORDER), 0u);
  // Accelerator table 1 of the library, loaded: Enter gives command 101.
  EXPECT_EQ(zoom->Attr.AccelTable, 1);
  ASSERT_NE(zoom->Accelerators(), nullptr);
  ASSERT_EQ(zoom->Accelerators()->size(), 1u);
  EXPECT_EQ(zoom->Accelerators()->front().key, static_cast<uint32_t>(VK_RETURN));
  EXPECT_FALSE(zoom->Accelerators()->front().ctrl);
  EXPECT_EQ(zoom->Accelerators()->front().command, 101);
  ASSERT_NE(zoom->Font, nullptr);
  EXPECT_EQ(zoom->Font->face, "WYQ Dialog");
  EXPECT_EQ(zoom->Font->height, -11);
  EXPECT_EQ(zoom->Value2, 10);
}

TEST(ComboZoom, TypedZoomIsBoundedShownAndSentToTheClientWindow) {
  struct Case {
    const char* typed;
    const char* shown;
    intptr_t sent;
  } cases[] = {
      {"7", "100 %", 100},   {"250", "250 %", 250}, {"abc", "100 %", 100}, {"  45x", " 45 %", 45},
      {"10", " 10 %", 10},   {"500", "500 %", 500}, {"501", "100 %", 100}, {"", "100 %", 100},
      {"99999999999999999999", "100 %", 100},
  };
  for (const Case& c : cases) {
    Preview preview;
    std::unique_ptr<TComboBoxGadget> zoom(NewZoom());
    zoom->EditionParam = &preview.param;
    zoom->SetupWindow();
    zoom->TypeText(c.typed);
    zoom->EvNotify(CBN_KILLFOCUS);
    EXPECT_EQ(zoom->GetText(), c.shown) << c.typed;
    auto sent = preview.Sent(OWL::WM_USER + 3000);
    ASSERT_EQ(sent.size(), 1u) << c.typed;
    EXPECT_EQ(sent[0].wparam, c.sent) << c.typed;
    EXPECT_EQ(sent[0].lparam, 0);
  }
}

TEST(ComboZoom, EveryTriggerSendsTheSelectedZoom) {
  Preview preview;
  std::unique_ptr<TComboBoxGadget> zoom(NewZoom());
  zoom->EditionParam = &preview.param;
  zoom->SetupWindow();
  zoom->SetSelIndex(3);
  zoom->EvNotify(CBN_SELCHANGE);
  zoom->EvNotify(0x100);
  zoom->EvCommand(101);  // Enter
  zoom->EvNotify(7);     // not in the response table
  auto sent = preview.Sent(OWL::WM_USER + 3000);
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& m : sent) EXPECT_EQ(m.wparam, 75);
  EXPECT_EQ(zoom->GetText(), " 75 %");
}

TEST(ComboZoom, FindsTheClientOfTheActiveMdiChildOrNone) {
  OWL::TApplication app;
  OWL::TMDIFrame main(nullptr);
  OWL::TMDIClient mdi(nullptr);
  OWL::TMDIChildWithClient child(nullptr);
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  main.SetClientWindow(&mdi);
  app.SetMainWindow(&main);
  OWL::SetApplicationObject(&app);
  std::unique_ptr<TComboBoxGadget> zoom(NewZoom());
  zoom->SetupWindow();
  zoom->EvCommand(101);  // no active child yet: nothing sent, nothing broken
  mdi.ActiveChild = &child;
  child.Client = &client;
  zoom->EvCommand(101);
  OWL::SetApplicationObject(nullptr);
  ASSERT_EQ(client.Received().size(), 1u);
  EXPECT_EQ(client.Received()[0].msg, OWL::WM_USER + 3000);
  EXPECT_EQ(client.Received()[0].wparam, 100);
}

// The combos of a bar of either kind become the bar's children and are set
// up when the bar, put in print mode in a frame whose window is made, gets
// its window; a combo inserted into a bar made already is set up at once.
TEST(ComboZoom, IsSetUpWithTheWindowOfItsBar) {
  for (const bool dockable : {true, false}) {
    SCOPED_TRACE(dockable);
    Preview preview;
    THarborWyq harbor{preview.frame};
    preview.param.Harbor = dockable ? &harbor : nullptr;
    TComboBoxGadget* zoom = nullptr;
    OWL::TGadgetWindow* bar = nullptr;
    if (dockable) {
      CreerLaToolDockable(&harbor, &preview.param.DockBar, &zoom, nullptr, false, false, false, true);
      bar = preview.param.DockBar;
    } else {
      CreerLaTool(&preview.frame, &preview.param.ControlBar, &zoom, nullptr, false, false, false);
      bar = preview.param.ControlBar;
    }
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetParentO(), bar);
    EXPECT_FALSE(zoom->IsCreated());
    EXPECT_EQ(zoom->GetCount(), 0);

    preview.frame.Create();
    InPrintMode(true, &preview.param);
    EXPECT_TRUE(bar->IsCreated());
    EXPECT_TRUE(zoom->IsCreated());
    EXPECT_EQ(zoom->GetCount(), 6);
    EXPECT_EQ(zoom->GetText(), "100 %");

    TComboBoxGadget* late = NewZoom();
    bar->Insert(*new OWL::TControlGadget(*late));
    EXPECT_EQ(late->GetParentO(), bar);
    EXPECT_EQ(late->GetText(), "100 %");
    InPrintMode(false, &preview.param);
    preview.param.ControlBar = nullptr;
    preview.param.DockBar = nullptr;
  }
  PositionOutils() = PositionOutilsSauvee{};
}

// A report-type tree: A, Caché (hidden), B (personalised), chapter D with E
// and Caché2 (hidden), F, an absent G and a nameless element.
struct Types {
  TElementPrn root{TElementPrn::CHAPITRE, "Racine"};
  TElementPrn *a, *b, *d, *e, *f, *g;
  Types() {
    auto add = [](TElementPrn* parent, TElementPrn::Kind kind, const char* name) {
      return parent->Add(std::make_unique<TElementPrn>(kind, name));
    };
    a = add(&root, TElementPrn::DOCUMENT, "A");
    add(&root, TElementPrn::DOCUMENT, "Caché");
    b = add(&root, TElementPrn::DOCUMENT, "B");
    // By default B held a document it no longer has: it is personalised.
    auto defaut = std::make_unique<TElementPrn>(TElementPrn::RACINE, "B");
    defaut->Add(std::make_unique<TElementPrn>(TElementPrn::DOCUMENT, "Retiré"));
    b->SetDefaut(std::move(defaut));
    d = add(&root, TElementPrn::CHAPITRE, "D");
    e = add(d, TElementPrn::DOCUMENT, "E");
    e->SetDeveloppe(true);
    add(d, TElementPrn::DOCUMENT, "Caché2");
    f = add(&root, TElementPrn::DOCUMENT, "F");
    g = add(&root, TElementPrn::DOCUMENT, "G");
    g->SetPresent(false);
    add(&root, TElementPrn::DOCUMENT, "");
    vrd::GlobalConfig::GetInstance().rapports_a_cacher = {"Caché", "Caché2", "a"};
  }
  ~Types() { vrd::GlobalConfig::GetInstance().reset(); }
};

std::vector<std::string> Listed(const TComboBoxGadget1& combo) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < combo.GetCount(); ++i)
    out.push_back(combo.GetString(i) + "=" + std::to_string(combo.GetItemData(i)));
  return out;
}

TComboBoxGadget1* NewTypes() {
  return new TComboBoxGadget1(nullptr, 9000, 0, 0, 190, 120, CBS_DROPDOWNLIST | WS_VSCROLL, 10,
                              &vrdscreens::Module());
}

TEST(ComboTypeRapport, ListsPresentNamedTypesSkippingHiddenOnesWithItemData) {
  Types t;
  std::unique_ptr<TComboBoxGadget1> combo(NewTypes());
  combo->SetElements(nullptr, &t.root);
  // Hidden names are compared exactly: "a" does not hide "A". The hidden count
  // of a chapter's children is not brought back to the siblings that follow.
  EXPECT_EQ(Listed(*combo), (std::vector<std::string>{"A=0", "B *=2", "D=3", "E=4", "F=5"}));
  EXPECT_TRUE(t.d->GetDeveloppe());
  EXPECT_FALSE(t.e->GetDeveloppe());
  EXPECT_TRUE(combo->Shown);
  EXPECT_EQ(combo->GetSelIndex(), 0);
}

TEST(ComboTypeRapport, DialogOfPreferencesListsWithoutMarkAndPrintDialogWithIt) {
  Types t;
  OWL::TDialog dialog(nullptr, 2050);
  TComboBoxGadget1 preferences(&dialog, 2068, 32, &vrdscreens::Module(), 0, 10, true);
  TComboBoxGadget1 print(&dialog, 1034, 32, &vrdscreens::Module(), 0, 10, false);
  preferences.SetElements(t.b, &t.root);
  print.SetElements(t.b, &t.root);
  EXPECT_EQ(preferences.GetString(preferences.GetSelIndex()), "B");
  EXPECT_EQ(print.GetString(print.GetSelIndex()), "B *");
  EXPECT_EQ(preferences.GetNomSelection(), "B");
  EXPECT_EQ(preferences.Font, nullptr);
  EXPECT_EQ(preferences.Attr.AccelTable, 0);
  // The entry shown is the one last reported: taking it again tells the
  // dialog nothing, another one does.
  print.EvNotify(CBN_SELCHANGE);
  EXPECT_TRUE(dialog.Received().empty());
  print.SetSelIndex(0);
  print.EvNotify(CBN_SELCHANGE);
  ASSERT_EQ(dialog.Received().size(), 1u);
  EXPECT_EQ(dialog.Received()[0].wparam, 0);
}

TEST(ComboTypeRapport, AllTypesHiddenLeavesTheComboEmptyAndHidden) {
  Types t;
  vrd::GlobalConfig::GetInstance().rapports_a_cacher = {"A", "Caché", "B", "D", "F"};
  std::unique_ptr<TComboBoxGadget1> combo(NewTypes());
  combo->SetElements(nullptr, &t.root);
  EXPECT_EQ(combo->GetCount(), 0);
  EXPECT_FALSE(combo->Shown);
  combo->SetElements(nullptr, nullptr);  // no root: nothing listed
  EXPECT_EQ(combo->GetCount(), 0);
}

TEST(ComboTypeRapport, FindExactComparesWholeTextsWithoutCase) {
  std::unique_ptr<TComboBoxGadget1> combo(NewTypes());
  for (const char* s : {"Abc", "ab", "X", "AB c"}) combo->AddString(s);
  EXPECT_EQ(combo->FindExact("AB", -1), 1);
  EXPECT_EQ(combo->FindExact("x", -1), 2);
  EXPECT_EQ(combo->FindExact("a", -1), -1);  // prefix hits only: the search comes round
  EXPECT_EQ(combo->FindExact("Z", -1), -1);
  EXPECT_EQ(combo->FindExact("abc", 0), 0);  // found again after going round
}

// Texts are compared without regard to the case of their Windows-1252
// letters, accented capitals among them, whatever the process's locale.
TEST(ComboTypeRapport, FindExactFoldsAccentedLettersInEveryLocale) {
  for (const char* locale : suite::test::kFrenchAndCLocales) {
    const suite::test::LocaleScope scope(locale);
    ASSERT_TRUE(scope.Set()) << "the " << locale << " locale is missing (scripts/setup generates it)";
    std::unique_ptr<TComboBoxGadget1> combo(NewTypes());
    for (const char* s : {"Synthèse", "ÉTAT CIVIL", "Œuvres", "état"}) combo->AddString(s);
    const std::pair<const char*, int32_t> cases[] = {
        {"état civil", 1}, {"SYNTHÈSE", 0}, {"œUVRES", 2}, {"ÉTAT", 3}, {"ETAT CIVIL", -1}, {"Etat", -1},
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(combo->FindExact(text, -1), index) << text << " in " << locale;
  }
}

TEST(ComboTypeRapport, ASelectionIsSentOnceToTheClientWindow) {
  Types t;
  Preview preview;
  std::unique_ptr<TComboBoxGadget1> combo(NewTypes());
  combo->EditionParam = &preview.param;
  combo->SetElements(t.a, &t.root);
  combo->SetSelIndex(2);
  combo->EvNotify(CBN_SELCHANGE);
  combo->EvNotify(CBN_KILLFOCUS);  // the same entry again: nothing more
  combo->EvCommand(101);
  auto sent = preview.Sent(OWL::WM_USER + 6000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wparam, 2);
}

TEST(ComboTypeRapport, InADialogTheSelectionGoesToTheDialog) {
  Types t;
  OWL::TDialog dialog(nullptr, 1414);
  TComboBoxGadget1 combo(&dialog, 1034, 32, &vrdscreens::Module(), 0, 10, false);
  combo.SetElements(nullptr, &t.root);
  combo.SetSelIndex(-1);  // nothing selected: nothing to tell
  combo.EvNotify(CBN_SELCHANGE);
  combo.SetSelIndex(4);
  combo.EvNotify(0x100);
  ASSERT_EQ(dialog.Received().size(), 1u);
  EXPECT_EQ(dialog.Received()[0].msg, OWL::WM_USER + 6000);
  EXPECT_EQ(dialog.Received()[0].wparam, 4);
}

}  // namespace
