// The print client window over a small report: made with and without a
// window handle, its document list filled and followed by the preview, the
// page fitted or zoomed in the page area, and the tree commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/edition_param.h"
#include "idle_counter.h"
#include "owl/gadgets.h"
#include "print_fixture.h"
#include "report_registry.h"
#include "suite/log_capture.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/assert.h"

namespace vrdscreens::test {
namespace {

class ClientWindow : public PrintFixture {
 protected:
  // Rapport / Chapitre / A (a1, a2), B (b1 landscape, not ticked)
  ZelEditionParam session{true, false, true, false};
  std::unique_ptr<TElementPrn> tree =
      MakeTree({{"A", "a1"}, {"A", "a2"}, {"B", "b1", true, LANDSCAPE, false}});

  std::unique_ptr<TClientPrint> Open(bool sansChargement = false, TComboBoxGadget* zoom = nullptr) {
    auto client = std::make_unique<TClientPrint>(nullptr, false, zoom, nullptr, &session, false, "Dupont", false,
                                                 sansChargement, -1);
    client->Attr.W = 800;
    client->Attr.H = 600;
    client->SetRoot(tree.get());
    client->Create();
    return client;
  }
  static std::vector<std::string> Rows(const TClientPrint& client) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < client.ListBox->GetCount(); ++i) rows.push_back(client.ListBox->ElementAt(i)->GetName());
    return rows;
  }
  static void Select(TClientPrint& client, const std::string& name, uint32_t code = LBN_SELCHANGE) {
    for (int32_t i = 0; i < client.ListBox->GetCount(); ++i)
      if (client.ListBox->ElementAt(i)->GetName() == name) client.ListBox->SetSelIndex(i);
    OWL::SendMessage(&client, WM_COMMAND, OWL::MakeCommandWParam(100, code), 0);
  }
  static std::string Shown(const TClientPrint& client) {
    return client.PreviewPage && client.PreviewPage->PagePrn ? client.PreviewPage->PagePrn->GetName() : "";
  }
  // The tree keeps its selection as its default, as the engine's reader does.
  void KeepDefault() { tree->SetDefaut(MakeTree({{"A", "a1"}, {"A", "a2"}, {"B", "b1", true, LANDSCAPE, false}})); }
  TElementPrn* Document(const char* name) const {
    for (TElementPrn* d = tree->GetFirstChild()->GetFirstChild(); d; d = d->GetNextSibling())
      if (d->GetName() == name) return d;
    return nullptr;
  }
};

// The zoom starts at the zoom combo's text (the combo writes "%3d %") read
// as a decimal number, at most 9 characters of it; 100 without a number in
// range, or without a combo.
TEST_F(ClientWindow, ZoomTextOfTheComboIsReadAsADecimalNumberWithinItsBounds) {
  struct Case {
    const char* text;
    int32_t zoom;
  };
  for (const Case& c : std::vector<Case>{{"150 %", 150}, {" 75 %", 75}, {" 10 %", 10}, {"500", 500}, {"9", 100},
                                         {"501 %", 100}, {"abc", 100}, {"", 100}, {"% 50", 100}, {"+20 %", 20},
                                         {"-20 %", 100}, {"12x", 12}, {"\t 200%", 200}, {"000000150", 150},
                                         {"0000000150", 15}, {"1234567890", 100}}) {
    TComboBoxGadget combo(nullptr, 1, 0, 0, 80, 120, 0, 10, nullptr);
    combo.SetText(c.text);
    TClientPrint client(nullptr, false, &combo, nullptr, &session, false, "Dupont", false, true, -1);
    EXPECT_EQ(client.Zoom, c.zoom) << c.text;
  }
  TClientPrint without(nullptr, false, nullptr, nullptr, &session, false, "Dupont", false, true, -1);
  EXPECT_EQ(without.Zoom, 100);
}

// Every window holds its edition list, loaded or not; the transfer buffer of
// the print and export dialog belongs to the windows made for outputs, not
// to the report-type selection's.
TEST_F(ClientWindow, TheEditionListAlwaysAndTheDialogBufferForOutputsOnly) {
  TClientPrint unloaded(nullptr, false, nullptr, nullptr, &session, false, "Dupont", false, true, -1);
  EXPECT_NE(unloaded.ListEdition, nullptr);
  EXPECT_NE(unloaded.DocumentXfer, nullptr);
  TClientPrint loaded(nullptr, false, nullptr, nullptr, &session, false, "Dupont", false, false, -1);
  EXPECT_NE(loaded.ListEdition, nullptr);
  EXPECT_NE(loaded.DocumentXfer, nullptr);
  OWL::TWindow parent(nullptr);
  TClientPrint selection(&parent, &session);
  EXPECT_NE(selection.ListEdition, nullptr);
  EXPECT_EQ(selection.DocumentXfer, nullptr);
}

// The frame resizing the window (WM_SIZE) lays the list and the page area
// out on the new size, then fits the page shown to it; without a page window
// the fitting reports the missing page.
TEST_F(ClientWindow, ResizingLaysTheChildrenOutAndFitsThePage) {
  auto client = Open();
  wyq::Assert::ClearReports();
  OWL::ResizeWindow(*client, 1000, 700);
  EXPECT_EQ(client->ListBox->GetWindowRect(), (OWL::TRect{10, 2, 490, 698}));
  EXPECT_EQ(client->PrevLayout->GetWindowRect(), (OWL::TRect{500, 2, 998, 698}));
  // Fitted to the new height: h = 696 - 4, w = 692 * 762 / 1091, centred.
  EXPECT_EQ(client->PreviewPage->GetWindowRect(), (OWL::TRect{7, 2, 490, 694}));
  EXPECT_TRUE(wyq::Assert::Reports().empty());

  auto unloaded = Open(true);
  ASSERT_EQ(unloaded->PreviewPage, nullptr);
  OWL::ResizeWindow(*unloaded, 900, 650);
  EXPECT_EQ(unloaded->PrevLayout->GetWindowRect(), (OWL::TRect{450, 2, 898, 648}));
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "Page");
  EXPECT_EQ(wyq::Assert::Reports()[0].severity, "warn");
  EXPECT_EQ(wyq::Assert::Reports()[0].unit, "src/dialogs_OWL/Clntprt");
}

// The output is named, at each run, after the report shown, else after the
// owner window's title: the host's validation gets that name (what the host
// does to its copy changes nothing) and so does the log line. A print run
// hands the report the window's print options.
TEST_F(ClientWindow, OutputNameFollowsTheReportAndRunsGetThePrintOptions) {
  auto client = Open();
  OWL::TWindow owner(nullptr);
  owner.SetWindowText("Fenêtre hôte");
  client->FenetrePrincipale = &owner;
  std::vector<std::string> names, log;
  VrdCallbacks::ValidationMail = [&](HWND, std::string& name, TWyqMailer&, std::string&) {
    names.push_back(name);
    name = "changé par l'hôte";
    return vrd::VALIDATION_OK;
  };
  VrdCallbacks::CallbackLog = [&](const std::string& line) { log.push_back(line); };
  OWL::SendMessage(client.get(), WM_COMMAND, OWL::MakeCommandWParam(5005, 0), 0);
  ASSERT_NE(tree->GetParamApplique(), nullptr);
  EXPECT_EQ(tree->GetParamApplique()->print_options, &client->PrintParams);
  client->SetRoot(nullptr);  // no report: nothing is printed, nothing logged
  OWL::SendMessage(client.get(), WM_COMMAND, OWL::MakeCommandWParam(5005, 0), 0);
  VrdCallbacks::ValidationMail.clear();
  VrdCallbacks::CallbackLog.clear();
  EXPECT_EQ(names, (std::vector<std::string>{"Rapport", "Fenêtre hôte"}));
  EXPECT_EQ(log, std::vector<std::string>{"print,Rapport"});
}

// Outputs and dialogs belong to the host application's main window, unless
// the application is hosted in a VCL process or has no main window: then to
// the window the client was made in. A report without a name goes by that
// owner's title.
TEST_F(ClientWindow, OutputsBelongToTheMainWindowUnlessHostedInVcl) {
  OWL::TWindow parent(nullptr);
  parent.SetWindowText("Fenêtre hôte");
  OWL::TWindow main(nullptr);
  main.SetWindowText("Fenêtre principale");
  OWL::TApplication owl;
  OWL::TAppOWLInVCL inVcl;
  struct Case {
    const char* what;
    OWL::TApplication* app;
    bool withMain;
    OWL::TWindow* owner;
  };
  OWL::TApplication* const previous = OWL::GetApplicationObject();
  for (const Case& c : {Case{"an application with a main window", &owl, true, &main},
                        Case{"an application without a main window", &owl, false, &parent},
                        Case{"hosted in a VCL process, with a main window", &inVcl, true, &parent}}) {
    SCOPED_TRACE(c.what);
    c.app->SetMainWindow(c.withMain ? &main : nullptr);
    OWL::SetApplicationObject(c.app);
    TClientPrint client(&parent, false, nullptr, nullptr, &session, false, "Dupont", false, true, -1);
    EXPECT_EQ(client.FenetrePrincipale, c.owner);
    EXPECT_EQ(client.NomSortie(), c.owner->GetWindowText());
    TClientPrint selection(&parent, &session);
    EXPECT_EQ(selection.FenetrePrincipale, c.owner);
  }
  OWL::SetApplicationObject(previous);
}

// A window that never got a handle shows nothing; going, it still saves
// the printer chosen into the configuration and the edition into the data
// registry: the user's ticks and the report type shown.
TEST_F(ClientWindow, WithoutAHandleNothingIsShownButEditionAndPrinterAreSaved) {
  ReportRegistry registry;
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(kReportTypes, 1);
  auto& config = vrd::GlobalConfig::GetInstance();
  {
    TClientPrint client(nullptr, false, nullptr, nullptr, nullptr, false, "Dupont", false, false, 0);
    ASSERT_NE(client.GetRoot(), nullptr);
    ASSERT_NE(client.ListBox, nullptr);
    ASSERT_NE(client.PrevLayout, nullptr);
    client.ResetListeBoxEtChargementListeBox();
    client.HandleSelChngFromListBox();
    client.CmPrintPreview();  // a print-out, no page window
    EXPECT_NE(client.Printout, nullptr);
    EXPECT_EQ(client.PreviewPage, nullptr);
    EXPECT_EQ(client.ListBox->GetCount(), 0);
    EXPECT_EQ(TElementPrn::parentPrintExists, nullptr);
    // The user unticks "Passif"; the configuration names another printer
    // meanwhile.
    TElementPrn* passif = client.GetRoot()->GetFirstChild()->GetFirstChild()->GetNextSibling();
    ASSERT_EQ(passif->GetName(), "Passif");
    passif->SetEtatSelectionArbre(false, false);
    config.printer_device.set_str("Autre imprimante");
    EXPECT_EQ(registry.Selection(), 1);
  }
  EXPECT_EQ(TElementPrn::parentPrintParams, nullptr);
  EXPECT_EQ(config.printer_device.get_str(), LaserSpec().device);
  EXPECT_EQ(config.printer_driver.get_str(), LaserSpec().driver);
  EXPECT_EQ(config.printer_output.get_str(), LaserSpec().output);
  EXPECT_EQ(registry.Selection(), 0);
  EXPECT_EQ(registry.Lire(1), (std::vector<std::string>{"Bilan", "  Actif", "  Passif (non coché)", "Annexe", "  Notes"}));
}

// Without report types (nothing in the registry, or a temporary report) the
// reports are still asked to write what changed: there is nothing to write,
// and no failure to log.
TEST_F(ClientWindow, WithoutReportTypesSavingTheEditionLogsNoFailure) {
  auto client = Open();
  ASSERT_EQ(client->ListEdition->ListeTypes, nullptr);
  suite::test::LogCapture logged;
  client->SaveCompleteElementEdition();
  EXPECT_TRUE(logged.Contains("tessaly.vrd", "DEBUG", "Enter TClientPrint::SaveListeDocumentPerso"));
  EXPECT_TRUE(logged.Lines("tessaly.vrd", "ERROR").empty());
}

TEST_F(ClientWindow, SetUpFillsTheListAndShowsTheFirstTickedPage) {
  auto client = Open();
  EXPECT_TRUE(client->bExportRtf);  // the session's permissions
  EXPECT_FALSE(client->bExportPdf);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1"}));
  ASSERT_NE(TElementPrn::parentPrintExists, nullptr);
  EXPECT_TRUE(*TElementPrn::parentPrintExists);
  EXPECT_EQ(TElementPrn::parentPrintParams, &client->PrintParams);
  // The list from 1 to 49 percent, the page area from 50 percent to the
  // right edge less 2, both 2 inside top and bottom.
  EXPECT_EQ(client->ListBox->GetWindowRect(), (OWL::TRect{8, 2, 392, 598}));
  EXPECT_EQ(client->PrevLayout->GetWindowRect(), (OWL::TRect{400, 2, 798, 598}));
  // The chapter row leads to its first document's first page, fitted to the
  // height (extent 762 x 1091 at 96 dpi): h = 596 - 4, w = 592 * 762 / 1091.
  EXPECT_EQ(Shown(*client), "a1");
  EXPECT_EQ(client->PreviewPage->GetWindowRect(), (OWL::TRect{0, 2, 413, 594}));
  EXPECT_EQ(client->PrevLayout->GetScroller()->XRange, 0);

  // A landscape page turns the printer before its window is made; the same
  // page again keeps the window.
  Select(*client, "b1");
  EXPECT_EQ(Shown(*client), "b1");
  EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_orientation(), LANDSCAPE);
  TBigPreviewPage* page = client->PreviewPage;
  Select(*client, "b1");
  EXPECT_EQ(client->PreviewPage, page);
  Select(*client, "A");
  EXPECT_EQ(Shown(*client), "a1");
  EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_orientation(), PORTRAIT);
  client.reset();
  EXPECT_EQ(TElementPrn::parentPrintExists, nullptr);
  EXPECT_EQ(TElementPrn::parentPrintParams, nullptr);
}

// A chapter row shows the first document that can be previewed, in place
// of a page that none of the cases shows.
TEST_F(ClientWindow, AChapterRowShowsItsFirstValidDocumentThatCanBeShown) {
  struct Case {
    bool valide, affichable, intercalaires;
    const char* shown;
  };
  for (const Case& c : {Case{false, true, false, "b1"}, Case{true, false, false, "b1"},
                        Case{true, false, true, "a1"}, Case{false, true, true, "b1"}}) {
    SCOPED_TRACE(std::to_string(c.valide) + std::to_string(c.affichable) + std::to_string(c.intercalaires));
    TElementPrn* a = Document("A");
    a->SetDocumentValide(c.valide);
    a->SetAffichable(c.affichable);
    vrd::GlobalConfig::GetInstance().pages_intercalaires = c.intercalaires;
    auto client = Open();
    Select(*client, "a2");
    ASSERT_EQ(Shown(*client), "a2");
    Select(*client, "Chapitre");
    EXPECT_EQ(Shown(*client), c.shown);
  }
}

// Selecting the table of contents makes it again, after the window's print
// parameters were handed to the tree, then shows its first page.
TEST_F(ClientWindow, SelectedTableOfContentsIsMadeAgainWithThePrintParameters) {
  TDocumentPrn* table = tree->Add(std::make_unique<TDocumentPrn>("Table", 7));
  table->AddPage("t1");
  table->SetDocumentValide(true);
  table->SetSommaire(true);
  auto client = Open();
  EXPECT_EQ(tree->GetParamApplique(), nullptr);
  vrdengine::Events().clear();
  Select(*client, "Table");
  ASSERT_NE(tree->GetParamApplique(), nullptr);
  EXPECT_EQ(tree->GetParamApplique()->print_options, &client->PrintParams);
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages Table"}));
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1", "Table", "t1"}));
  EXPECT_EQ(client->ListBox->GetSelIndex(), 6);
  EXPECT_EQ(Shown(*client), "t1");
}

TEST_F(ClientWindow, PagesAreMadeWhenTheirDocumentIsFirstShownPrinterKept) {
  auto client = Open();
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages A"}));
  const int32_t repaints = client->ListBox->Invalidations();
  Select(*client, "B");
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages A", "CreeLesPages B"}));
  EXPECT_EQ(client->ListBox->Invalidations(), repaints);  // a single page: no repaint
  Select(*client, "A");
  EXPECT_EQ(vrdengine::Events().size(), 2u);

  vrdengine::Events().clear();
  client->CreeLesPages();
  EXPECT_EQ(client->ListBox->GetCount(), 0);
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages A", "CreeLesPages B"}));

  vrd::GlobalConfig::GetInstance().printer_device.set_str("");
  client.reset();
  EXPECT_EQ(vrd::GlobalConfig::GetInstance().printer_device.get_str(), "Laser Bureau");
}

TEST_F(ClientWindow, WithoutLoadingTheListStaysEmpty) {
  auto client = Open(true);
  EXPECT_EQ(client->ListBox->GetCount(), 0);
  EXPECT_EQ(client->PreviewPage, nullptr);
  EXPECT_EQ(TElementPrn::parentPrintParams, &client->PrintParams);
}

TEST_F(ClientWindow, DoubleClickCollapsesAndExpandsARow) {
  auto client = Open();
  Select(*client, "A", LBN_DBLCLK);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "B", "b1"}));
  EXPECT_FALSE(Document("A")->GetDeveloppe());
  Select(*client, "A", LBN_DBLCLK);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1"}));
  EXPECT_TRUE(Document("A")->GetDeveloppe());
}

TEST_F(ClientWindow, ZoomEnlargesThePageAndScrollsIt) {
  auto client = Open();
  // The combo's zoom is ignored while the list is shown.
  OWL::SendMessage(client.get(), OWL::WM_USER + 3000, 200, 0);
  EXPECT_EQ(client->Zoom, 100);
  ASSERT_TRUE(client->IsCommandEnabled(8004));
  EXPECT_FALSE(client->IsCommandChecked(8004));

  client->EvCommand(8004);
  EXPECT_TRUE(client->bZoome);
  EXPECT_TRUE(client->IsCommandChecked(8004));
  EXPECT_TRUE(client->PreviewPage->_zoom);
  EXPECT_EQ(client->PreviewPage->CursorId(), 1129);
  EXPECT_FALSE(client->ListBox->IsWindowVisible());
  EXPECT_FALSE(client->ListBox->IsWindowEnabled());
  EXPECT_EQ(client->PrevLayout->GetWindowRect(), (OWL::TRect{0, 0, 800, 600}));
  // 100 percent of the width: 800 x 1145, 545 pixels too high plus the
  // horizontal bar: 562 / 20 rounded up.
  EXPECT_EQ(client->PreviewPage->GetWindowRect(), (OWL::TRect{0, 0, 800, 1145}));
  EXPECT_EQ(client->PrevLayout->GetScroller()->XRange, 0);
  EXPECT_EQ(client->PrevLayout->GetScroller()->YRange, 29);

  EXPECT_EQ(OWL::SendMessage(client.get(), OWL::WM_USER + 3000, 200, 0), 0);
  EXPECT_EQ(client->Zoom, 200);
  EXPECT_EQ(client->PreviewPage->GetWindowRect(), (OWL::TRect{0, 0, 1600, 2291}));
  EXPECT_EQ(client->PrevLayout->GetScroller()->XRange, (800 + 17) / 20);
  EXPECT_EQ(client->PrevLayout->GetScroller()->YRange, (1691 + 17 + 19) / 20);

  // A zoom asked by a click in the middle scrolls towards the middle:
  // 817 * 0.5 / 20 across, 86 * 0.5 down.
  client->PreviewPage->_fraction_x = 0.5;
  client->PreviewPage->_fraction_y = 0.5;
  client->HandleZoomFromCombo(200);
  EXPECT_EQ(client->PrevLayout->GetScroller()->XPos, 20);
  EXPECT_EQ(client->PrevLayout->GetScroller()->YPos, 43);

  // The zoom passes to the next page window.
  Select(*client, "a2");
  EXPECT_TRUE(client->PreviewPage->_zoom);

  client->EvCommand(8004);
  EXPECT_FALSE(client->bZoome);
  EXPECT_FALSE(client->IsCommandChecked(8004));
  EXPECT_EQ(client->PreviewPage->CursorId(), 1130);
  EXPECT_TRUE(client->ListBox->IsWindowVisible());
  EXPECT_TRUE(client->ListBox->IsWindowEnabled());
  EXPECT_EQ(client->PrevLayout->GetWindowRect(), (OWL::TRect{400, 2, 798, 598}));
  EXPECT_EQ(client->PreviewPage->GetWindowRect(), (OWL::TRect{0, 2, 413, 594}));
}

// A client window without its page area cannot zoom: a fatal report, and
// nothing of the layout changes.
TEST_F(ClientWindow, ZoomWithoutPageAreaIsFatal) {
  auto client = Open();
  delete client->PrevLayout;
  client->PrevLayout = nullptr;
  wyq::Assert::ClearReports();
  EXPECT_THROW(OWL::SendMessage(client.get(), WM_COMMAND, OWL::MakeCommandWParam(8004, 0), 0), std::logic_error);
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "layout");
  EXPECT_EQ(wyq::Assert::Reports()[0].severity, "fatal");
  EXPECT_EQ(wyq::Assert::Reports()[0].unit, "src/dialogs_OWL/Clntprt");
  EXPECT_FALSE(client->bZoome);
  EXPECT_TRUE(client->ListBox->IsWindowVisible());
}

// The zoomed page's overflow makes room for the scroll bars, as wide and as
// high as the system has them.
TEST_F(ClientWindow, ZoomedScrollRangesMakeRoomForTheSystemsScrollBars) {
  struct ScrollBars {
    ScrollBars() { OWL::SetScrollBarSize(40, 60); }
    ~ScrollBars() { OWL::SetScrollBarSize(OWL::kScrollBarSize, OWL::kScrollBarSize); }
  } scrollBars;
  auto client = Open();
  client->EvCommand(8004);
  OWL::SendMessage(client.get(), OWL::WM_USER + 3000, 200, 0);
  // 1600 x 2291 in 800 x 600: 800 across plus the vertical bar's width,
  // 1691 down plus the horizontal bar's height, rounded up.
  EXPECT_EQ(client->PrevLayout->GetScroller()->XRange, (800 + 40) / 20);
  EXPECT_EQ(client->PrevLayout->GetScroller()->YRange, (1691 + 60 + 19) / 20);
}

// A click on the page zooms on the clicked place at the window's zoom; the
// zoom combo is usable in the zoomed layout only.
TEST_F(ClientWindow, AClickOnThePageZoomsOnTheClickedPlace) {
  TComboBoxGadget combo(nullptr, 1, 0, 0, 80, 120, 0, 10, nullptr);
  combo.SetText("200");
  auto client = Open(false, &combo);
  TBigPreviewPage* page = client->PreviewPage;
  ASSERT_NE(page, nullptr);
  const OWL::TPoint origin = page->ScreenOrigin();
  const OWL::TRect rect = page->GetClientRect();
  OWL::SetCursorPos({origin.x + rect.Width() / 2, origin.y + rect.Height() / 2});
  OWL::SendMessage(page, WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(client->bZoome);
  ASSERT_NE(client->PreviewPage, nullptr);
  EXPECT_TRUE(client->PreviewPage->_zoom);
  EXPECT_EQ(client->Zoom, 200);
  // 200 percent of the 800-pixel width, scrolled towards the middle: the
  // page moves left and up by the 20-pixel units scrolled.
  EXPECT_EQ(client->PrevLayout->GetScroller()->XPos, 20);
  EXPECT_EQ(client->PrevLayout->GetScroller()->YPos, 43);
  EXPECT_EQ(client->PreviewPage->GetWindowRect(), (OWL::TRect{-400, -860, 1200, 1431}));
  EXPECT_TRUE(combo.IsWindowEnabled());
  client->EvCommand(8004);
  EXPECT_FALSE(client->bZoome);
  EXPECT_FALSE(combo.IsWindowEnabled());
}

// Following a selection and printing show the hour-glass for their time.
TEST_F(ClientWindow, LongOperationsShowTheHourGlassWhileTheyRun) {
  auto client = Open();
  OWL::ClearCursorChanges();
  Select(*client, "b1");
  EXPECT_EQ(OWL::CursorChanges(), (std::vector<int32_t>{OWL::IDC_WAIT, OWL::IDC_ARROW}));
  OWL::TWindow owner(nullptr);
  client->FenetrePrincipale = &owner;
  OWL::ClearCursorChanges();
  client->CmImpression();
  ASSERT_FALSE(OWL::CursorChanges().empty());
  EXPECT_EQ(OWL::CursorChanges().front(), OWL::IDC_WAIT);
  EXPECT_EQ(OWL::GetCurrentCursor(), OWL::IDC_ARROW);
}

TEST_F(ClientWindow, ACheckChangeShowsEverythingOnlyForAPersonalisedReport) {
  KeepDefault();
  auto client = Open();
  client->HandleSelChngFromListBoxEx();
  EXPECT_EQ(client->GetPositionBoutonToutVoir(), 0);
  // Unticking document A makes the report differ from its default.
  client->ListBox->CheckDocumentPrn(true, 1);
  EXPECT_EQ(client->GetPositionBoutonToutVoir(), 1);
  EXPECT_EQ(tree->GetToutVoir(), 1);  // the root holds the position
  client->ListBox->SetSelIndex(2);
  client->HandleSelChngFromListBoxEx();
  EXPECT_EQ(Shown(*client), "a1");  // the selection is followed
}

// Previous page is off on the first row; next page is off on the last
// element of the report only, not on a chapter whose pages follow.
TEST_F(ClientWindow, PageStepEnablers) {
  tree = MakeTree({{"A", "a1"}, {"A", "a2"}});  // Rapport / Chapitre / A (a1, a2)
  auto client = Open();
  ASSERT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2"}));
  struct Case {
    const char* row;
    bool previous, next;
  } cases[] = {{"Chapitre", false, true}, {"A", true, true}, {"a1", true, true}, {"a2", true, false}};
  for (const Case& c : cases) {
    Select(*client, c.row);
    EXPECT_EQ(client->IsCommandEnabled(8021), c.previous) << c.row;
    EXPECT_EQ(client->IsCommandEnabled(8022), c.next) << c.row;
  }
  // From the chapter, next page walks down to the last page, where it stops.
  Select(*client, "Chapitre");
  for (int i = 0; i < 3; ++i) client->EvCommand(8022);
  EXPECT_EQ(Shown(*client), "a2");
  EXPECT_FALSE(client->IsCommandEnabled(8022));
}

TEST_F(ClientWindow, PageSteppingWalksTheRowsAndOpensClosedParents) {
  auto client = Open();
  auto selected = [&] { return client->ListBox->ElementAt(client->ListBox->GetSelIndex())->GetName(); };
  std::vector<std::string> walk;
  for (int i = 0; i < 6; ++i) {
    client->EvCommand(8022);
    walk.push_back(selected() + ":" + Shown(*client));
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"A:a1", "a1:a1", "a2:a2", "B:b1", "b1:b1", "b1:b1"}));

  // A closed document is opened on the way, forwards and backwards; pages
  // already made are not made again.
  Select(*client, "A", LBN_DBLCLK);
  client->EvCommand(8022);
  EXPECT_EQ(selected() + ":" + Shown(*client), "a1:a1");
  Select(*client, "A", LBN_DBLCLK);
  Select(*client, "B");
  vrdengine::Events().clear();
  client->EvCommand(8021);
  EXPECT_EQ(selected() + ":" + Shown(*client), "a2:a2");
  EXPECT_TRUE(vrdengine::Events().empty());
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1"}));

  client->ListBox->SetSelIndex(0);
  client->EvCommand(8021);  // nothing above the first row
  EXPECT_EQ(client->ListBox->GetSelIndex(), 0);
}

// A child window that notes the idle passes it is given.
using IdleChild = vrdscreens::test::IdleCounter<OWL::TWindowEx>;

// Idle time: nothing past the first pass; at the first the children take
// theirs, and a top-level window with a menu runs its menu's enablers
// (WM_INITMENU to itself) while some window has the focus. A child window
// destroyed leaves the window's children.
TEST_F(ClientWindow, IdleTimeGoesToTheChildrenAndToATopLevelWindowsMenu) {
  auto client = Open();
  auto initMenus = [&client] {
    return std::count_if(client->Received().begin(), client->Received().end(),
                         [](const OWL::Message& m) { return m.msg == WM_INITMENU; });
  };
  OWL::TMenu menu;
  menu.AddItem(8004, "&Zoom");
  client->SetMenu(&menu);
  OWL::SetFocus(client->ListBox->GetHandle());
  {
    IdleChild child(client.get());
    EXPECT_FALSE(client->IdleAction(1));
    EXPECT_TRUE(child.counts.empty());
    EXPECT_FALSE(client->IdleAction(0));
    EXPECT_EQ(child.counts, std::vector<int32_t>{0});
    EXPECT_EQ(initMenus(), 0);  // a child window

    client->Attr.Style &= ~uint32_t{WS_CHILD};
    EXPECT_FALSE(client->IdleAction(0));
    ASSERT_EQ(initMenus(), 1);
    EXPECT_EQ(client->Received().back().wparam, reinterpret_cast<intptr_t>(&menu));
    OWL::SetFocus(nullptr);
    EXPECT_FALSE(client->IdleAction(0));
    EXPECT_EQ(initMenus(), 1);
    EXPECT_EQ(client->GetChildren().size(), 3u);
  }
  EXPECT_EQ(client->GetChildren(), (std::vector<OWL::TWindow*>{client->ListBox, client->PrevLayout}));
}

// Enabling asks the system for the window's handle: none without one; with
// one, the answer is whether the window was disabled before.
TEST_F(ClientWindow, EnablingNeedsTheWindowAndAnswersWhetherItWasDisabled) {
  TClientPrint hidden(nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1);
  EXPECT_FALSE(hidden.EnableWindow(false));
  EXPECT_TRUE(hidden.IsWindowEnabled());
  auto client = Open();
  EXPECT_FALSE(client->EnableWindow(false));
  EXPECT_FALSE(client->IsWindowEnabled());
  EXPECT_TRUE(client->EnableWindow(true));
  EXPECT_TRUE(client->IsWindowEnabled());
}

TEST_F(ClientWindow, CtrlTabF6AndF4AreKeptFromTheFrame) {
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  const OWL::Message f4{WM_KEYDOWN, 0x73, 0};
  EXPECT_FALSE(client.PreProcessMsg(f4));
  OWL::SetKeyDown(VK_CONTROL, true);
  EXPECT_TRUE(client.PreProcessMsg(f4));
  EXPECT_TRUE(client.PreProcessMsg({0x0104, 0x09, 0}));
  EXPECT_TRUE(client.PreProcessMsg({WM_KEYDOWN, 0x75, 0}));
  EXPECT_FALSE(client.PreProcessMsg({WM_KEYDOWN, 0x74, 0}));
  OWL::SetKeyDown(VK_CONTROL, false);
}

TEST_F(ClientWindow, SelectionCommands) {
  // Tick, untick, expand and collapse need rows; restoring needs a
  // personalised report too.
  TClientPrint empty(nullptr, false, nullptr, nullptr, nullptr, false, "", false, false, -1);
  auto client = Open();
  for (const int32_t command : {5015, 5014, 5016, 5017}) {
    EXPECT_FALSE(empty.IsCommandEnabled(command)) << command;
    EXPECT_TRUE(client->IsCommandEnabled(command)) << command;
  }
  EXPECT_FALSE(empty.IsCommandEnabled(5024));
  EXPECT_FALSE(client->IsCommandEnabled(5024));

  // Only the ticked documents, then everything again.
  client->EvCommand(5019);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2"}));
  client->EvCommand(5018);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1"}));
  EXPECT_TRUE(Document("B")->GetDeveloppe());

  // An element missing from the report keeps its flags, and so do its
  // children.
  Document("B")->SetPresent(false);
  Document("B")->GetFirstChild()->SetVisible(false);
  client->EvCommand(5018);
  EXPECT_FALSE(Document("B")->GetFirstChild()->IsVisible());
  Document("B")->SetPresent(true);
  client->EvCommand(5018);
  EXPECT_TRUE(Document("B")->GetFirstChild()->IsVisible());

  // Position 2 leaves the shown flags alone.
  Document("B")->SetVisible(false);
  client->SetPositionBoutonToutVoir(2);
  client->MiseAJourbDocVisible();
  EXPECT_FALSE(Document("B")->IsVisible());
  client->SetPositionBoutonToutVoir(1);
  client->MiseAJourbDocVisible();
  EXPECT_TRUE(Document("B")->IsVisible());

  client->EvCommand(5015);
  EXPECT_EQ(Document("B")->GetEtatSelectionEx(false), 1);
  client->EvCommand(5014);
  EXPECT_EQ(tree->GetEtatSelectionEx(false), 0);

  // Collapse and expand the whole tree.
  client->EvCommand(5017);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre"}));
  client->EvCommand(5016);
  EXPECT_EQ(Rows(*client), (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1"}));

  // The default selection (the one the report came with: A ticked, B not)
  // comes back for a root whose ticks differ from it ...
  client->EvCommand(5024);
  EXPECT_EQ(tree->GetEtatSelectionEx(false), 0);  // no default kept: nothing
  KeepDefault();
  EXPECT_TRUE(client->IsCommandEnabled(5024));
  client->SetPositionBoutonToutVoir(0);
  client->EvCommand(5024);
  EXPECT_EQ(Document("A")->GetEtatSelectionEx(false), 1);
  EXPECT_EQ(Document("A")->GetFirstChild()->GetEtatSelectionEx(false), 1);
  EXPECT_EQ(Document("B")->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(Document("B")->GetFirstChild()->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(tree->GetEtatSelectionEx(false), 2);
  EXPECT_FALSE(client->IsCommandEnabled(5024));
  // ... and, with the show-all position 1, for one whose documents are as
  // by default but a page of A is unticked.
  client->EvCommand(5018);
  client->ListBox->CheckDocumentPrn(true, 3);
  ASSERT_EQ(Document("A")->GetFirstChild()->GetNextSibling()->GetEtatSelectionEx(false), 0);
  EXPECT_EQ(client->GetPositionBoutonToutVoir(), 0);
  client->EvCommand(5024);
  EXPECT_EQ(Document("A")->GetFirstChild()->GetNextSibling()->GetEtatSelectionEx(false), 0);
  client->SetPositionBoutonToutVoir(1);
  client->EvCommand(5024);
  EXPECT_EQ(Document("A")->GetFirstChild()->GetNextSibling()->GetEtatSelectionEx(false), 1);
  EXPECT_EQ(Document("A")->GetEtatSelectionEx(false), 1);
}

}  // namespace
}  // namespace vrdscreens::test

namespace vrdscreens::test {
namespace {

// With no printer installed the window tells it, stays empty, and a print
// command prints nothing: nothing ends in an exception.
TEST_F(ClientWindow, WithoutAnyPrinterTheWindowTellsItAndPrintsNothing) {
  OWL::spooler::Reset();
  VrdPrinter::GetInstance(nullptr).destroy();
  std::unique_ptr<TClientPrint> client;
  ASSERT_NO_THROW(client = Open());
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Aucune imprimante n'est installée.");
  EXPECT_EQ(client->ListBox->GetCount(), 0);
  EXPECT_EQ(client->PreviewPage, nullptr);
  EXPECT_NO_THROW(OWL::SendMessage(client.get(), WM_COMMAND, OWL::MakeCommandWParam(5005, 0), 0));
  EXPECT_TRUE(OWL::spooler::Jobs().empty());
  EXPECT_EQ(vrdengine::DerniereIssueSortie(), vrdengine::IssueSortie::echec);  // the run failed
  vrdengine::OublieIssueSortie();
  ASSERT_EQ(wyq::misc::Statements().size(), 2u);
  EXPECT_EQ(wyq::misc::Statements()[1].text, "Aucune imprimante n'est installée.");
}

}  // namespace
}  // namespace vrdscreens::test
