// The PDF printer: a report tree written as a PDF file and read back, the
// writer's calls around pages, cancelling, and writer failures, down to the
// PDF command of the preview when the disk refuses part of the file.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/pdfprinter.h"
#include "print_fixture.h"
#include "rvexport/doc_dialogs.h"
#include "suite/files.h"
#include "suite/link_targets.h"
#include "suite/log_capture.h"
#include "suite/shared_targets.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/lib_pdf.h"
#include "vrdpagefmt/page_dims.h"
#include "wyq/cp1252.h"

extern char** environ;

// Fontconfig, under cairo's text drawing, keeps its caches until the process
// ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrdscreens::test {
namespace {

namespace fs = std::filesystem;
namespace dialogs = vrdscreens::dialogs;
using suite::test::FolderEntries;

// Files of this process may not grow past `bytes` while the object lives (as
// on a full disk: writes past the limit fail with EFBIG instead of raising
// SIGXFSZ). Holds for every user, root included.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// Runs a program with its standard output into `out`; answers its exit code.
int RunProgram(std::vector<std::string> args, const fs::path& out) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PdfPrinter : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    TPDFPrinterAbortDlg::AbortRequested = false;
    dir = fs::temp_directory_path() / ("vrdprint_pdf_" + std::to_string(getpid()));
    fs::create_directories(dir);
    parent.Create();
  }
  void TearDown() override {
    fs::remove_all(dir);
    PrintFixture::TearDown();
  }

  fs::path dir;
  OWL::TApplication app;
  OWL::TWindow parent{static_cast<OWL::TWindow*>(nullptr), nullptr, &app};
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
};

TEST_F(PdfPrinter, WritesEachPageWithItsNumberAndOrientation) {
  VrdPrinter::GetInstance(nullptr);  // publishes the page dimensions
  TDocumentProperties::getInstance().set_start_page_number(1);
  auto tree = MakeTree({{"Sommaire", "Titre", false}, {"Bilan", "Actif", true, LANDSCAPE}, {"Bilan", "Passif"},
                        {"Impôt", "Barème"}});
  // "Passif" shows a picture of 32 x 24 pixels below its text.
  OWL::TBitmap chart(32, 24, 0x00336699);
  auto* passif = static_cast<TPagePrn*>(tree->GetFirstChild()->GetFirstChild()->GetNextSibling()->GetFirstChild()
                                            ->GetNextSibling());
  ASSERT_EQ(passif->GetName(), "Passif");
  passif->SetContent(PageContent{{{"Passif", ""}}, {{chart.Handle(), 3}}});
  TMDIPrintOut printout(&parent, tree.get(), &client);
  const fs::path file = dir / "rapport.pdf";
  TPDFPrinter pdf(file.string());
  ASSERT_TRUE(pdf.print(&parent, printout));
  EXPECT_FALSE(printout.HasPage(1));
  EXPECT_EQ(FolderEntries(dir.string()), std::vector<std::string>{"rapport.pdf"});

  ASSERT_EQ(RunProgram({"pdfinfo", file.string()}, dir / "info.txt"), 0);
  EXPECT_NE(Read(dir / "info.txt").find("Pages:           4"), std::string::npos);
  ASSERT_EQ(RunProgram({"pdftotext", "-f", "2", "-l", "2", file.string(), "-"}, dir / "p2.txt"), 0);
  EXPECT_NE(Read(dir / "p2.txt").find("Actif"), std::string::npos);
  EXPECT_NE(Read(dir / "p2.txt").find("Page 1 / 3"), std::string::npos);
  ASSERT_EQ(RunProgram({"pdftotext", file.string(), "-"}, dir / "all.txt"), 0);
  const std::string all = Read(dir / "all.txt");
  EXPECT_NE(all.find("Titre"), std::string::npos);
  EXPECT_EQ(all.find("Page 0"), std::string::npos);  // the title page is not numbered
  EXPECT_NE(all.find("Page 3 / 3"), std::string::npos) << all;
  EXPECT_NE(all.find(wyq::cp1252::ToUtf8("Barème")), std::string::npos) << all;  // Windows-1252 text reaches the PDF
  ASSERT_EQ(RunProgram({"pdfinfo", "-f", "1", "-l", "3", file.string()}, dir / "sizes.txt"), 0);
  const std::string sizes = Read(dir / "sizes.txt");
  EXPECT_NE(sizes.find("Page    1 size:  595 x 842"), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("Page    2 size:  842 x 595"), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("Page    3 size:  595 x 842"), std::string::npos) << sizes;
  EXPECT_EQ(TDocumentProperties::getInstance().get_current_page_number(), -1);
  // The picture is an image of page 3, the only one: "page num type width height color ...".
  ASSERT_EQ(RunProgram({"pdfimages", "-list", file.string()}, dir / "images.txt"), 0);
  std::string images;
  for (const char c : Read(dir / "images.txt"))
    if (c != ' ' || images.empty() || images.back() != ' ') images += c;
  EXPECT_NE(images.find("\n 3 0 image 32 24 rgb "), std::string::npos) << images;
  EXPECT_EQ(images.find("\n 3 1 "), std::string::npos) << images;
  for (const char* page : {"\n 1 ", "\n 2 ", "\n 4 "}) EXPECT_EQ(images.find(page), std::string::npos) << images;
}

TEST_F(PdfPrinter, EmptyPrintOutIsABegunAndEndedDocument) {
  auto tree = MakeTree({{"A", "a1", true, PORTRAIT, false}});
  TMDIPrintOut printout(&parent, tree.get(), &client);
  vrdengine::PdfCalls().clear();
  TPDFPrinter pdf((dir / "vide.pdf").string());
  suite::test::LogCapture cap;
  EXPECT_TRUE(pdf.print(&parent, printout));
  EXPECT_EQ(vrdengine::PdfCalls(), (std::vector<std::string>{"begin_document", "end_document"}));
  EXPECT_TRUE(fs::exists(dir / "vide.pdf"));
  // The abort dialog lives for the run: made first, deleted once its owner
  // has closed it, each in its own trace scope.
  std::vector<std::string> dialog;
  for (const suite::test::LogLine& line : cap.Lines("tessaly.vrd", "DEBUG"))
    if (line.text.find("TPDFPrinterAbortDlg::TPDFPrinterAbortDlg") != std::string::npos ||
        line.text.find("TPDFPrinterAbortDlg::~TPDFPrinterAbortDlg") != std::string::npos ||
        line.text.find("AbortWin::~AbortWin") != std::string::npos)
      dialog.push_back(line.text.substr(0, line.text.find(" : ")));
  EXPECT_EQ(dialog,
            (std::vector<std::string>{"Enter TPDFPrinterAbortDlg::TPDFPrinterAbortDlg",
                                      "Leave TPDFPrinterAbortDlg::TPDFPrinterAbortDlg", "Enter AbortWin::~AbortWin",
                                      "Leave AbortWin::~AbortWin", "Enter TPDFPrinterAbortDlg::~TPDFPrinterAbortDlg",
                                      "Leave TPDFPrinterAbortDlg::~TPDFPrinterAbortDlg"}));
}

TEST_F(PdfPrinter, CancelFinishesThePageAbortsTheWriterAndWritesNoFile) {
  std::vector<PageDesc> pages;
  for (int i = 1; i <= 10; ++i) pages.push_back({"A", "a" + std::to_string(i)});
  auto tree = MakeTree(pages);
  TMDIPrintOut printout(&parent, tree.get(), &client);
  std::vector<int32_t> shown;
  // The user presses Cancel as the third page is produced.
  dialogs::SetPdfAbortScript([&](dialogs::AbortDialog& dialog) {
    auto* dlg = OWL::TPrinterAbortDlg::Active();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsControlVisible(102));
    EXPECT_FALSE(dlg->IsControlVisible(105));
    EXPECT_EQ(dialog.Device(), "");
    EXPECT_FALSE(dialog.IsVisible(dialogs::AbortDialog::PrinterText));
    EXPECT_EQ(dialog.Text(dialogs::AbortDialog::PageText),
              "Impression de la page " + std::to_string(shown.size() + 1) + " du document");
    shown.push_back(dialog.Page());
    if (shown.size() == 3) {
      dialog.Press(dialogs::AbortDialog::Cancel);
      EXPECT_FALSE(dialog.IsEnabled(dialogs::AbortDialog::Cancel));
      EXPECT_FALSE(OWL::TPrinter::UserAbortDC);
    }
  });
  vrdengine::PdfCalls().clear();
  TPDFPrinter pdf((dir / "annule.pdf").string());
  EXPECT_FALSE(pdf.print(&parent, printout));
  const std::string page[] = {"set_orientation portrait", "end_page"};
  EXPECT_EQ(vrdengine::PdfCalls(), (std::vector<std::string>{"begin_document", page[0], page[1], page[0], page[1],
                                                             page[0], page[1], "abort_document"}));
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_FALSE(TPDFPrinterAbortDlg::AbortRequested);
  EXPECT_EQ(TDocumentProperties::getInstance().get_current_page_number(), -1);
  EXPECT_EQ(TDocumentProperties::getInstance().get_total_pages(), -1);
  EXPECT_EQ(OWL::TPrinterAbortDlg::Active(), nullptr);
  // A cancelled export leaves no file behind.
  EXPECT_TRUE(FolderEntries(dir.string()).empty());
}

TEST_F(PdfPrinter, WriterFailureIsLoggedAndPassedOn) {
  auto tree = MakeTree({{"A", "a1"}});
  TMDIPrintOut printout(&parent, tree.get(), &client);
  TPDFPrinter pdf((dir / "absent" / "x.pdf").string());
  suite::test::LogCapture cap;
  EXPECT_THROW(pdf.print(&parent, printout), std::runtime_error);
  // The line says it comes from the PDF printer's unit.
  const std::vector<suite::test::LogLine> errors = cap.Lines("tessaly.vrd", "ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "TPDFPrinter::print : Exception levée lors de l'impression.");
  EXPECT_EQ(errors[0].file, "src/dialogs_OWL/pdfprinter");
  EXPECT_GT(errors[0].line, 0);
  EXPECT_FALSE(printout.HasPage(1));
  EXPECT_EQ(OWL::TPrinterAbortDlg::Active(), nullptr);

  EXPECT_THROW(pdf.print(nullptr, printout), std::logic_error);
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "parent");

  // A picture the writer cannot make an image of (wider than cairo's
  // images) fails the export: no file is left.
  OWL::TBitmap trop_large(32768, 200);
  static_cast<TPagePrn*>(tree->GetFirstChild()->GetFirstChild()->GetFirstChild())
      ->SetContent(PageContent{{{"a1", ""}}, {{trop_large.Handle(), 3}}});
  TPDFPrinter image((dir / "image.pdf").string());
  EXPECT_THROW(image.print(&parent, printout), std::runtime_error);
  EXPECT_TRUE(FolderEntries(dir.string()).empty());
}

// The preview's PDF command when the disk takes only the start of the file:
// the user is told the file could not be made, no file (whole or cut short)
// is left, nothing is logged as written and no end-of-output dialog
// congratulates.
TEST_F(PdfPrinter, PdfCommandOnAFullDiskSaysSoAndLeavesNoFile) {
  VrdPrinter::GetInstance(nullptr);
  auto tree = MakeTree({{"Bilan", "Actif"}, {"Bilan", "Passif"}, {"Impôt", "Barème"}});
  TClientPrint window(nullptr, false, nullptr, nullptr, nullptr, false, "Bilan", false, false, -1);
  window.Attr.W = 800;
  window.Attr.H = 600;
  window.SetRoot(tree.get());
  window.FenetrePrincipale = &parent;
  window.Create();
  const std::string target = (dir / "Bilan.pdf").string();
  std::vector<std::string> log;
  VrdCallbacks::CallbackLog = [&](const std::string& line) { log.push_back(line); };

  auto run = [&](rlim_t bytes) {
    wyq::misc::ClearStatements();
    log.clear();
    docdialogs::Reset();
    docdialogs::SetSaveScript([&](const docdialogs::SaveCall&) { return target; });
    FileSizeLimit limit(bytes);
    window.EvCommand(5025);  // the preview's "Générer un document PDF"
  };
  run(RLIM_INFINITY);
  ASSERT_EQ(FolderEntries(dir.string()), std::vector<std::string>{"Bilan.pdf"});
  EXPECT_EQ(log, std::vector<std::string>{"pdf,Rapport"});
  EXPECT_EQ(docdialogs::TraiteDocCalls().size(), 1u);
  EXPECT_TRUE(wyq::misc::Statements().empty());
  const auto size = static_cast<rlim_t>(fs::file_size(target));
  fs::remove(target);

  // All but the end of the file (its last objects), then only its start.
  for (rlim_t bytes : {size - 1, size / 2}) {
    SCOPED_TRACE(bytes);
    run(bytes);
    EXPECT_TRUE(FolderEntries(dir.string()).empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(docdialogs::TraiteDocCalls().empty());
    ASSERT_EQ(wyq::misc::Statements().size(), 1u);
    EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
    EXPECT_EQ(wyq::misc::Statements()[0].text,
              "Impossible de créer le fichier \"" + target +
                  "\".\nIl est vraisemblablement en lecture seule ou en cours d'utilisation par une autre "
                  "application.");
  }
  VrdCallbacks::CallbackLog.clear();
  docdialogs::Reset();
}

// A PDF printed to a symbolic link is written to the file the link names
// (created where a dangling link points) and the link stays; a FIFO or a
// folder fails the print and is left as it is.
TEST_F(PdfPrinter, PrintThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  auto tree = MakeTree({{"A", "a1"}});
  TMDIPrintOut printout(&parent, tree.get(), &client);
  suite::test::LinkTargets targets(".pdf");
  for (const auto& w : targets.Writable()) {
    TPDFPrinter pdf(w.path);
    EXPECT_TRUE(pdf.print(&parent, printout)) << w.path;
    const std::string written = suite::test::ReadWholeFile(w.named);
    EXPECT_EQ(written.rfind("%PDF-", 0), 0u) << w.path;
    EXPECT_NE(written.find("%%EOF", written.size() - 8), std::string::npos) << w.path;  // the whole document
  }
  for (const std::string& refused : targets.Refused()) {
    TPDFPrinter pdf(refused);
    EXPECT_THROW(pdf.print(&parent, printout), std::runtime_error) << refused;
  }
  EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
}

// A PDF printed by a second user over files of another that he may write
// replaces them, keeping who may read and write them; over one he may not
// write, the print fails.
TEST_F(PdfPrinter, PrintOverAnotherUsersFilesKeepsWhoMayUseThem) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  auto tree = MakeTree({{"A", "a1"}});
  TMDIPrintOut printout(&parent, tree.get(), &client);
  const auto print = [&](const std::string& path) {
    try {
      TPDFPrinter pdf(path);
      return pdf.print(&parent, printout);
    } catch (const std::runtime_error&) {
      return false;
    }
  };
  const auto whole = [](const std::string& written) {
    return written.rfind("%PDF-", 0) == 0 && written.find("%%EOF", written.size() - 8) != std::string::npos;
  };
  suite::test::SharedTargets targets(".pdf");
  EXPECT_EQ(std::vector<std::string>{}, targets.Faults(print, whole));
}

}  // namespace
}  // namespace vrdscreens::test
