// Where an export goes when no output folder is configured: the user's
// documents folder ($XDG_DOCUMENTS_DIR, else $HOME), never the root folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "dialogs_OWL/ClientPrint.h"
#include "mail_sandbox.h"
#include "print_fixture.h"
#include "rvexport/doc_dialogs.h"
#include "suite/files.h"

namespace vrdscreens::test {
namespace {

using suite::test::FolderEntries;

class OutputFolder : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    sandbox_.emplace("vrdoutput", "mail.txt", true);
    ASSERT_TRUE(sandbox_->Ready());
    home_ = sandbox_->Folder() + "/home";
    documents_ = sandbox_->Folder() + "/documents";
    ASSERT_EQ(mkdir(home_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(documents_.c_str(), 0700), 0);
    sandbox_->Set("HOME", home_);
    docdialogs::Reset();
    root_->Add(std::make_unique<TDocumentPrn>("Bilan", 1))->AddPage("Actif");
    client_.SetRoot(root_.get());
    client_.NomClient = "Dupont";
    client_.bExportRtf = true;
  }
  void TearDown() override {
    docdialogs::Reset();
    sandbox_.reset();
    PrintFixture::TearDown();
  }

  std::optional<MailSandbox> sandbox_;
  std::string home_, documents_;
  std::unique_ptr<TElementPrn> root_ = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Dossier");
  TClientPrint client_{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
};

TEST_F(OutputFolder, EmptyFolderMeansTheDocumentsFolderThenHome) {
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  config.dossier_rtf.set("");
  config.dossier_pdf.set("");
  struct Case {
    bool documentsSet;
    std::string expected;
  };
  for (const Case& c : {Case{true, documents_}, Case{false, home_}}) {
    SCOPED_TRACE(c.expected);
    sandbox_->Set("XDG_DOCUMENTS_DIR", c.documentsSet ? std::optional<std::string>(documents_ + "/") : std::nullopt);
    config.dossier_rtf.set("");  // the previous export remembered its folder

    // The silent direct export writes there.
    client_.ModeEdition = 4;
    client_.CmExportRtfDirect(true);
    EXPECT_EQ(FolderEntries(c.expected), std::vector<std::string>{"Dupont.DOC"});

    // The save dialog of an export starts there.
    docdialogs::Reset();
    client_.ModeEdition = 8;
    EXPECT_EQ(client_._get_file(false), "");  // cancelled
    ASSERT_EQ(docdialogs::SaveCalls().size(), 1u);
    EXPECT_EQ(docdialogs::SaveCalls()[0].folder, c.expected);
  }
}

// The name the caller gives the window names the exported file; without one
// the file is called "Rapport".
TEST_F(OutputFolder, TheCallersNameNamesTheExportedFile) {
  vrd::GlobalConfig::GetInstance().dossier_rtf.set(documents_);
  for (const char* name : {"Martin", ""}) {
    SCOPED_TRACE(name);
    TClientPrint client(nullptr, false, nullptr, nullptr, nullptr, false, name, false, false, -1);
    client.SetRoot(root_.get());
    client.bExportRtf = true;
    client.ModeEdition = 4;
    client.CmExportRtfDirect(true);
  }
  EXPECT_EQ(FolderEntries(documents_), (std::vector<std::string>{"Martin.DOC", "Rapport.DOC"}));
}

}  // namespace
}  // namespace vrdscreens::test
