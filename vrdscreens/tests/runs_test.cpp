// Print and PDF runs of the print client window: the host's validation
// answers, the log line, the PDF written (or mailed from a temporary folder),
// the print job, and the messages of a cancelled or failed PDF.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/edition_param.h"
#include "mail_sandbox.h"
#include "print_fixture.h"
#include "rvexport/doc_dialogs.h"
#include "suite/files.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/issue_sortie.h"
#include "vrdengine/toc.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/loader.h"
#include "wyq/module.h"

// Fontconfig (under cairo) keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrdscreens::test {
namespace {

using suite::test::FolderEntries;
using suite::test::ReadWholeFile;

class Runs : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    sandbox_.emplace("vrdruns", "mail.txt", true);
    ASSERT_TRUE(sandbox_->Ready());
    dir_ = sandbox_->Folder();
    docdialogs::Reset();
    vrd::GlobalConfig::GetInstance().dossier_pdf.set(dir_ + "/pdf");
    VrdCallbacks::CallbackLog = [this](const std::string& line) { log_.push_back(line); };

    client_ = std::make_unique<TClientPrint>(nullptr, false, nullptr, nullptr, &session_, false, "Bilan", false, false,
                                             -1);
    client_->Attr.W = 800;
    client_->Attr.H = 600;
    client_->SetRoot(tree_.get());
    client_->FenetrePrincipale = &frame_;
    client_->Create();
  }
  void TearDown() override {
    client_.reset();
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::CallbackLog.clear();
    docdialogs::Reset();
    sandbox_.reset();
    PrintFixture::TearDown();
  }
  void Answer(int32_t answer) {
    VrdCallbacks::ValidationMail = [answer](HWND, std::string&, TWyqMailer& mailer, std::string& file) {
      mailer.setRecipient("conseil@exemple.fr");
      file = "../envoi";  // made one file name: ".._envoi"
      return static_cast<vrd::eValidation>(answer);
    };
  }
  void ChooseFile(const std::string& path) {
    docdialogs::SetSaveScript([path](const docdialogs::SaveCall&) { return path; });
  }

  std::optional<MailSandbox> sandbox_;
  std::string dir_;
  ZelEditionParam session_{true, false, true, false};
  std::unique_ptr<TElementPrn> tree_ = MakeTree({{"A", "a1"}, {"A", "a2"}, {"B", "b1", true, PORTRAIT, false}});
  OWL::TWindow frame_{nullptr};
  std::unique_ptr<TClientPrint> client_;
  std::vector<std::string> log_;
};

TEST_F(Runs, PrintCommandPrintsWhateverTheAnswerAndMarksTheLogLine) {
  struct Case {
    int32_t answer;
    std::vector<std::string> log;
  };
  const Case cases[] = {{0, {"print,Rapport"}}, {1, {"print,Rapport,Seuil refus"}}, {3, {}}};
  size_t jobs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    log_.clear();
    Answer(c.answer);
    client_->CmImpression();
    ASSERT_EQ(OWL::spooler::Jobs().size(), ++jobs);
    EXPECT_EQ(OWL::spooler::Jobs().back().document, "Impression");
    EXPECT_EQ(OWL::spooler::Jobs().back().pages.size(), 2u);  // b1 is not ticked
    EXPECT_EQ(log_, c.log);
  }
  EXPECT_EQ(ReadWholeFile(dir_ + "/mail.txt"), "");
  EXPECT_TRUE(docdialogs::SaveCalls().empty());
}

// An element of the page kind that is not a printable page (as a report
// tree may hold) is left out of the print run.
TEST_F(Runs, PrintLeavesOutAPageKindElementThatIsNoPrintablePage) {
  TElementPrn* a = tree_->GetFirstChild()->GetFirstChild();
  a->Add(std::make_unique<TElementPrn>(TElementPrn::PAGE, "a3"))->SetEtatSelection(1);
  OWL::SendMessage(client_.get(), WM_COMMAND, OWL::MakeCommandWParam(5005, 0), 0);
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  EXPECT_EQ(OWL::spooler::Jobs()[0].pages.size(), 2u);
}

// With interleaved pages the table of contents is made again before an
// output; its document module is handed the document's type and value, and
// finds the document properties in RTF mode for an RTF export only. After
// an RTF file it is made again once more, with the system's error boxes
// back as they were and still under the hour-glass.
TEST_F(Runs, TheTableOfContentsIsMadeAgainWithItsDocumentTypeAndValue) {
  wyq::loader::Handle module = wyq::loader::Load("vrdscreensdoctest.dll");
  ASSERT_NE(module, nullptr) << wyq::loader::LastError();
  auto recorded = reinterpret_cast<const int32_t* (*)(int32_t*)>(wyq::loader::Symbol(module, "RecordedDocuments"));
  auto forget = reinterpret_cast<void (*)()>(wyq::loader::Symbol(module, "ForgetDocuments"));
  ASSERT_TRUE(recorded && forget);
  auto* table = tree_->Add(std::make_unique<TDocumentPrn>("Table", 12));
  table->SetSommaire(true);
  table->SetModule("vrdscreensdoctest.dll", 1);
  table->SetValue(34);
  vrd::GlobalConfig::GetInstance().pages_intercalaires = true;
  vrd::GlobalConfig::GetInstance().dossier_rtf.set(dir_);
  struct Case {
    const char* output;
    std::function<void()> run;
    int32_t rtf_mode;
  };
  const Case cases[] = {
      {"print", [&] { OWL::SendMessage(client_.get(), WM_COMMAND, OWL::MakeCommandWParam(5005, 0), 0); }, 0},
      {"rtf", [&] { client_->CmExportRtfDirect(true); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    forget();
    const uint32_t errorMode = wyq::SetErrorMode(0);
    wyq::SetErrorMode(errorMode);
    c.run();
    int32_t count = 0;
    const int32_t* calls = recorded(&count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(calls[0], 12);
    EXPECT_EQ(calls[1], 34);
    EXPECT_EQ(calls[2], c.rtf_mode);
    const int32_t* last = calls + 5 * (count - 1);
    EXPECT_EQ(last[2], 0);
    EXPECT_EQ(last[3], static_cast<int32_t>(errorMode));
    EXPECT_EQ(last[4], OWL::IDC_WAIT);
    EXPECT_FALSE(TDocumentProperties::getInstance().get_export_rtf());
  }
  wyq::loader::Release(module);
}

TEST_F(Runs, MailAnswerWritesTheMailedPdfSilentlyInsteadOfPrinting) {
  Answer(2);
  client_->ModeEdition = 2;
  client_->CmImpression();
  EXPECT_TRUE(OWL::spooler::Jobs().empty());
  EXPECT_TRUE(docdialogs::SaveCalls().empty());
  EXPECT_TRUE(docdialogs::TraiteDocCalls().empty());
  EXPECT_EQ(client_->ModeEdition, 2);
  EXPECT_EQ(log_, std::vector<std::string>{"print,Rapport,Seuil eMail"});
  // Made in a folder of its own under the temporary folder, removed once the
  // mailer has read it.
  EXPECT_TRUE(FolderEntries(dir_ + "/tmp").empty());
  EXPECT_EQ(ReadWholeFile(sandbox_->Outbox() + "/.._envoi.pdf").rfind("%PDF", 0), 0u);
  const std::string mail = ReadWholeFile(dir_ + "/mail.txt");
  EXPECT_NE(mail.find("recipient=conseil@exemple.fr\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("attachment=" + dir_ + "/tmp/"), std::string::npos) << mail;
  EXPECT_NE(mail.find("/.._envoi.pdf|.._envoi.pdf\nread=.._envoi.pdf|"), std::string::npos) << mail;
}

// The hour-glass shows while the output is prepared; the user chooses the
// file under the arrow.
TEST_F(Runs, PdfCommandWritesTheChosenFileShowsTheEndAndLogs) {
  client_->ModeEdition = 2;
  std::vector<int32_t> cursorAtSave;
  const std::string path = dir_ + "/Bilan.pdf";
  docdialogs::SetSaveScript([&](const docdialogs::SaveCall&) {
    cursorAtSave = OWL::CursorChanges();
    cursorAtSave.push_back(OWL::GetCurrentCursor());
    return path;
  });
  OWL::ClearCursorChanges();
  vrdengine::OublieIssueSortie();
  OWL::SendMessage(client_.get(), WM_COMMAND, OWL::MakeCommandWParam(5025, 0), 0);
  EXPECT_EQ(cursorAtSave, (std::vector<int32_t>{OWL::IDC_WAIT, OWL::IDC_ARROW, OWL::IDC_ARROW}));
  EXPECT_EQ(vrdengine::DerniereIssueSortie(), vrdengine::IssueSortie::produite);
  EXPECT_EQ(ReadWholeFile(dir_ + "/Bilan.pdf").rfind("%PDF", 0), 0u);
  EXPECT_EQ(log_, std::vector<std::string>{"pdf,Rapport"});
  EXPECT_EQ(docdialogs::TraiteDocCalls().size(), 1u);
  EXPECT_EQ(client_->ModeEdition, 2);
  EXPECT_TRUE(OWL::spooler::Jobs().empty());
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

// What became of each run is reported for the facade's answer.
TEST_F(Runs, PdfWithoutFileOrUnwritableFileProducesNothing) {
  vrdengine::OublieIssueSortie();
  client_->CmExportWPdf();  // the save dialog is cancelled
  EXPECT_TRUE(wyq::misc::Statements().empty());
  EXPECT_EQ(vrdengine::DerniereIssueSortie(), vrdengine::IssueSortie::annulee);

  const std::string target = dir_ + "/absent/Bilan.pdf";
  ChooseFile(target);
  client_->CmExportWPdf();
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].text,
            "Impossible de créer le fichier \"" + target +
                "\".\nIl est vraisemblablement en lecture seule ou en cours d'utilisation par une autre application.");
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(docdialogs::TraiteDocCalls().empty());
  EXPECT_EQ(vrdengine::DerniereIssueSortie(), vrdengine::IssueSortie::echec);
}

// A window without a handle (an entry point's) prints through its own
// print-out, made beforehand, which takes the job's title; the table of
// contents is numbered again for this output. The print command itself needs
// the preview window.
TEST_F(Runs, WindowWithoutHandlePrintsItsOwnPrintOutWithTheTableOfContents) {
  TClientPrint holder{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  holder.SetRoot(tree_.get());
  holder.FenetrePrincipale = &frame_;
  holder.CreePrintout();
  TMDIPrintOut* const own = holder.Printout;
  ASSERT_NE(own, nullptr);
  TElementPrn* a = tree_->GetFirstChild()->GetFirstChild();
  a->MakeDocInfos().datas().get_toc_items().emplace_back("Actif", 1);
  TocItemList::GetInstance().clear();
  TocItemList::GetInstance().push_back(TocItem("d'une autre sortie", 9));
  TDocumentProperties::getInstance().set_start_page_number(5);
  EXPECT_EQ(holder.TrtImpression(0, true, false, 0, ""), "print");
  EXPECT_EQ(holder.Printout, own);
  EXPECT_EQ(own->GetTitle(), "Impression");
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  EXPECT_EQ(OWL::spooler::Jobs()[0].document, "Impression");
  EXPECT_EQ(OWL::spooler::Jobs()[0].pages.size(), 2u);
  // a2, the second page of the output, is page 6.
  ASSERT_EQ(TocItemList::GetInstance().items().size(), 1u);
  EXPECT_EQ(TocItemList::GetInstance().items()[0].get_page(), 6);
  holder.CmImpression();
  EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);

  // The print command is enabled while something of the root is ticked.
  EXPECT_TRUE(holder.IsCommandEnabled(5005));
  tree_->SetEtatSelectionArbre(false, false);
  EXPECT_FALSE(holder.IsCommandEnabled(5005));
  holder.SetRoot(nullptr);
  EXPECT_FALSE(holder.IsCommandEnabled(5005));
}

TEST_F(Runs, PrinterChangeRebuildsPagesAndKeepsTheSelectedPage) {
  OWL::PrinterSpec photo = LaserSpec();
  photo.device = "Photo";
  OWL::spooler::Install(photo);
  auto select = [this](const std::string& name) {
    for (int32_t i = 0; i < client_->ListBox->GetCount(); ++i)
      if (client_->ListBox->ElementAt(i)->GetName() == name) client_->ListBox->SetSelIndex(i);
    OWL::SendMessage(client_.get(), WM_COMMAND, OWL::MakeCommandWParam(100, LBN_SELCHANGE), 0);
  };
  auto shown = [this] {
    return client_->PreviewPage && client_->PreviewPage->PagePrn ? client_->PreviewPage->PagePrn->GetName() : "";
  };
  client_->ToutDevelopper();
  select("a2");
  ASSERT_EQ(shown(), "a2");
  TBigPreviewPage* before = client_->PreviewPage;
  vrdengine::Events().clear();

  client_->CmPrintSetup();  // cancelled: nothing rebuilt
  EXPECT_EQ(client_->PreviewPage, before);
  EXPECT_TRUE(vrdengine::Events().empty());

  OWL::SetPrintDialogScript([](OWL::TPrintDialog::TData& data) {
    data.SetDevNames("winspool", "Photo", "LPT1:");
    return true;
  });
  EXPECT_EQ(client_->HandleConfigImprimante(0, reinterpret_cast<intptr_t>(&frame_)), 0);
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages A", "CreeLesPages B"}));
  ASSERT_GE(client_->ListBox->GetSelIndex(), 0);
  EXPECT_EQ(client_->ListBox->ElementAt(client_->ListBox->GetSelIndex())->GetName(), "a2");
  EXPECT_EQ(shown(), "a2");

  // A window made only for the printer configuration rebuilds no pages.
  client_->bSansChargement = true;
  vrdengine::Events().clear();
  client_->CmPrintSetup();
  EXPECT_TRUE(vrdengine::Events().empty());
}

TEST_F(Runs, EditionDialogOpensOnlyForAWindowWithoutHandle) {
  int32_t opened = 0;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& dialog) {
    ++opened;
    dialog.Press(dialogs::PrintDialog::Cancel);
  });
  client_->CmEditionDlg();
  EXPECT_EQ(opened, 0);
  TClientPrint holder{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  holder.SetRoot(tree_.get());
  holder.CmEditionDlg();
  EXPECT_EQ(opened, 1);
  dialogs::ResetScripts();
}

}  // namespace
}  // namespace vrdscreens::test
