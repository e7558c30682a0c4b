// A host that forks a worker (or a print-job child) while documents wait in
// mail folders, or while a mail is being handed off: the child, ending with
// exit() and so running every exit handler of the process, removes only the
// mail folders it made itself, and keeps none of the hand-off's descriptors;
// the parent's documents are mailed whole, and its hand-offs go on.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dialogs_OWL/hand_off_lock.h"
#include "mail_sandbox.h"
#include "mailed_output.h"
#include "suite/files.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "wyqmisc/wyqmisc.h"

// The children made here end with exit(): what the test's other threads held
// then (a mailing program's reaper) looks lost there, and only the test
// program's own end tells its leaks.
namespace {
const pid_t kTestProgram = getpid();
}  // namespace
extern "C" int __lsan_is_turned_off() { return getpid() == kTestProgram ? 0 : 1; }

namespace {

using suite::test::ProgramOutput;
using suite::test::ReadWholeFile;
using vrdscreens::dialogs::AbortDialog;
using vrdscreens::test::MailedOutput;

// Runs `job` in a child made by fork, which then ends with exit(`job`'s
// answer), as a host's worker does; answers how it ended.
int ChildEndingWithExit(const std::function<int()>& job) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) std::exit(job());
  int status = -1;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool EndedWithZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The text of each page of a PDF.
std::string PdfText(const std::string& file) { return ProgramOutput({"pdftotext", "-layout", file, "-"}); }

// A child forked while the preview's PDF to be mailed is being written (the
// user of its abort dialog sees the run between pages) ends with exit(): the
// document's folder stays, the PDF is written whole there and mailed, then
// removed by the process that made it.
TEST_F(MailedOutput, ChildForkedWhileAMailedPdfIsMadeEndsWithExitAndLeavesIt) {
  std::string folder;
  int child = -1;
  bool leftWhileRunning = false;
  PrintFromThePreview([&](AbortDialog&) {
    if (!folder.empty()) return;
    const std::vector<std::string> made = MailFolders(tmp_);
    if (made.size() != 1) return;
    folder = tmp_ + "/" + made[0];
    child = ChildEndingWithExit([] { return 0; });
    leftWhileRunning = IsFolder(folder);
  });
  ASSERT_FALSE(folder.empty()) << "the PDF's folder was made before its pages";
  EXPECT_TRUE(EndedWithZero(child)) << child;
  EXPECT_TRUE(leftWhileRunning) << "the child's exit removed its parent's mail folder";
  const std::string mail = ReadWholeFile(sandbox_->Output());
  EXPECT_NE(mail.find("attachment=" + folder + "/envoi.pdf|envoi.pdf\n"), std::string::npos) << mail;
  const std::string text = PdfText(sandbox_->Outbox() + "/envoi.pdf");
  EXPECT_NE(text.find("Actif"), std::string::npos) << text;
  EXPECT_NE(text.find("Passif"), std::string::npos) << text;
  EXPECT_TRUE(MailFolders(tmp_).empty()) << "removed by its maker once mailed";
}

// A child that makes mail folders of its own (a PDF to be mailed, cancelled:
// its folder waits for the session's end) removes those at its exit, and only
// those; the parent's waiting folder goes when the parent's session closes,
// and the parent's next mail is handed off and read.
TEST_F(MailedOutput, ChildRemovesTheMailFoldersItMadeAtExitAndOnlyThose) {
  void* session = EditionInitialiserAutonome(nullptr, false);
  const auto cancel = [](AbortDialog& dialog) { dialog.Press(AbortDialog::Cancel); };
  PrintFromThePreview(cancel);
  const std::vector<std::string> parents = MailFolders(tmp_);
  ASSERT_EQ(parents.size(), 1u);

  const int child = ChildEndingWithExit([&] {
    PrintFromThePreview(cancel);
    return MailFolders(tmp_).size() == 2 ? 0 : 3;  // its own beside its parent's
  });
  EXPECT_TRUE(EndedWithZero(child)) << child;
  EXPECT_EQ(MailFolders(tmp_), parents) << "the child's folder removed, its parent's kept";

  PrintFromThePreview([](AbortDialog&) {});
  EXPECT_NE(ReadWholeFile(sandbox_->Output()).find("read=envoi.pdf|"), std::string::npos);
  EXPECT_NE(PdfText(sandbox_->Outbox() + "/envoi.pdf").find("Passif"), std::string::npos);
  EXPECT_EQ(MailFolders(tmp_), parents) << "the mailed PDF's folder goes, the waiting one stays";
  EditionLibererAutonome(session);
  EXPECT_TRUE(MailFolders(tmp_).empty());
}

// What the descriptors of a process name, beside the standard ones.
std::set<std::string> OpenBy(const std::string& process) {
  std::set<std::string> named;
  const std::string fds = "/proc/" + process + "/fd";
  DIR* entries = opendir(fds.c_str());
  if (entries == nullptr) return {"unreadable"};
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::atoi(name.c_str()) <= STDERR_FILENO) continue;
    char target[4096];
    const ssize_t length = readlink((fds + "/" + name).c_str(), target, sizeof target - 1);
    if (length > 0) named.insert(std::string(target, static_cast<size_t>(length)));
  }
  closedir(entries);
  return named;
}

// What a child holds open of a hand-off: "lock" for the hand-offs' lock
// file, "pipe" for a pipe its parent did not hold before (`before`).
std::string HandOffHeldBy(pid_t child, const std::set<std::string>& before) {
  std::string held;
  const std::string lock = std::string("/dev/shm") + vrd::mail::kHandOffLockName;
  for (const std::string& link : OpenBy(std::to_string(child))) {
    if (link == lock) held += "lock ";
    if (link.rfind("pipe:", 0) == 0 && before.count(link) == 0) held += "pipe ";
  }
  return held;
}

class MailHandOffFork : public ::testing::Test {
 protected:
  void SetUp() override {
    wyq::misc::ClearStatements();
    sandbox_.emplace("vrdmailfork", "read.txt", false);
    ASSERT_TRUE(sandbox_->Ready());
  }
  void TearDown() override {
    wyq::misc::ClearStatements();
    sandbox_.reset();
  }
  std::optional<MailSandbox> sandbox_;
};

// A worker forked by another thread while the mailing program reads the mail
// (its attachment, a FIFO, holds it there until the worker is made) keeps
// neither the hand-offs' lock nor the program's pipe: the program ends
// without reading (its record cannot be written) and the send answers so
// while the worker still lives, instead of waiting for the worker's end.
TEST_F(MailHandOffFork, WorkerForkedDuringAHandOffHoldsNeitherTheLockNorThePipe) {
  const std::string fifo = sandbox_->Folder() + "/attente";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  sandbox_->Set("WYQMAIL02_OUTPUT", sandbox_->Folder() + "/absent/read.txt");
  int release[2], started[2];
  ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
  const std::set<std::string> before = OpenBy("self");

  std::mutex lock;
  std::condition_variable changed;
  bool sent = false;
  bool guardExpired = false;
  pid_t worker = -1;
  std::string held = "no sign of the worker";
  std::thread host([&] {
    // Once the program has opened its attachment, the hand-off waits for it.
    int attached = -1;
    for (;;) {
      attached = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (attached >= 0 || errno != ENXIO) break;
      std::unique_lock<std::mutex> waiting(lock);
      if (changed.wait_for(waiting, std::chrono::milliseconds(1), [&] { return sent; })) break;
    }
    if (attached < 0) {  // the send ended before its program opened the attachment
      close(release[1]);
      close(started[0]);
      close(started[1]);
      return;
    }
    worker = fork();
    if (worker == 0) {
      // What the process does when a child is made has been done: the
      // worker's own code runs.
      close(release[1]);
      close(started[0]);
      char byte = 0;
      if (write(started[1], &byte, 1) != 1) _exit(1);
      close(started[1]);
      for (;;) {
        if (read(release[0], &byte, 1) < 0 && errno == EINTR) continue;
        _exit(0);
      }
    }
    close(started[1]);
    char byte = 0;
    if (worker > 0 && read(started[0], &byte, 1) == 1) held = HandOffHeldBy(worker, before);
    close(started[0]);
    close(attached);
    // A guard only: the send ends as soon as the program does.
    std::unique_lock<std::mutex> waiting(lock);
    guardExpired = !changed.wait_for(waiting, std::chrono::seconds(60), [&] { return sent; });
    close(release[1]);
  });
  TWyqMailer mailer;
  mailer.setRecipient("conseil@exemple.fr");
  mailer.addAttachment(fifo, "attente");
  const int32_t answer = mailer.sendEmail();
  {
    std::lock_guard<std::mutex> done(lock);
    sent = true;
  }
  changed.notify_all();
  host.join();
  close(release[0]);
  int status = -1;
  if (worker > 0) waitpid(worker, &status, 0);
  ASSERT_GT(worker, 0);
  EXPECT_EQ(held, "") << "kept by the worker";
  EXPECT_FALSE(guardExpired) << "the send waited for the worker's end";
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(EndedWithZero(status));

  // The next hand-off goes at once.
  sandbox_->Set("WYQMAIL02_OUTPUT", sandbox_->Output());
  TWyqMailer next;
  next.setRecipient("suivant@exemple.fr");
  EXPECT_NE(next.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(sandbox_->Output()).find("recipient=suivant@exemple.fr\n"), std::string::npos);
}

}  // namespace
