// The print and export dialog 1414 run by a script on a print client
// without a window: caption by mode, tree edited, report type changed, OK
// running the asked output, Cancel and preview answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "vrdengine/callbacks.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/VrdPrinter.h"

namespace {

struct OutputRun {
  int32_t type;
  bool showEnd, mailTarget;
  int32_t validation;
  std::string extension;
  int16_t mode;
  bool dialogEnabled;
};

// Rapport: Chapitre (A: 2 pages, B: 1 page), C (no pages made yet).
std::unique_ptr<TElementPrn> MakeReport(const std::string& name) {
  auto root = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, name);
  TElementPrn* ch = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  TDocumentPrn* a = ch->Add(std::make_unique<TDocumentPrn>("A", 1));
  a->AddPage("a1");
  a->AddPage("a2");
  ch->Add(std::make_unique<TDocumentPrn>("B", 1))->AddPage("b1");
  root->Add(std::make_unique<TDocumentPrn>("C", 1));
  return root;
}

class PrintDialog : public ::testing::Test {
 protected:
  PrintDialog() {
    client.SetRoot(report.get());
    TApercuVRDForm::Runs() = TApercuVRDForm::ClientRuns::Defaut();
    TApercuVRDForm::Runs().TrtImpression = [this](TClientPrint& c, int32_t type, bool showEnd, bool mail,
                                                  int32_t validation, const std::string& ext) {
      runs.push_back({type, showEnd, mail, validation, ext, c.ModeEdition,
                      c.Dialogue ? c.Dialogue->IsWindowEnabled() : true});
      return std::string("/tmp/out.pdf");
    };
    VrdCallbacks::CallbackLog = [this](const std::string& line) { log.push_back(line); };
    VrdCallbacks::ValidationMail = nullptr;
    vrd::GlobalConfig::GetInstance().libelle_pdf.set("");
  }
  ~PrintDialog() override {
    TApercuVRDForm::SetModalScript(nullptr);
    TApercuVRDForm::Runs() = TApercuVRDForm::ClientRuns::Defaut();
    VrdCallbacks::CallbackLog = nullptr;
    VrdCallbacks::ValidationMail = nullptr;
    vrd::GlobalConfig::GetInstance().libelle_pdf.reset_ref();
  }
  // Runs the dialog with `script`; answers the modal result.
  int32_t Launch(int16_t mode, std::function<void(TApercuVRDForm&)> script) {
    client.ModeEdition = mode;
    TApercuVRDForm::SetModalScript(std::move(script));
    return client.ExecuteTImpAperExpDocumentDlg();
  }
  std::unique_ptr<TElementPrn> report = MakeReport("Rapport");
  TClientPrint client;
  std::vector<OutputRun> runs;
  std::vector<std::string> log;
};

std::vector<std::string> Rows(const TListBoxPrint& list) {
  std::vector<std::string> rows;
  for (int32_t i = 0; i < list.GetCount(); ++i) rows.push_back(list.ElementAt(i)->GetName());
  return rows;
}

TEST_F(PrintDialog, PrintModeListsTheTreeEditsTheSelectionAndPrintsOnOk) {
  VrdPrinter& printer = VrdPrinter::GetInstance(nullptr);
  const std::string label = printer.get_device_name() + " sur (" + printer.get_output_name() + ")";
  std::string caption, shownLabel;
  bool previewShown = false, okWhenNone = true, okWhenAll = false;
  std::vector<std::string> rows;
  const int32_t answer = Launch(3, [&](TApercuVRDForm& d) {
    EXPECT_EQ(client.Dialogue, &d);
    caption = d.Caption;
    shownLabel = d.PrinterLabel()->GetText();
    previewShown = d.IsControlVisible(TApercuVRDForm::IDC_APERCU);
    rows = Rows(*d.Liste());
    d.EvCommand(TApercuVRDForm::IDC_UNCHECK_ALL);
    okWhenNone = d.CmOkEnable();
    d.EvCommand(OWL::IDOK);  // disabled: nothing happens
    EXPECT_TRUE(d.IsCreated());
    d.EvCommand(TApercuVRDForm::IDC_CHECK_ALL);
    okWhenAll = d.CmOkEnable();
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(caption, "Imprimer");
  EXPECT_EQ(shownLabel, label);
  EXPECT_TRUE(previewShown);
  EXPECT_EQ(rows, (std::vector<std::string>{"Chapitre", "A", "a1", "a2", "B", "b1", "C"}));
  EXPECT_FALSE(okWhenNone);
  EXPECT_TRUE(okWhenAll);
  EXPECT_EQ(answer, OWL::IDOK);
  EXPECT_TRUE(client.bDialogueConfirme);
  EXPECT_EQ(client.Dialogue, nullptr);
  EXPECT_EQ(client.CodeRetourDialogue, 2);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].type, 0);
  EXPECT_TRUE(runs[0].showEnd);
  EXPECT_FALSE(runs[0].mailTarget);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "print," + client.NomSortie());
}

TEST_F(PrintDialog, MailAnswerTurnsThePrintIntoAPdfAndRestoresTheMode) {
  VrdCallbacks::ValidationMail = [](HWND, std::string&, TWyqMailer&, std::string&) { return vrd::VALIDATION_EMAIL; };
  Launch(3, [](TApercuVRDForm& d) { d.EvCommand(OWL::IDOK); });
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].type, 1);
  EXPECT_FALSE(runs[0].showEnd);
  EXPECT_TRUE(runs[0].mailTarget);
  EXPECT_EQ(runs[0].extension, ".pdf");
  EXPECT_EQ(runs[0].mode, 8);
  EXPECT_EQ(client.ModeEdition, 3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "print," + client.NomSortie() + ",Seuil eMail");
}

TEST_F(PrintDialog, PdfCaptionFollowsTheConfiguredLabelAndTheRunDisablesTheDialog) {
  struct Case {
    const char* label;
    const char* caption;
  };
  for (const Case& c : {Case{"", "Générer un document PDF"}, Case{"&Acrobat", "Acrobat..."}}) {
    SCOPED_TRACE(c.label);
    runs.clear();
    vrd::GlobalConfig::GetInstance().libelle_pdf.set(c.label);
    std::string caption;
    bool previewShown = true;
    Launch(9, [&](TApercuVRDForm& d) {
      caption = d.Caption;
      previewShown = d.IsControlVisible(TApercuVRDForm::IDC_APERCU);
      d.EvCommand(OWL::IDOK);
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(previewShown);  // bit 1 is set in 9
    EXPECT_EQ(client.CodeRetourDialogue, 8);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].type, 1);
    EXPECT_FALSE(runs[0].dialogEnabled);
  }
}

TEST_F(PrintDialog, CancelCloseBoxAndPreviewAnswers) {
  EXPECT_EQ(Launch(3, [](TApercuVRDForm& d) { d.EvCommand(OWL::IDCANCEL); }), OWL::IDCANCEL);
  EXPECT_EQ(client.CodeRetourDialogue, 0);
  EXPECT_FALSE(client.bDialogueConfirme);
  EXPECT_EQ(Launch(3, nullptr), OWL::IDCANCEL);  // the close box
  EXPECT_FALSE(client.bDialogueConfirme);
  EXPECT_EQ(Launch(3, [](TApercuVRDForm& d) { d.EvCommand(TApercuVRDForm::IDC_APERCU); }), OWL::IDCANCEL);
  EXPECT_EQ(client.CodeRetourDialogue, 1);
  EXPECT_TRUE(runs.empty());
}

TEST_F(PrintDialog, WithoutReportTypesTheComboAndShowButtonsStayHidden) {
  Launch(3, [](TApercuVRDForm& d) {
    EXPECT_EQ(d.Combo(), nullptr);
    EXPECT_FALSE(d.IsControlVisible(TApercuVRDForm::IDC_TYPE_RAPPORT));
    EXPECT_FALSE(d.IsControlVisible(TApercuVRDForm::IDC_TOUT_VOIR));
    EXPECT_FALSE(d.CmVoirEnable());
  });
}

TEST_F(PrintDialog, TreeExpandsPreparesPagesAndFollowsAReportTypeChange) {
  auto other = MakeReport("Autre");
  other->GetFirstChild()->SetValue(7);
  TApercuVRDForm::Runs().ReInitListeDoc = [&](TClientPrint& c, int32_t) { c.SetRoot(other.get()); };
  Launch(3, [&](TApercuVRDForm& d) {
    TListBoxPrint& list = *d.Liste();
    // Double click on "A" hides its pages, a second one shows them again.
    const std::vector<std::string> all{"Chapitre", "A", "a1", "a2", "B", "b1", "C"};
    list.SetSelIndex(1);
    d.HandleDblClickFromListBox();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chapitre", "A", "B", "b1", "C"}));
    d.HandleDblClickFromListBox();
    EXPECT_EQ(Rows(list), all);
    // Selecting a document whose pages are not made makes them.
    ASSERT_EQ(list.ElementAt(6)->GetType(), TElementPrn::DOCUMENT);
    auto* c = static_cast<TDocumentPrn*>(list.ElementAt(6));
    EXPECT_FALSE(c->PagesCreees());
    list.SetSelIndex(6);
    d.HandleSelChngFromListBox();
    EXPECT_TRUE(c->PagesCreees());
    // Another report type: the list shows the new root, line 0 selected.
    EXPECT_EQ(d.WindowProc(WM_TYPE_RAPPORT_COMBO, 1, 0), 0);
    EXPECT_EQ(d.ListedRoot(), other.get());
    EXPECT_EQ(list.ElementAt(0), other->GetFirstChild());
    EXPECT_EQ(list.GetSelIndex(), 0);
  });
}

TEST(PrinterLabel, LongNamesAreCutToTheBuffer) {
  TImpAperExpDocumentXfer xfer;
  FormatPrinterLabel(xfer.ImprimanteLabel, sizeof xfer.ImprimanteLabel, std::string(300, 'P'), "LPT1");
  EXPECT_EQ(std::string(xfer.ImprimanteLabel), std::string(254, 'P'));
  FormatPrinterLabel(xfer.ImprimanteLabel, sizeof xfer.ImprimanteLabel, "P", "Q");
  EXPECT_STREQ(xfer.ImprimanteLabel, "P sur (Q)");
}

}  // namespace
