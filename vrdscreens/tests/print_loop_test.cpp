// Printing a report tree as one job: the pages, their numbers and
// orientations, the abort dialog, user abort and printer errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/module.h"
#include "print_fixture.h"
#include "owl/message_loop.h"
#include "suite/log_capture.h"

namespace vrdscreens::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class PrintLoop : public PrintFixture {
 protected:
  // Prints `pages` through the printer facade; answers the run's result.
  bool Print(const std::vector<PageDesc>& pages) {
    printout.reset();
    tree = MakeTree(pages);
    printout = std::make_unique<TMDIPrintOut>(&parent, tree.get(), &client);
    return VrdPrinter::GetInstance(&app).print(&parent, *printout);
  }
  const OWL::PrintJob& Job() {
    EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);
    return OWL::spooler::Jobs().back();
  }
  // The page-number text each printed page shows ("" when unnumbered).
  std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    for (const auto& p : Job().pages) out.push_back(p.texts.size() > 1 ? p.texts[1] : "");
    return out;
  }

  OWL::TApplication app;
  OWL::TWindow parent{static_cast<OWL::TWindow*>(nullptr), nullptr, &app};
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  std::unique_ptr<TElementPrn> tree;
  std::unique_ptr<TMDIPrintOut> printout;
};

TEST_F(PrintLoop, NumbersPagesFromTheStartPageSkippingUnnumberedPages) {
  struct Case {
    int32_t start;
    bool first_numbered, last_numbered;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, false, true, {"", "Page 1 / 4", "Page 2 / 4", "Page 3 / 4", "Page 4 / 4"}},
      {10, false, true, {"", "Page 10 / 13", "Page 11 / 13", "Page 12 / 13", "Page 13 / 13"}},
      {0, true, true, {"Page 1 / 5", "Page 2 / 5", "Page 3 / 5", "Page 4 / 5", "Page 5 / 5"}},
      // An unnumbered last page leaves the numbers before it as they are.
      {1, true, false, {"Page 1 / 4", "Page 2 / 4", "Page 3 / 4", "Page 4 / 4", ""}},
  };
  for (const auto& c : cases) {
    SetUp();
    TDocumentProperties::getInstance().set_start_page_number(c.start);
    EXPECT_TRUE(Print({{"A", "a1", c.first_numbered}, {"A", "a2"}, {"B", "b1"}, {"B", "b2"},
                       {"B", "b3", c.last_numbered}}));
    EXPECT_EQ(Numbers(), c.expected) << "start " << c.start;
    EXPECT_EQ(TDocumentProperties::getInstance().get_current_page_number(), -1);
    EXPECT_EQ(TDocumentProperties::getInstance().get_total_pages(), -1);
  }
}

TEST_F(PrintLoop, PrintsSelectedPagesAsOneJobWithEachPagesOrientation) {
  app.SetMainWindow(&parent);
  OWL::TPrinterAbortDlg* seen = nullptr;
  // The abort dialog, already there as the first page prints, was made
  // under the hour-glass, gone by then.
  std::vector<int32_t> cursors;
  dialogs::SetPrintAbortScript([&](dialogs::AbortDialog&) {
    if (!seen) cursors = OWL::CursorChanges();
    seen = OWL::TPrinterAbortDlg::Active();
  });
  OWL::ClearCursorChanges();
  ASSERT_TRUE(Print({{"A", "a1"}, {"A", "a2", true, LANDSCAPE}, {"A", "a3", true, PORTRAIT, false}, {"B", "b1"}}));
  EXPECT_EQ(cursors, (std::vector<int32_t>{OWL::IDC_WAIT, OWL::IDC_ARROW}));
  EXPECT_EQ(OWL::CursorChanges(), cursors);
  const auto& job = Job();
  EXPECT_TRUE(job.ended);
  EXPECT_EQ(job.device, "Laser Bureau");
  ASSERT_EQ(job.pages.size(), 3u);
  EXPECT_EQ(job.pages[0].texts[0], "a1");
  EXPECT_EQ(job.pages[1].texts[0], "a2");
  EXPECT_EQ(job.pages[2].texts[0], "b1");
  EXPECT_EQ(job.pages[0].orientation, OWL::DMORIENT_PORTRAIT);
  EXPECT_EQ(job.pages[1].orientation, OWL::DMORIENT_LANDSCAPE);
  EXPECT_EQ(job.pages[2].orientation, OWL::DMORIENT_PORTRAIT);

  // The abort dialog of this library showed each page number, and is gone.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(OWL::TPrinterAbortDlg::Active(), nullptr);
  EXPECT_EQ(vrdengine::Events(),
            (std::vector<std::string>{"CreeLesPages A", "EventDocBegin A", "ImprimePage a1 (1/3)",
                                      "ReCreeLeDocument A", "ImprimePage a2 (2/3)", "EventDocEnd A",
                                      "CreeLesPages B", "EventDocBegin B", "ImprimePage b1 (1/1)"}));
  EXPECT_FALSE(printout->HasPage(1));  // the page list is emptied
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

TEST_F(PrintLoop, AbortDialogFollowsPagesAndCancelStopsAfterTheCurrentPage) {
  app.SetMainWindow(&parent);
  std::vector<int32_t> shown;
  std::vector<std::string> pageTexts;
  // The user sees the dialog of this library and presses Cancel once page 2
  // is printed.
  dialogs::SetPrintAbortScript([&](dialogs::AbortDialog& dialog) {
    auto* dlg = OWL::TPrinterAbortDlg::Active();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetResId(), 32599);
    EXPECT_EQ(dlg->GetModule(), &vrdscreens::Module());
    EXPECT_EQ(dialog.Device(), "Laser Bureau");
    EXPECT_EQ(dlg->Port(), "LPT1:");
    EXPECT_TRUE(dialog.IsEnabled(dialogs::AbortDialog::Cancel));
    // The template's texts filled: the print-out's title (empty here), the
    // printer and its port, and, hidden, the page.
    EXPECT_EQ(dialog.Text(dialogs::AbortDialog::TitleText), "''");
    EXPECT_EQ(dialog.Text(dialogs::AbortDialog::PrinterText), "Laser Bureau (LPT1:)");
    EXPECT_TRUE(dialog.IsVisible(dialogs::AbortDialog::PrinterText));
    EXPECT_FALSE(dialog.IsVisible(dialogs::AbortDialog::PageText));
    // Messages are also processed from the abort procedure, inside StartPage.
    if (dialog.Page() == 0) return;
    if (shown.empty() || shown.back() != dialog.Page()) {
      shown.push_back(dialog.Page());
      pageTexts.push_back(dialog.Text(dialogs::AbortDialog::PageText));
    }
    if (dialog.Page() == 2) dialog.Press(dialogs::AbortDialog::Cancel);
  });
  EXPECT_FALSE(Print({{"A", "a1"}, {"A", "a2"}, {"A", "a3"}, {"A", "a4"}}));
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(pageTexts, (std::vector<std::string>{"Impression de la page 1 du document",
                                                 "Impression de la page 2 du document"}));
  EXPECT_EQ(Job().pages.size(), 2u);
  EXPECT_TRUE(Job().ended);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Le document '' n'a pas été imprimé.\nImpression abandonnée.");
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].title, "");
  EXPECT_EQ(TDocumentProperties::getInstance().get_current_page_number(), -1);
}

TEST_F(PrintLoop, PrinterErrorsEndTheJobAndAreReportedByCode) {
  struct Case {
    int32_t start_doc, fail_page, fail_code;
    size_t pages;
    const char* message;  // nullptr: no message
  };
  const Case cases[] = {
      {0, 2, -1, 1, "Le document '' n'a pas été imprimé.\nUne erreur a été généré durant l'impression."},
      {0, 3, -4, 2, "Le document '' n'a pas été imprimé.\nEspace disque insuffisant."},
      {0, 1, -5, 0, "Le document '' n'a pas été imprimé.\nMémoire insuffisante."},
      {0, 2, -3, 1, "Le document '' n'a pas été imprimé.\nL'impression a été abandonnée dans le gestionnaire "
                    "d'impression."},
      {0, 2, -7, 1, nullptr},  // a code without a text
      {-1, 0, 0, 0, "Le document '' n'a pas été imprimé.\nUne erreur a été généré durant l'impression."},
  };
  for (const auto& c : cases) {
    SetUp();
    OWL::PrinterSpec spec = LaserSpec();
    spec.start_doc_result = c.start_doc;
    spec.fail_page = c.fail_page;
    spec.fail_code = c.fail_code;
    OWL::spooler::Install(spec);
    suite::test::LogCapture log;
    EXPECT_FALSE(Print({{"A", "a1"}, {"A", "a2"}, {"A", "a3"}}));
    // The failure is logged from the printer's unit.
    const std::vector<suite::test::LogLine> errors = log.Lines("tessaly.vrd", "ERROR");
    ASSERT_EQ(errors.size(), 1u) << c.fail_code;
    EXPECT_EQ(errors[0].text.rfind("TPrinterWqr::Print : Erreur d'impression : ", 0), 0u) << errors[0].text;
    EXPECT_EQ(errors[0].file, "src/dialogs_OWL/Printwqr");
    const size_t printed = OWL::spooler::Jobs().empty() ? 0 : OWL::spooler::Jobs()[0].pages.size();
    EXPECT_EQ(printed, c.pages) << c.fail_code;
    const auto& said = wyq::misc::Statements();
    if (c.message) {
      ASSERT_EQ(said.size(), 1u) << c.fail_code;
      EXPECT_EQ(said[0].text, c.message);
    } else {
      EXPECT_TRUE(said.empty());
    }
    EXPECT_FALSE(printout->HasPage(1));
  }
}

TEST_F(PrintLoop, WithoutApplicationMainWindowNoAbortDialogButEveryPage) {
  bool dialog = false;
  dialogs::SetPrintAbortScript([&](dialogs::AbortDialog&) { dialog = true; });
  OWL::ClearCursorChanges();
  EXPECT_TRUE(Print({{"A", "a1"}, {"B", "b1"}, {"C", "c1"}}));
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(OWL::CursorChanges().empty());  // no abort window to wait for
  EXPECT_EQ(Job().pages.size(), 3u);
}

// Host code running while a page prints (let through by the abort
// procedure) asks the printer for another print, or confirms a printer
// set-up. The printer prints one job at a time: the other print is refused
// as a job the printer cannot start, and prints nothing. The job going on
// prints every page on the printer it began on, and answers its outcome; a
// printer chosen meanwhile takes the next job.
TEST_F(PrintLoop, HostCodeRunWhileAJobPrintsLeavesItTheJobAndItsPrinter) {
  OWL::PrinterSpec photo = LaserSpec();
  photo.device = "Photo";
  OWL::spooler::Install(photo);
  app.SetMainWindow(&parent);
  for (const bool setup : {false, true}) {
    SCOPED_TRACE(setup ? "printer set-up" : "another print");
    SetUp();
    OWL::spooler::Install(photo);
    OWL::SetPrintDialogScript([](OWL::TPrintDialog::TData& data) {
      data.SetDevNames("winspool", "Photo", "LPT1:");
      return true;
    });
    auto other_tree = MakeTree({{"X", "x1"}});
    TMDIPrintOut other(&parent, other_tree.get(), &client);
    std::vector<bool> nested;
    int32_t nested_pages = -1;
    dialogs::SetPrintAbortScript([&](dialogs::AbortDialog&) {
      if (!nested.empty()) return;
      VrdPrinter& printer = VrdPrinter::GetInstance(nullptr);
      nested.push_back(setup ? printer.SetupAndReturnMakeChange(&parent) : printer.print(&parent, other));
      nested_pages = printer.pages_printed();
    });
    EXPECT_TRUE(Print({{"A", "a1"}, {"A", "a2", true, LANDSCAPE}, {"B", "b1"}}));
    EXPECT_EQ(nested, std::vector<bool>{setup});
    if (!setup) {
      EXPECT_EQ(nested_pages, 0);
    }
    EXPECT_EQ(VrdPrinter::GetInstance(nullptr).pages_printed(), 3);
    ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    const OWL::PrintJob& job = OWL::spooler::Jobs()[0];
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.device, "Laser Bureau");
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(job.pages[1].orientation, OWL::DMORIENT_LANDSCAPE);
    EXPECT_EQ(job.pages[2].texts[0], "b1");
    std::vector<std::string> said;
    for (const auto& statement : wyq::misc::Statements()) said.push_back(statement.text);
    EXPECT_EQ(said, setup ? std::vector<std::string>{}
                          : std::vector<std::string>{"Le document '' n'a pas été imprimé.\nUne erreur a été généré "
                                                     "durant l'impression."});

    dialogs::SetPrintAbortScript(nullptr);
    EXPECT_TRUE(Print({{"C", "c1"}}));
    EXPECT_EQ(OWL::spooler::Jobs().back().device, setup ? "Photo" : "Laser Bureau");
  }
}

// Host code run between two pages throws: the application's messages let
// through by the abort procedure inside StartPage, or by the loop after a
// page. The exception goes on to the caller, and the run ends what it began:
// the job is ended, the print-out lets go of its pages, the page numbers are
// -1 again, the abort dialog and the abort procedure are gone, and the
// messages are no longer let through. The next job prints all its pages.
TEST_F(PrintLoop, AnExceptionOfHostCodeBetweenPagesEndsTheJob) {
  app.SetMainWindow(&parent);
  // A window of the host's, counting the messages it gets.
  struct HostWindow : OWL::TWindowEx {
    HostWindow() : OWL::TWindowEx(nullptr) {}
    intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override {
      if (msg == OWL::WM_USER + 1) ++received;
      return OWL::TWindowEx::WindowProc(msg, wparam, lparam);
    }
    int32_t received = 0;
  } host;
  host.Create();
  // The turns of the abort dialog's user: 1 inside the first StartPage,
  // 2 after page 1, 3 inside the second StartPage, 4 after page 2.
  for (const int32_t at : {1, 2, 3, 4}) {
    for (const bool standard : {true, false}) {
      SCOPED_TRACE(std::to_string(at) + (standard ? " std::runtime_error" : " int"));
      SetUp();
      int32_t turns = 0;
      dialogs::SetPrintAbortScript([&turns, at, standard](dialogs::AbortDialog&) {
        if (++turns != at) return;
        if (standard) throw std::runtime_error("hôte en panne");
        throw 42;
      });
      suite::test::LogCapture log;
      EXPECT_ANY_THROW(Print({{"A", "a1"}, {"A", "a2", true, LANDSCAPE}, {"B", "b1"}}));
      ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
      EXPECT_TRUE(OWL::spooler::Jobs()[0].ended);
      EXPECT_EQ(OWL::spooler::Jobs()[0].pages.size(), static_cast<size_t>(at / 2));
      EXPECT_FALSE(printout->HasPage(1));
      EXPECT_EQ(TDocumentProperties::getInstance().get_current_page_number(), -1);
      EXPECT_EQ(TDocumentProperties::getInstance().get_total_pages(), -1);
      EXPECT_EQ(VrdPrinter::GetInstance(nullptr).print_dc().GetAbortProc(), nullptr);
      EXPECT_EQ(OWL::TPrinterAbortDlg::Active(), nullptr);
      EXPECT_TRUE(wyq::misc::Statements().empty());  // the caller reports the exception
      EXPECT_TRUE(log.Contains("tessaly.vrd", "ERROR", "TPrinterWqr::Print : Exception levée lors de l'impression."));
      // The abort procedure called after the run lets no message through.
      host.received = 0;
      OWL::PostMessage(&host, OWL::WM_USER + 1);
      TPrinterAbortProc(nullptr, 0);
      EXPECT_EQ(host.received, 0);
      OWL::RunDry();

      dialogs::SetPrintAbortScript(nullptr);
      EXPECT_TRUE(Print({{"C", "c1"}, {"C", "c2"}}));
      ASSERT_EQ(OWL::spooler::Jobs().size(), 2u);
      EXPECT_TRUE(OWL::spooler::Jobs()[1].ended);
      EXPECT_EQ(OWL::spooler::Jobs()[1].pages.size(), 2u);
    }
  }
}

// The printer's message is made of the strings of the parent window's
// module: the window's own, else its parent's (as the class library gives a
// window its module). A string the module lacks is this library's.
TEST_F(PrintLoop, ThePrinterMessageTakesTheStringsOfTheParentWindowsModule) {
  OWL::TModule host("hôte");
  host.AddString(32591, "Échec de '%s' : %s");
  host.AddString(32594, "travail annulé");
  OWL::TModule half("moitié");  // the template only
  half.AddString(32591, "Échec de '%s' : %s");
  OWL::TModule none("aucune");
  OWL::TWindow hosts(static_cast<OWL::TWindow*>(nullptr), nullptr, &host);
  OWL::TWindow child(&hosts, nullptr, nullptr);
  OWL::TWindow halfs(static_cast<OWL::TWindow*>(nullptr), nullptr, &half);
  OWL::TWindow nones(static_cast<OWL::TWindow*>(nullptr), nullptr, &none);
  const struct {
    const char* name;
    OWL::TWindow* window;
    const char* message;
  } cases[] = {
      {"own module", &hosts, "Échec de '' : travail annulé"},
      {"parent's module", &child, "Échec de '' : travail annulé"},
      {"module lacking the reason", &halfs, "Échec de '' : Impression abandonnée"},
      {"module lacking both", &nones, "Le document '' n'a pas été imprimé.\nImpression abandonnée."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    OWL::PrinterSpec laser = LaserSpec();
    laser.fail_page = 2;
    laser.fail_code = -2;  // the job was cancelled
    OWL::spooler::Install(laser);
    printout.reset();
    tree = MakeTree({{"A", "a1"}, {"A", "a2"}});
    printout = std::make_unique<TMDIPrintOut>(c.window, tree.get(), &client);
    EXPECT_FALSE(VrdPrinter::GetInstance(&app).print(c.window, *printout));
    ASSERT_EQ(wyq::misc::Statements().size(), 1u);
    EXPECT_EQ(wyq::misc::Statements()[0].text, c.message);
    EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  }
}

TEST_F(PrintLoop, CallerErrorsAreFatalChecks) {
  tree = MakeTree({{"A", "a1"}});
  suite::test::LogCapture cap;
  OWL::TPrintout other("autre");
  EXPECT_THROW(VrdPrinter::GetInstance(&app).print(&parent, other), std::logic_error);
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "mdi_printout");
  TMDIPrintOut mdi(&parent, tree.get(), &client);
  EXPECT_THROW(VrdPrinter::GetInstance(&app).print(nullptr, mdi), std::logic_error);
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "parent");
  // Logged as fatal, from the printer's unit, and not as errors: a log
  // filtered on its fatal lines shows both.
  const std::vector<suite::test::LogLine> fatal = cap.Lines("tessaly.assert", "FATAL");
  ASSERT_EQ(fatal.size(), 2u);
  const std::string expressions[] = {"mdi_printout", "parent"};
  for (size_t i = 0; i < fatal.size(); ++i) {
    EXPECT_EQ(fatal[i].file, "src/dialogs_OWL/Printwqr");
    EXPECT_EQ(fatal[i].text, "src/dialogs_OWL/Printwqr(" + std::to_string(fatal[i].line) + "): " + expressions[i]);
  }
  EXPECT_TRUE(cap.Lines("tessaly.assert", "ERROR").empty());
}

}  // namespace
}  // namespace vrdscreens::test
