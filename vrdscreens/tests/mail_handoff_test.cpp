// Full hand-offs to the stand-in mailing program, which records what it read
// in the file named by WYQMAIL02_OUTPUT and copies the files it was given
// into the sandbox's outbox; the program looked up beside the library, then
// along PATH; and the documents made to be mailed, from the host's answer to
// the mailer: in a private folder, private themselves, removed once read.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <zip.h>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/mail_handoff.h"
#include "mail_sandbox.h"
#include "mailed_output.h"
#include "print_fixture.h"
#include "rvexport/doc_dialogs.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "suite/other_users.h"
#include "vrdengine/callbacks.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/cp1252.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using suite::test::FolderEntries;
using suite::test::ReadWholeFile;
using vrdscreens::test::MailedOutput;

// Children of this process still listed in /proc (a zombie is listed).
int childProcesses() {
  int count = 0;
  const std::string parent = "PPid:\t" + std::to_string(getpid());
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line == parent) ++count;
  }
  closedir(proc);
  return count;
}

class MailHandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    wyq::misc::ClearStatements();
    sandbox_.emplace("vrdmail", "read.txt", false);
    ASSERT_TRUE(sandbox_->Ready());
    folder_ = sandbox_->Folder();
    output_ = sandbox_->Output();
  }
  void TearDown() override {
    wyq::misc::ClearStatements();
    sandbox_.reset();
  }

  std::optional<MailSandbox> sandbox_;
  std::string folder_;
  std::string output_;
};

TEST_F(MailHandOff, ProgramReadsTheWholeMailBeforeSendReturns) {
  TWyqMailer mailer;
  mailer.setWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(77)));
  mailer.setObject("Édition du dossier");
  mailer.setRecipient("conseil@exemple.fr");
  mailer.setText("Bonjour,\nci-joint.");
  mailer.addAttachment("/tmp/export/a.zip", "a.zip");
  ASSERT_NE(mailer.sendEmail(), 0);
  EXPECT_EQ(ReadWholeFile(output_),
            "window=77\nobject=Édition du dossier\nrecipient=conseil@exemple.fr\ntext=Bonjour,\\nci-joint.\n"
            "attachments=1\nattachment=/tmp/export/a.zip|a.zip\nread=a.zip|unreadable\n");
}

TEST_F(MailHandOff, SecondSendOfALargerMailIsReadWholeAndNothingIsLeftBehind) {
  TWyqMailer mailer;
  mailer.setObject("Court");
  ASSERT_NE(mailer.sendEmail(), 0);
  mailer.setObject(std::string(5000, 'x'));
  mailer.addAttachment("/tmp/b.rtf", "b.rtf");
  ASSERT_NE(mailer.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(output_).find("object=" + std::string(5000, 'x') + "\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(output_).find("attachment=/tmp/b.rtf|b.rtf\n"), std::string::npos);

  // The name is released and the started programs are reaped.
  EXPECT_LT(shm_open("/WYQ_EMAIL_DATA", O_RDONLY, 0), 0);
  // Reaping is waited for, with a generous guard (a minute) against a mailer that never ends.
  for (int tries = 0; childProcesses() != 0 && tries < 3000; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(childProcesses(), 0);
}

// An object under the name while no hand-off holds it was left over by one
// that did not end: the user's own is removed, so its size never limits the
// block.
TEST_F(MailHandOff, LeftOverObjectOfTheUserIsRemoved) {
  const int stale = shm_open("/WYQ_EMAIL_DATA", O_CREAT | O_RDWR, 0600);
  ASSERT_GE(stale, 0);
  ASSERT_EQ(ftruncate(stale, 8), 0);
  close(stale);
  TWyqMailer mailer;
  mailer.setObject("Sujet plus long que huit octets");
  ASSERT_NE(mailer.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(output_).find("object=Sujet plus long que huit octets\n"), std::string::npos);
}

// Another user's is not this user's to remove nor to fill: the send is
// refused and says so, and the object stays as it was.
TEST_F(MailHandOff, LeftOverObjectOfAnotherUserIsLeftAndTheSendRefused) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "needs root to become another user";
  const std::string theirs = "courrier de l'autre";
  ASSERT_EQ(suite::test::RunAs(suite::test::kUserA,
                               [&] {
                                 const int fd = shm_open("/WYQ_EMAIL_DATA", O_CREAT | O_EXCL | O_RDWR, 0600);
                                 const bool written = fd >= 0 && write(fd, theirs.data(), theirs.size()) ==
                                                                     static_cast<ssize_t>(theirs.size());
                                 return written && close(fd) == 0 ? 0 : 1;
                               }),
            0);
  suite::test::LogCapture logged;
  TWyqMailer mailer;
  mailer.setObject("Sujet");
  EXPECT_EQ(mailer.sendEmail(), 0);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text,
            "Impossible de transmettre le message au programme d'envoi : le document n'a pas été envoyé.");
  EXPECT_TRUE(logged.Contains("tessaly.vrd", "ERROR",
                              "La mémoire partagée WYQ_EMAIL_DATA laissée par un envoi interrompu appartient à un "
                              "autre utilisateur : le message n'est pas transmis"));
  EXPECT_EQ(ReadWholeFile(output_), "");
  struct stat info {};
  ASSERT_EQ(stat("/dev/shm/WYQ_EMAIL_DATA", &info), 0);
  EXPECT_EQ(info.st_uid, suite::test::kUserA.uid);
  EXPECT_EQ(ReadWholeFile("/dev/shm/WYQ_EMAIL_DATA"), theirs);
  shm_unlink("/WYQ_EMAIL_DATA");
}

// The mailing program beside the library is started though PATH does not
// lead to one (without one there, see mail_path_test.cpp).
TEST_F(MailHandOff, ProgramBesideTheLibraryIsFoundFirst) {
  setenv("PATH", folder_.c_str(), 1);
  TWyqMailer mailer;
  mailer.setObject("Trouvé");
  EXPECT_NE(mailer.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(output_).find("object=Trouvé\n"), std::string::npos);
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

TEST_F(MailedOutput, PdfIsMadePrivateInAPrivateFolderAndRemovedOnceRead) {
  const std::string runtime = dir_ + "/run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  for (const std::string& root : {tmp_, runtime}) {
    SCOPED_TRACE(root);
    if (root == runtime) sandbox_->Set("XDG_RUNTIME_DIR", runtime);
    const mode_t savedMask = umask(0);  // what the folder and file get is not left to the umask
    std::string folder;
    mode_t folderMode = 0, fileMode = 0;
    PrintFromThePreview([&](vrdscreens::dialogs::AbortDialog&) {
      if (!folder.empty()) return;
      const std::vector<std::string> made = MailFolders(root);
      ASSERT_EQ(made.size(), 1u);
      folder = root + "/" + made[0];
      struct stat info {};
      ASSERT_EQ(stat(folder.c_str(), &info), 0);
      folderMode = info.st_mode & 07777;
      // The PDF being written is the folder's one (hidden) temporary file.
      DIR* entries = opendir(folder.c_str());
      while (const dirent* entry = readdir(entries))
        if (entry->d_name[0] == '.' && entry->d_name[1] != '\0' && std::string(entry->d_name) != ".." &&
            stat((folder + "/" + entry->d_name).c_str(), &info) == 0)
          fileMode = info.st_mode & 07777;
      closedir(entries);
    });
    umask(savedMask);
    EXPECT_EQ(folderMode, 0700u);
    EXPECT_EQ(fileMode, 0600u) << "the temporary PDF";
    const std::string mail = ReadWholeFile(sandbox_->Output());
    EXPECT_NE(mail.find("attachment=" + folder + "/envoi.pdf|envoi.pdf\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("|0600\n"), std::string::npos) << mail;
    EXPECT_EQ(ReadWholeFile(sandbox_->Outbox() + "/envoi.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(MailFolders(root).empty()) << "the mailed PDF is removed";
  }
}

TEST_F(MailedOutput, FolderOfADocumentNeverMailedGoesWithTheSession) {
  void* session = EditionInitialiserAutonome(nullptr, false);
  // The user cancels the PDF: nothing is mailed, the empty folder stays
  // until the session closes.
  PrintFromThePreview(
      [](vrdscreens::dialogs::AbortDialog& dialog) { dialog.Press(vrdscreens::dialogs::AbortDialog::Cancel); });
  EXPECT_EQ(ReadWholeFile(sandbox_->Output()), "");
  EXPECT_EQ(MailFolders(tmp_).size(), 1u);
  EditionLibererAutonome(session);
  EXPECT_TRUE(MailFolders(tmp_).empty());
}

TEST_F(MailedOutput, RtfIsMailedAsAPrivateZipWhoseFolderIsThenRemoved) {
  auto root = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Dossier");
  root->Add(std::make_unique<TDocumentPrn>("Bilan", 1))->AddPage("Actif");
  TClientPrint client{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  client.SetRoot(root.get());
  client.NomClient = "Dupont";
  client.bExportRtf = true;
  VrdCallbacks::ValidationMail = [](HWND, std::string&, TWyqMailer& mailer, std::string& file) {
    mailer.setRecipient("conseil@exemple.fr");
    file = "Synthèse";
    return vrd::VALIDATION_EMAIL;
  };
  const mode_t savedMask = umask(0);
  client.CmExportRtfDirect(true);
  umask(savedMask);
  const std::string mail = ReadWholeFile(sandbox_->Output());
  EXPECT_NE(mail.find("|Synthèse.zip\nread=Synthèse.zip|"), std::string::npos) << mail;
  EXPECT_NE(mail.find("|0600\n"), std::string::npos) << mail;
  EXPECT_TRUE(MailFolders(tmp_).empty());
  // What the mailer got: the zip of the folder, the RTF under its UTF-8 name.
  zip_t* archive = zip_open((sandbox_->Outbox() + "/Synthèse.zip").c_str(), ZIP_RDONLY, nullptr);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
  EXPECT_EQ(std::string(zip_get_name(archive, 0, ZIP_FL_ENC_RAW)), wyq::cp1252::ToUtf8("Synthèse.rtf"));
  zip_close(archive);
}

}  // namespace
