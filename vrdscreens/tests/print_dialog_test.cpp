// The print and export dialog 1414 answered by the host's script on a print
// client without a window: caption by mode, tree edited, report type
// changed, OK running the asked output on the session's printer or into a
// PDF file, Cancel and preview answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/module.h"
#include "dialog_template_rows.h"
#include "glyph_buttons.h"
#include "print_fixture.h"
#include "report_registry.h"
#include "running_window.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/VrdPrinter.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens::test {
// Fontconfig (under cairo) keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using Dlg = dialogs::PrintDialog;

// Rapport: Chapitre (A: 2 pages, B: 1 page), C (no pages made yet), D (a
// plain document element of the engine, no page-making document).
std::unique_ptr<TElementPrn> MakeReport(const std::string& name) {
  auto root = std::make_unique<TElementPrn>(TElementPrn::RACINE, name);
  TElementPrn* ch = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  TDocumentPrn* a = ch->Add(std::make_unique<TDocumentPrn>("A", 1));
  a->AddPage("a1");
  a->AddPage("a2");
  ch->Add(std::make_unique<TDocumentPrn>("B", 1))->AddPage("b1");
  root->Add(std::make_unique<TDocumentPrn>("C", 1));
  root->Add(std::make_unique<TElementPrn>(TElementPrn::DOCUMENT, "D"));
  return root;
}

int32_t LineOf(dialogs::DocumentList& list, const std::string& line) {
  const std::vector<std::string> lines = list.Lines();
  const auto found = std::find(lines.begin(), lines.end(), line);
  return found == lines.end() ? -1 : static_cast<int32_t>(found - lines.begin());
}

class PrintDialog : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    client.SetRoot(report.get());
    VrdCallbacks::CallbackLog = [this](const std::string& line) { log.push_back(line); };
    VrdCallbacks::ValidationMail.clear();
    vrd::GlobalConfig::GetInstance().libelle_pdf.set("");
  }
  void TearDown() override {
    dialogs::ResetScripts();
    VrdCallbacks::CallbackLog.clear();
    vrd::GlobalConfig::GetInstance().libelle_pdf.reset_ref();
    std::filesystem::remove(pdf);
    PrintFixture::TearDown();
  }
  // Runs the dialog with `script`; answers the modal result.
  int32_t Launch(int16_t mode, std::function<void(Dlg&)> script) {
    client.ModeEdition = mode;
    dialogs::SetPrintDialogScript(std::move(script));
    return client.ExecuteTImpAperExpDocumentDlg();
  }
  static std::vector<std::string> PrintedPages() {
    std::vector<std::string> pages;
    for (const auto& job : OWL::spooler::Jobs())
      for (const auto& page : job.pages) pages.push_back(page.texts.empty() ? "" : page.texts.front());
    return pages;
  }
  std::unique_ptr<TElementPrn> report = MakeReport("Rapport");
  OWL::TWindow parent{nullptr};
  TClientPrint client{&parent, false, nullptr, nullptr, nullptr, false, "Dupont", false, false, -1};
  std::vector<std::string> log;
  std::string pdf = (std::filesystem::temp_directory_path() / ("print_dialog_" + std::to_string(getpid()) + ".pdf")).string();
};

TEST_F(PrintDialog, PrintModeListsTheTreeEditsTheSelectionAndPrintsOnOk) {
  std::string caption, shownLabel;
  bool previewShown = false, okWhenNone = true, okWhenAll = false;
  std::vector<std::string> rows;
  const int32_t answer = Launch(3, [&](Dlg& d) {
    caption = d.Caption();
    shownLabel = d.PrinterLabel();
    previewShown = d.IsVisible(Dlg::Preview);
    rows = d.List().Lines();
    d.Press(Dlg::UncheckAll);
    okWhenNone = d.IsEnabled(Dlg::Ok);
    d.Press(Dlg::Ok);  // disabled: nothing happens
    d.Press(Dlg::CheckAll);
    okWhenAll = d.IsEnabled(Dlg::Ok);
    d.List().ToggleCheck(4);  // B
    d.Press(Dlg::Ok);
  });
  EXPECT_EQ(caption, "Imprimer");
  EXPECT_EQ(shownLabel, "Laser Bureau sur (LPT1:)");
  EXPECT_TRUE(previewShown);
  EXPECT_EQ(rows, (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1", "C", "D"}));
  EXPECT_FALSE(okWhenNone);
  EXPECT_TRUE(okWhenAll);
  EXPECT_EQ(answer, OWL::IDOK);
  EXPECT_EQ(client.Dialogue, nullptr);
  EXPECT_EQ(client.CodeRetourDialogue, 2);
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  EXPECT_EQ(OWL::spooler::Jobs()[0].device, "Laser Bureau");
  EXPECT_EQ(PrintedPages(), (std::vector<std::string>{"a1", "a2"}));
  // The run handed the client's print parameters to the tree.
  ASSERT_NE(report->GetParamApplique(), nullptr);
  EXPECT_EQ(report->GetParamApplique()->print_options, &client.PrintParams);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "print," + client.NomSortie());
}

TEST_F(PrintDialog, PdfCaptionFollowsTheLabelAndTheRunDisablesTheDialog) {
  struct Case {
    const char* label;
    const char* caption;
  };
  dialogs::SetSaveScript([this](const dialogs::SaveRequest&) { return pdf; });
  for (const Case& c : {Case{"", "Générer un document PDF"}, Case{"&Acrobat", "Acrobat..."}}) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(pdf);
    vrd::GlobalConfig::GetInstance().libelle_pdf.set(c.label);
    std::string caption;
    bool previewShown = false, disabled = false;
    // While the PDF is written (its abort dialog is worked between pages),
    // the dialog is disabled.
    dialogs::SetPdfAbortScript([&](dialogs::AbortDialog&) {
      disabled = client.Dialogue && !client.Dialogue->IsWindowEnabled();
    });
    Launch(9, [&](Dlg& d) {
      caption = d.Caption();
      previewShown = d.IsVisible(Dlg::Preview);
      d.Press(Dlg::Ok);
      EXPECT_TRUE(client.Dialogue->IsWindowEnabled());
    });
    dialogs::SetPdfAbortScript(nullptr);
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(previewShown);  // bit 1 is set in 9
    EXPECT_TRUE(disabled);
    EXPECT_EQ(client.CodeRetourDialogue, 8);
    std::ifstream in(pdf, std::ios::binary);
    std::string magic(4, '\0');
    in.read(magic.data(), 4);
    EXPECT_EQ(magic, "%PDF");
    EXPECT_TRUE(OWL::spooler::Jobs().empty());
  }
}

// The dialog-confirmed flag of the client is set when the client is made,
// cleared by Cancel, the close box and the preview button, set again by OK.
TEST_F(PrintDialog, CancelCloseBoxAndPreviewAnswers) {
  EXPECT_TRUE(client.bDialogueConfirme);
  EXPECT_EQ(Launch(3, [](Dlg& d) { d.Press(Dlg::Cancel); }), OWL::IDCANCEL);
  EXPECT_EQ(client.CodeRetourDialogue, 0);
  EXPECT_FALSE(client.bDialogueConfirme);
  EXPECT_EQ(Launch(3, [](Dlg& d) { d.Press(Dlg::Ok); }), OWL::IDOK);
  EXPECT_TRUE(client.bDialogueConfirme);
  EXPECT_EQ(Launch(3, nullptr), OWL::IDCANCEL);  // the close box
  EXPECT_FALSE(client.bDialogueConfirme);
  EXPECT_EQ(Launch(3, [](Dlg& d) { d.Press(Dlg::Preview); }), OWL::IDCANCEL);
  EXPECT_EQ(client.CodeRetourDialogue, 1);
  EXPECT_FALSE(client.bDialogueConfirme);
  EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);  // the OK of the print mode
}

// A host validation that throws ends the dialog with its exception; the
// window is left without a dialog to reach, its commands go on working and
// the next dialog prints.
TEST_F(PrintDialog, AValidationThatThrowsLeavesNoDialogBehind) {
  VrdCallbacks::ValidationMail = [](HWND, std::string&, TWyqMailer&, std::string&) -> vrd::eValidation {
    throw std::runtime_error("hôte");
  };
  EXPECT_THROW(Launch(3, [](Dlg& d) { d.Press(Dlg::Ok); }), std::runtime_error);
  EXPECT_EQ(client.Dialogue, nullptr);
  EXPECT_TRUE(client.bEcritureEtatBtPerso);
  // The tick-all command updates the combos of the open dialog, if any.
  client.EvCommand(5015);
  VrdCallbacks::ValidationMail.clear();
  EXPECT_EQ(Launch(3, [](Dlg& d) { d.Press(Dlg::Ok); }), OWL::IDOK);
  EXPECT_EQ(PrintedPages(), (std::vector<std::string>{"a1", "a2", "b1"}));
}

// Cancel pressed while OK writes the PDF: the run stops, the user is told,
// no file is left, nothing is logged, and the dialog is enabled again.
TEST_F(PrintDialog, CancelDuringThePdfOfOkLeavesNoFileAndNoLogLine) {
  dialogs::SetSaveScript([this](const dialogs::SaveRequest&) { return pdf; });
  dialogs::SetPdfAbortScript([](dialogs::AbortDialog& dialog) { dialog.Press(dialogs::AbortDialog::Cancel); });
  bool enabledAfter = false;
  EXPECT_EQ(Launch(9, [&](Dlg& d) {
              d.Press(Dlg::Ok);
              enabledAfter = client.Dialogue && client.Dialogue->IsWindowEnabled();
            }),
            OWL::IDOK);
  dialogs::SetPdfAbortScript(nullptr);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(client.CodeRetourDialogue, 8);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Génération du document annulé.");
}

// On a machine without any printer every button of the dialog may be
// pressed: the print tells it and prints nothing, and the list still shows
// the tree.
TEST_F(PrintDialog, WithoutAnyPrinterEveryButtonIsHarmless) {
  OWL::spooler::Reset();
  VrdPrinter::GetInstance(nullptr).destroy();
  dialogs::SetPageSetupScript([](dialogs::PageSetup&) { return true; });
  dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup&) { return true; });
  std::vector<std::string> rows;
  EXPECT_NO_THROW(Launch(3, [&](Dlg& d) {
    d.Press(Dlg::PageSetup);
    d.Press(Dlg::PrinterSetup);
    d.Press(Dlg::ShowAll);
    rows = d.List().Lines();
    d.Press(Dlg::Ok);
  }));
  EXPECT_EQ(rows, (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1", "C", "D"}));
  EXPECT_TRUE(OWL::spooler::Jobs().empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(client.Dialogue, nullptr);
}

// "Mise en page" lists the tree again and selects the place that was
// selected again: the page's own row, also with a page before it no longer
// listed (only ticked pages are); for a document of a single page the
// document's own row. The space bar then unticks what is selected, and
// nothing of another document.
TEST_F(PrintDialog, PageSetupSelectsThePagesOwnRowAgain) {
  auto* a = dynamic_cast<TDocumentPrn*>(report->GetFirstChild()->GetFirstChild());
  ASSERT_NE(a, nullptr);
  TPagePrn* a3 = a->AddPage("a3");
  TElementPrn* a1 = a->GetFirstChild();
  TElementPrn* a2 = a1->GetNextSibling();
  TElementPrn* b = a->GetNextSibling();
  bool confirm = true;
  dialogs::SetPageSetupScript([&confirm](dialogs::PageSetup& setup) {
    setup.margin_left += 100;
    return confirm;
  });
  const std::vector<std::string> all{"Chapitre", "A", "a1", "a2", "a3", "B", "b1", "C", "D"};
  const std::vector<std::string> without_a1{"Chapitre", "A", "a2", "a3", "B", "b1", "C", "D"};
  struct Case {
    const char* untick;  // a line unticked first, or none
    const char* page;    // the page selected
    bool confirmed;      // the page set-up confirmed, or cancelled
    std::vector<std::string> lines;
    const char* selected;   // the line selected after the page set-up
    TElementPrn* unticked;  // what the space bar unticks
    TElementPrn* kept;      // a page still ticked
  };
  const std::vector<Case> cases{
      {nullptr, "a2", true, all, "a2", a2, a3},
      {"a1", "a3", true, without_a1, "a3", a3, b},
      {"a1", "a3", false, without_a1, "a3", a3, b},
      {nullptr, "b1", true, all, "B", b, a2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.confirmed ? "" : ", cancelled"));
    confirm = c.confirmed;
    report->SetEtatSelectionArbre(true, false);
    std::vector<std::string> lines;
    std::string selected;
    Launch(3, [&](Dlg& d) {
      if (c.untick) d.List().ToggleCheck(LineOf(d.List(), c.untick));
      d.List().Select(LineOf(d.List(), c.page));
      d.Press(Dlg::PageSetup);
      lines = d.List().Lines();
      if (d.List().Selected() >= 0) selected = lines[static_cast<size_t>(d.List().Selected())];
      d.List().Key(dialogs::kKeySpace);
    });
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(c.unticked->GetEtatSelectionEx(true), 0);
    EXPECT_EQ(c.kept->GetEtatSelectionEx(true), 1);
  }
}

// Selecting the table of contents makes it again, after the client's print
// parameters were handed to the tree.
TEST_F(PrintDialog, SelectedTableOfContentsIsMadeAgainWithClientPrintParameters) {
  TDocumentPrn* table = report->Add(std::make_unique<TDocumentPrn>("Sommaire", 1));
  table->AddPage("s1");
  table->SetSommaire(true);
  const TZelParam* kept = nullptr;
  Launch(3, [&](Dlg& d) {
    EXPECT_EQ(report->GetParamApplique(), nullptr);
    vrdengine::Events().clear();
    d.List().Select(LineOf(d.List(), "Sommaire"));
    kept = report->GetParamApplique();
    EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages Sommaire"}));
  });
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->print_options, &client.PrintParams);
}

TEST_F(PrintDialog, WithoutReportTypesTheComboAndShowButtonsStayHidden) {
  bool ran = false;
  Launch(3, [&](Dlg& d) {
    ran = true;
    EXPECT_TRUE(d.Types().empty());
    EXPECT_FALSE(d.IsVisible(TApercuVRDForm::IDC_TYPE_RAPPORT));
    EXPECT_FALSE(d.IsVisible(Dlg::ShowAll));
    EXPECT_FALSE(d.IsEnabled(Dlg::ShowSelection));
  });
  EXPECT_TRUE(ran);
}

TEST_F(PrintDialog, TreeExpandsPreparesPagesAndFollowsAReportTypeChange) {
  // Two report types: the client shows the first.
  TElementPrn types(TElementPrn::RACINE, "Types");
  TElementPrn* first = types.Add(MakeReport("Rapport"));
  TElementPrn* other = types.Add(MakeReport("Autre"));
  client.ListEdition->ListeTypes = &types;
  client.SetRoot(first);
  auto* c = dynamic_cast<TDocumentPrn*>(first->GetFirstChild()->GetNextSibling());
  ASSERT_NE(c, nullptr);
  Launch(3, [&](Dlg& d) {
    dialogs::DocumentList& list = d.List();
    const std::vector<std::string> types = d.Types();
    const auto autre = std::find(types.begin(), types.end(), "Autre");
    ASSERT_NE(autre, types.end());
    // Double click on "A" hides its pages, a second one shows them again.
    const std::vector<std::string> all{"Chapitre", "A", "a1", "a2", "B", "b1", "C", "D"};
    list.DoubleClick(1);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"Chapitre", "A", "B", "b1", "C", "D"}));
    list.DoubleClick(1);
    EXPECT_EQ(list.Lines(), all);
    // Selecting a document whose pages are not made makes them; a plain
    // document element of the engine is left alone.
    EXPECT_FALSE(c->PagesCreees());
    list.Select(6);
    EXPECT_TRUE(c->PagesCreees());
    vrdengine::Events().clear();
    list.Select(7);
    EXPECT_EQ(list.Selected(), 7);
    EXPECT_EQ(list.Lines(), all);
    EXPECT_TRUE(vrdengine::Events().empty());
    // Another report type: the client and the list show the new root, line
    // 0 selected.
    EXPECT_EQ(types, (std::vector<std::string>{"Rapport", "Autre"}));
    d.Choose(static_cast<int32_t>(autre - types.begin()));
    EXPECT_EQ(client.GetRoot(), other);
    EXPECT_EQ(list.Lines().front(), "Chapitre");
    EXPECT_EQ(list.Selected(), 0);
  });
  client.ListEdition->ListeTypes = nullptr;  // the types go with the test
  client.SetRoot(nullptr);
}

// The dialog is made from template 1414 of the library: its caption, font,
// size, the captions of its buttons and combo, the three-line printer label;
// the combo and the show, preview, print and generate buttons start hidden,
// and the set-up shows the preview button when the mode offers it.
TEST_F(PrintDialog, IsMadeFromTheLibrarysTemplate) {
  bool ran = false;
  Launch(3, [&](Dlg& d) {
    TApercuVRDForm* form = RunningWindow<TApercuVRDForm>();
    ASSERT_NE(form, nullptr);
    ran = true;
    const OWL::TDialogTemplate* made = form->GetModule()->LoadDialog(1414);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->font, "WYQ Dialog fin");
    EXPECT_EQ(made->point_size, 8);
    EXPECT_EQ(made->caption, "Imprimer");
    EXPECT_EQ(TemplateRows(*made, false),
              (std::vector<std::string>{
                  "1093 static \"\"", "1088 static \"\"", "1034 combo \"CBTypeRapImp\" hidden", "1136 list \"\"",
                  "1026 button \"\"", "1025 button \"\"", "5024 button \"\"", "5016 button \"\"", "5017 button \"\"",
                  "1 default \"&OK\"", "2 button \"&Annuler\"", "1024 button \"Im&primante...\"",
                  "1033 button \"&Mise en page\"", "101 button \"&Aperçu\" hidden",
                  "106 button \"Voir sélection\" hidden", "105 button \"Tout voir\" hidden",
                  "102 button \"&Imprimer\" hidden", "103 button \"&Générer\" hidden"}));
    EXPECT_EQ(made->Control(1088)->h, 3 * 8);  // three lines of text
    ExpectMadeFromTemplate(*form, *made, {Dlg::Preview});
    EXPECT_TRUE(d.IsVisible(Dlg::Preview));
    EXPECT_EQ(form->Liste()->GetWindowRect(), form->GetControlRect(TApercuVRDForm::IDC_LISTE));
    EXPECT_EQ(d.Caption(), "Imprimer");
    d.Press(Dlg::Cancel);
  });
  EXPECT_TRUE(ran);
}

// Without a print client the dialog still follows the report-type combo: the
// engine's current report is listed, its first line selected.
TEST(PrintDialogWithoutClient, AReportTypeChosenListsTheEnginesReport) {
  TElementPrn types(TElementPrn::RACINE, "Types");
  TElementPrn* first = types.Add(MakeReport("Rapport"));
  TElementPrn* other = types.Add(MakeReport("Autre"));
  OWL::TWindow parent(nullptr);
  TApercuVRDForm form(&parent, nullptr, 1414, nullptr, first, &types, first, false, &vrdscreens::Module());
  form.Create();
  ASSERT_NE(form.Combo(), nullptr);
  ASSERT_EQ(form.Liste()->ElementAt(0), first->GetFirstChild());
  ::SetRoot(other);  // the engine moved on to the other report
  form.Liste()->SetSelIndex(3);
  form.Combo()->PickFromList(1);
  EXPECT_EQ(form.Liste()->ElementAt(0), other->GetFirstChild());
  EXPECT_EQ(form.Liste()->GetCount(), 8);
  EXPECT_EQ(form.Liste()->GetSelIndex(), 0);
  ::SetRoot(nullptr);
  form.Destroy(OWL::IDCANCEL);
}

// The list is filled with line 0 selected and given the keyboard focus when
// the dialog is set up and whenever it is filled again: after a report type
// is chosen (the combo took the focus), after a page set-up and a printer
// set-up (which put the user's selection back).
TEST_F(PrintDialog, EachFillingFocusesTheList) {
  TElementPrn types(TElementPrn::RACINE, "Types");
  TElementPrn* first = types.Add(MakeReport("Rapport"));
  types.Add(MakeReport("Autre"));
  client.ListEdition->ListeTypes = &types;
  client.SetRoot(first);
  const struct {
    const char* name;
    std::function<void(Dlg&)> fill;
    int32_t selected;  // -1: not looked at
  } cases[] = {
      {"set-up", nullptr, -1},
      {"report type chosen", [](Dlg& d) { d.Choose(1); }, 0},
      {"page set-up", [](Dlg& d) { d.Press(Dlg::PageSetup); }, 4},
      {"printer set-up", [](Dlg& d) { d.Press(Dlg::PrinterSetup); }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch(3, [&](Dlg& d) {
      const HWND list = RunningWindow<TApercuVRDForm>()->Liste()->GetHandle();
      if (c.fill) {
        d.List().Select(4);  // B
        OWL::SetFocus(nullptr);  // the focus elsewhere, as in the set-up windows
        c.fill(d);
      }
      EXPECT_EQ(OWL::GetFocus(), list);
      if (c.selected >= 0) {
        EXPECT_EQ(d.List().Selected(), c.selected);
      }
      d.Press(Dlg::Cancel);
    });
  }
  client.ListEdition->ListeTypes = nullptr;  // the types go with the test
  client.SetRoot(nullptr);
}

// Report types saved in the registry: choosing another one in the dialog
// loads its saved tree into the client window and lists it.
class PrintDialogRegistry : public PrintFixture {
 protected:
  void TearDown() override {
    dialogs::ResetScripts();
    PrintFixture::TearDown();
  }
  ReportRegistry registry;
  OWL::TWindow parent{nullptr};
};

// The types combo lists the report types only, not their chapters and
// documents: choosing "Court" gives the client and the dialog's list that tree.
TEST_F(PrintDialogRegistry, ChoosingAReportTypeGivesTheClientItsSavedTree) {
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(kReportTypes, 0);
  TClientPrint client{&parent, false, nullptr, nullptr, nullptr, false, "Dupont", false, false, -1};
  ASSERT_NE(client.GetRoot(), nullptr);
  EXPECT_EQ(client.GetRoot()->GetName(), "Complet");
  client.ModeEdition = 3;
  bool ran = false;
  dialogs::SetPrintDialogScript([&](Dlg& d) {
    ran = true;
    const std::vector<std::string> types = d.Types();
    const auto court = std::find_if(types.begin(), types.end(),
                                    [](const std::string& t) { return t.rfind("Court", 0) == 0; });
    ASSERT_NE(court, types.end());
    EXPECT_EQ(d.List().Lines().front(), "Bilan");
    d.Choose(static_cast<int32_t>(court - types.begin()));
    ASSERT_NE(client.GetRoot(), nullptr);
    EXPECT_EQ(client.GetRoot()->GetName(), "Court");
    EXPECT_EQ(registry.Selection(), 1);  // written with the change
    const std::vector<std::string> lines = d.List().Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Synthèse");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Bilan"), lines.end());
    EXPECT_EQ(d.List().Selected(), 0);
  });
  client.ExecuteTImpAperExpDocumentDlg();
  EXPECT_TRUE(ran);
  ASSERT_NE(client.GetRoot(), nullptr);
  EXPECT_EQ(client.GetRoot()->GetName(), "Court");
}

// The dialog lists its tree again when the client's list is rebuilt: showing
// only the selection hides an unticked document, showing all brings it back.
TEST_F(PrintDialogRegistry, TheListFollowsTheShowSelectionAndShowAllButtons) {
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(kReportTypes, 0);
  void* param = EditionInitialiserAutonome(nullptr, false);
  bool ran = false;
  dialogs::SetPrintDialogScript([&](Dlg& d) {
    ran = true;
    const int32_t passif = LineOf(d.List(), "Passif");
    ASSERT_GE(passif, 0);
    d.List().ToggleCheck(passif);
    d.Press(Dlg::ShowSelection);
    EXPECT_EQ(LineOf(d.List(), "Passif"), -1);
    EXPECT_GE(LineOf(d.List(), "Actif"), 0);
    d.Press(Dlg::ShowAll);
    EXPECT_EQ(LineOf(d.List(), "Passif"), passif);
    d.Press(Dlg::Cancel);
  });
  EditionLancerEditionDlgAutonome(nullptr, param, "Imprimer", "Dupont", 3);
  EditionLibererAutonome(param);
  EXPECT_TRUE(ran);
}

// The glyph buttons of template 1414 show their bitmaps of this library, OK
// having the default look.
TEST_F(PrintDialogRegistry, TheButtonsShowTheirGlyphs) {
  ASSERT_NE(registry.reg, nullptr);
  registry.Ecrire(kReportTypes, 0);
  TClientPrint client{&parent, false, nullptr, nullptr, nullptr, false, "Dupont", false, false, -1};
  client.ModeEdition = 3;
  std::vector<std::vector<int32_t>> buttons;
  dialogs::SetPrintDialogScript([&](Dlg&) { buttons = GlyphButtons(*client.Dialogue); });
  client.ExecuteTImpAperExpDocumentDlg();
  EXPECT_EQ(buttons, (std::vector<std::vector<int32_t>>{{1026, 3010, 0}, {1025, 3011, 0}, {5024, 3014, 0},
                                                        {5016, 3012, 0}, {5017, 3013, 0}, {105, 11, 0},
                                                        {106, 8, 0}, {1024, 0, 0}, {1033, 4, 0}, {101, 1, 0},
                                                        {1, 0, 1}, {2, 0, 0}}));
}

// An RTF or a PDF asked for by mail whose private folder cannot be made (the
// temporary folder is not there): the user is told which file, nothing is
// logged or mailed, and the run fails.
class MailedOutputNoFolder : public PrintDialogRegistry {
 protected:
  void SetUp() override {
    PrintDialogRegistry::SetUp();
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", absent.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::CallbackLog.clear();
    PrintDialogRegistry::TearDown();
  }
  const std::string absent =
      (std::filesystem::temp_directory_path() / ("vrdmailrtf_absent_" + std::to_string(getpid()))).string();
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(MailedOutputNoFolder, AFolderThatCannotBeMadeIsToldAndTheRunFails) {
  ASSERT_NE(registry.reg, nullptr);
  ASSERT_FALSE(std::filesystem::exists(absent));
  registry.Ecrire(kReportTypes, 0);
  std::vector<std::string> log;
  VrdCallbacks::CallbackLog = [&](const std::string& line) { log.push_back(line); };
  VrdCallbacks::ValidationMail = [](HWND, std::string&, TWyqMailer&, std::string& file) {
    file = "envoi";
    return vrd::VALIDATION_EMAIL;
  };
  const struct {
    int32_t mode;
    const char* file;
  } cases[] = {{5, "envoi.rtf"}, {9, "envoi.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    wyq::misc::ClearStatements();
    log.clear();
    void* param = EditionInitialiserAutonome(nullptr, false);
    dialogs::SetPrintDialogScript([](Dlg& d) { d.Press(Dlg::Ok); });
    vrdengine::OublieIssueSortie();
    EditionLancerEditionDlgAutonome(nullptr, param, "Rapport", "Dupont", c.mode);
    EditionLibererAutonome(param);

    EXPECT_EQ(vrdengine::DerniereIssueSortie(), vrdengine::IssueSortie::echec);
    ASSERT_EQ(wyq::misc::Statements().size(), 1u);
    EXPECT_EQ(wyq::misc::Statements()[0].text,
              "Impossible de créer le fichier \"" + std::string(c.file) +
                  "\".\nIl est vraisemblablement en lecture seule ou en cours d'utilisation par une autre "
                  "application.");
    EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(std::filesystem::exists(absent));
  }
}

TEST(PrinterLabel, LongNamesAreCutToTheBuffer) {
  TImpAperExpDocumentXfer xfer;
  FormatPrinterLabel(xfer.ImprimanteLabel, sizeof xfer.ImprimanteLabel, std::string(300, 'P'), "LPT1");
  EXPECT_EQ(std::string(xfer.ImprimanteLabel), std::string(254, 'P'));
  FormatPrinterLabel(xfer.ImprimanteLabel, sizeof xfer.ImprimanteLabel, "P", "Q");
  EXPECT_STREQ(xfer.ImprimanteLabel, "P sur (Q)");
}

}  // namespace
}  // namespace vrdscreens::test
