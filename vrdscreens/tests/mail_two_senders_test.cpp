// Two processes mailing at once through the report screens' mailer: this
// test program and vrdscreens_mail_sender, each sending numbered mails and
// checking what its own programs took against what it asked to send (the
// stand-in records what it took in the file of its sender's environment).
// The interleavings that matter are made at exact points: a mailing program
// of the test's own parks before reading the block, and the test goes on
// only once the other sender's hand-off is live (its block made, its program
// started) or its own send has come to the lock. The other sender also runs
// as another user, or with a full memory file system of its own.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs_OWL/hand_off_lock.h"
#include "dialogs_OWL/mail_handoff.h"
#include "mail_sandbox.h"
#include "numbered_mail.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "wyqfile/file_lock.h"
#include "suite/other_users.h"
#include "wyqmisc/wyqmisc.h"

extern char** environ;

namespace {

using suite::test::FolderEntries;
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;
using vrdscreens::test::NumberedAttachmentContent;
using vrdscreens::test::NumberedAttachmentName;
using vrdscreens::test::NumberedMailRecord;
using vrdscreens::test::SendNumberedMails;

constexpr char kBusy[] =
    "Un autre envoi de message est en cours depuis trop longtemps : le document n'a pas été envoyé. Réessayez "
    "lorsqu'il sera terminé.";
// A guard against a test that would otherwise hang; never a measure.
constexpr auto kGuard = std::chrono::seconds(120);

std::string allSent(int count) {
  const std::string n = std::to_string(count);
  return "mails=" + n + " answered=" + n + " own=" + n + "\n";
}

// The folder of one sender: its attachments ("files"), the stand-in's record
// of what it took ("read.txt") and its outbox.
struct SenderFolder {
  std::string root;
  std::string Files() const { return root + "/files"; }
  std::string Record() const { return root + "/read.txt"; }
  std::string Outbox() const { return root + "/outbox"; }
};

SenderFolder makeSenderFolder(const std::string& root, std::optional<suite::test::TestUser> owner = std::nullopt) {
  SenderFolder folder{root};
  for (const std::string& path : {folder.root, folder.Files(), folder.Outbox()}) {
    mkdir(path.c_str(), 0700);
    if (owner && chown(path.c_str(), owner->uid, owner->gid) != 0) return {};
  }
  return folder;
}

// In a child about to become a sender: a memory file system of its own on
// /dev/shm, of one page, and that page taken. Only system calls.
bool fillOwnSharedMemory() {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=1777") != 0)
    return false;
  const int filler = open("/dev/shm/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  static const char page[4096] = {};
  const bool full = filler >= 0 && write(filler, page, sizeof page) == static_cast<ssize_t>(sizeof page);
  return close(filler) == 0 && full;
}

// The other sender: vrdscreens_mail_sender with this process's environment
// but its own record and outbox, optionally as another user.
// How the other sender runs: as the test, as another user, or with a memory
// file system of its own that is full.
struct SenderSetting {
  std::optional<suite::test::TestUser> user;
  bool fullSharedMemory = false;
};

class OtherSender {
 public:
  OtherSender(const std::string& tag, int count, const SenderFolder& folder,
              const SenderSetting& as = SenderSetting()) {
    const std::optional<suite::test::TestUser>& user = as.user;
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      if (text.rfind("WYQMAIL02_OUTPUT=", 0) != 0 && text.rfind("WYQMAIL02_OUTBOX=", 0) != 0) variables.push_back(text);
    }
    variables.push_back("WYQMAIL02_OUTPUT=" + folder.Record());
    variables.push_back("WYQMAIL02_OUTBOX=" + folder.Outbox());
    std::vector<char*> envp;
    for (std::string& text : variables) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string program = VRDSCREENS_MAIL_SENDER, tagText = tag, countText = std::to_string(count),
                files = folder.Files();
    char* argv[] = {program.data(), tagText.data(), countText.data(), files.data(), nullptr};
    std::vector<gid_t> groups;
    if (user) {
      groups = user->groups;
      groups.push_back(user->gid);
    }

    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    // Only what is safe after a fork in a program with threads runs in the
    // child before it becomes the sender.
    pid_ = fork();
    if (pid_ == 0) {
      if (dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0) _exit(126);
      if (as.fullSharedMemory && !fillOwnSharedMemory()) _exit(126);
      if (user && (setgroups(groups.size(), groups.data()) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0))
        _exit(126);
      execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~OtherSender() {
    if (pid_ > 0) Kill();
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  OtherSender(const OtherSender&) = delete;
  OtherSender& operator=(const OtherSender&) = delete;

  bool Started() const { return pid_ > 0; }
  // Its sends begin.
  void Go() { ASSERT_EQ(write(in_, "g", 1), 1); }
  // What it wrote once every send ended, and how it ended.
  std::string Finish() {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(out_, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
      if (got > 0) text.append(buffer, static_cast<size_t>(got));
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      text += "[the sender ended with status " + std::to_string(status) + "]";
    return text;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int Output() const { return out_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
};

// Whether this process holds the hand-offs' lock file open: a send of its
// own has come to the lock.
bool atTheLock() {
  const std::string lock = std::string("/dev/shm") + vrd::mail::kHandOffLockName;
  bool open = false;
  DIR* fds = opendir("/proc/self/fd");
  while (const dirent* entry = readdir(fds)) {
    char target[4096];
    const ssize_t length = readlink((std::string("/proc/self/fd/") + entry->d_name).c_str(), target, sizeof target - 1);
    if (length > 0 && std::string(target, static_cast<size_t>(length)) == lock) open = true;
  }
  closedir(fds);
  return open;
}

// A send of this process's own on a thread of its own.
class OurSend {
 public:
  OurSend(const std::string& tag, const std::string& folder)
      : thread_([this, tag, folder] {
          summary_ = SendNumberedMails(tag, 1, folder);
          done_ = true;
        }) {}
  ~OurSend() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits until the send has ended or come to the lock, looking every
  // millisecond at most kLooks times (a guard); true when it ended.
  bool EndedBeforeTheLock() {
    constexpr int kLooks = 120000;
    for (int look = 0; look < kLooks && !done_ && !atTheLock(); ++look)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done_;
  }
  std::string Summary() {
    thread_.join();
    return summary_;
  }

 private:
  std::atomic<bool> done_{false};
  std::string summary_;
  std::thread thread_;
};

class TwoSenders : public ::testing::Test {
 protected:
  void SetUp() override {
    wyq::misc::ClearStatements();
    sandbox_.emplace("vrdmailtwo", "nous/read.txt", false);
    ASSERT_TRUE(sandbox_->Ready());
    ours_ = makeSenderFolder(sandbox_->Folder() + "/nous");
    sandbox_->Set("WYQMAIL02_OUTBOX", ours_.Outbox());
    other_ = makeSenderFolder(sandbox_->Folder() + "/autre");
    ASSERT_FALSE(other_.root.empty());
    // Opened both ways, neither end ever blocks: the parking program says it
    // parked into the first, and waits for a line of the second.
    parked_ = openFifo("parked");
    go_ = openFifo("go");
    ASSERT_GE(parked_, 0);
    ASSERT_GE(go_, 0);
  }
  void TearDown() override {
    parkedOther_.reset();
    // A program still parked (a test that failed half-way) sees the end of
    // its line and goes on; one yet to park finds no line to park on.
    for (const char* name : {"/parked.fifo", "/go.fifo"}) unlink((sandbox_->Folder() + name).c_str());
    close(parked_);
    close(go_);
    wyq::misc::ClearStatements();
    sandbox_.reset();
  }

  int openFifo(const std::string& name) const {
    const std::string fifo = sandbox_->Folder() + "/" + name + ".fifo";
    if (mkfifo(fifo.c_str(), 0600) != 0) return -1;
    return open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  }

  // The mailing program becomes a script of the test's own: the first one
  // started (of any sender) runs `before` ahead of the stand-in, and `after`
  // once the stand-in has ended; the others run the stand-in alone.
  void MailProgram(const std::string& before, const std::string& after = "") {
    const std::string bin = sandbox_->Folder() + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    const std::string folder = sandbox_->Folder();
    const std::string standIn = std::string(WYQMAIL02_DIR) + "/wyqmail02";
    std::string script = "#!/bin/sh\nif mkdir '" + folder + "/first' 2>/dev/null; then\n" + before;
    if (after.empty()) {
      script += "fi\nexec '" + standIn + "'\n";
    } else {
      script += "  '" + standIn + "'\n  status=$?\n" + after + "  exit $status\nfi\nexec '" + standIn + "'\n";
    }
    WriteWholeFile(bin + "/wyqmail02", script);
    ASSERT_EQ(chmod((bin + "/wyqmail02").c_str(), 0700), 0);
    sandbox_->Set("PATH", bin + ":/usr/bin:/bin");
  }
  // Lines of the script: it says it parked, and waits to be let go.
  std::string Park() const {
    const std::string folder = sandbox_->Folder();
    return "  echo $$ > '" + folder + "/parked.fifo'\n  read go < '" + folder + "/go.fifo'\n";
  }

  // The other sender sends one mail whose program parks: once this returns,
  // its hand-off is live (its block made, its program started and not yet
  // reading).
  void StartParkedOther() {
    MailProgram(Park());
    parkedOther_.emplace("autre", 1, other_);
    ASSERT_TRUE(parkedOther_->Started());
    parkedOther_->Go();
    ASSERT_TRUE(AwaitParked(&*parkedOther_));
  }

  // Waits until the first program has parked; false when the other sender
  // ended first.
  bool AwaitParked(const OtherSender* other) {
    pollfd watched[2] = {{parked_, POLLIN, 0}, {other != nullptr ? other->Output() : -1, POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(std::chrono::milliseconds(kGuard).count())) <= 0) return false;
    if ((watched[0].revents & POLLIN) == 0) return false;
    char line[64] = {};
    if (read(parked_, line, sizeof line - 1) <= 0) return false;
    parkedPid_ = static_cast<pid_t>(std::atoi(line));
    return true;
  }
  void LetGo() { ASSERT_EQ(write(go_, "go\n", 3), 3); }

  std::optional<MailSandbox> sandbox_;
  SenderFolder ours_, other_;
  std::optional<OtherSender> parkedOther_;
  int parked_ = -1, go_ = -1;
  pid_t parkedPid_ = -1;  // the program that parked last
};

// The other sender's hand-off is live: its block made, its program started
// and not yet reading. A send of ours meanwhile waits for it, then both mails
// go, each taken by its own sender's program.
TEST_F(TwoSenders, SendWaitsForTheLiveHandOffOfAnotherProcess) {
  ASSERT_NO_FATAL_FAILURE(StartParkedOther());
  OtherSender& other = *parkedOther_;

  OurSend ours("nous", ours_.Files());
  EXPECT_FALSE(ours.EndedBeforeTheLock()) << "a hand-off went through while another process's was live";
  LetGo();
  EXPECT_EQ(ours.Summary(), allSent(1));
  EXPECT_EQ(other.Finish(), allSent(1));
  EXPECT_LT(shm_open(vrd::mail::kSharedMemoryName, O_RDONLY, 0), 0);
}

// Held past the suite's guard on every lock (30 seconds: a hand-off held
// that long is stuck, not busy), the other's hand-off makes ours fail, say
// so and leave the other's mail alone.
TEST_F(TwoSenders, HandOffGivesUpAfterTheWaitAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartParkedOther());
  OtherSender& other = *parkedOther_;

  suite::test::LogCapture logged;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendNumberedMails("nous", 1, ours_.Files()),
            std::string("mails=1 answered=0 own=0\ntold: ") + kBusy + "\n");
  EXPECT_GE(std::chrono::steady_clock::now() - start, wyq::file::kLockGuard);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  const std::vector<suite::test::LogLine> errors = logged.Lines("tessaly.vrd", "ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text.rfind("Un autre envoi de message occupe la mémoire partagée WYQ_EMAIL_DATA depuis ", 0), 0u)
      << errors[0].text;
  EXPECT_EQ(ReadWholeFile(ours_.Record()), "");

  LetGo();
  EXPECT_EQ(other.Finish(), allSent(1));
}

// The other sender dies while its program has not read its block yet. A
// program that lives on still takes that mail, never ours: ours waits for the
// program to end. One that dies too leaves the block to nobody. Either way the
// block left under the name is removed, and ours goes.
class DeadSender : public TwoSenders, public ::testing::WithParamInterface<bool> {};
TEST_P(DeadSender, OursGoesOnceNoProgramMayReadItsBlock) {
  const bool programLivesOn = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartParkedOther());
  OtherSender& other = *parkedOther_;
  other.Kill();
  if (!programLivesOn) {
    ASSERT_GT(parkedPid_, 0);
    ASSERT_EQ(kill(parkedPid_, SIGKILL), 0);
  }
  const int leftOver = shm_open(vrd::mail::kSharedMemoryName, O_RDONLY, 0);
  ASSERT_GE(leftOver, 0) << "the dead sender left no block";
  close(leftOver);

  OurSend ours("nous", ours_.Files());
  if (programLivesOn) {
    EXPECT_FALSE(ours.EndedBeforeTheLock()) << "a hand-off went through while a dead sender's program had not read";
    LetGo();
  }
  EXPECT_EQ(ours.Summary(), allSent(1));
  EXPECT_EQ(ReadWholeFile(other_.Record()), programLivesOn ? NumberedMailRecord("autre", 0, other_.Files()) : "");
  EXPECT_LT(shm_open(vrd::mail::kSharedMemoryName, O_RDONLY, 0), 0);
}
INSTANTIATE_TEST_SUITE_P(ProgramLivesOn, DeadSender, ::testing::Bool());

// A program that goes on running once it has read does not hold up the next
// hand-off.
TEST_F(TwoSenders, ProgramRunningOnAfterReadingHoldsNoHandOffUp) {
  MailProgram("", Park());
  EXPECT_EQ(SendNumberedMails("premier", 1, ours_.Files()), allSent(1));
  ASSERT_TRUE(AwaitParked(nullptr));
  EXPECT_EQ(SendNumberedMails("second", 1, ours_.Files()), allSent(1));
  LetGo();
}

// Both senders mail a batch at once: every send answers that it went, with
// its own mail, and each outbox holds exactly its sender's attachments.
TEST_F(TwoSenders, BatchesOfTwoProcessesEachGoToTheirOwnProgram) {
  constexpr int kMails = 30;
  OtherSender other("autre", kMails, other_);
  ASSERT_TRUE(other.Started());
  other.Go();
  EXPECT_EQ(SendNumberedMails("nous", kMails, ours_.Files()), allSent(kMails));
  EXPECT_EQ(other.Finish(), allSent(kMails));
  for (const auto& [tag, folder] : {std::pair{"nous", ours_}, std::pair{"autre", other_}}) {
    std::vector<std::string> expected;
    for (int index = 0; index < kMails; ++index) expected.push_back(NumberedAttachmentName(tag, index));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(folder.Outbox()), expected) << tag;
    for (int index = 0; index < kMails; ++index)
      EXPECT_EQ(ReadWholeFile(folder.Outbox() + "/" + NumberedAttachmentName(tag, index)),
                NumberedAttachmentContent(tag, index));
  }
}

// The name is one for the machine: another user's sends take turns with ours.
TEST_F(TwoSenders, AnotherUsersBatchTakesTurnsWithOurs) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "needs root to become another user";
  constexpr int kMails = 15;
  const std::string theirs = suite::test::PrivateFolderOf(suite::test::kUserB, "vrdmailtwo_b");
  const SenderFolder folder = makeSenderFolder(theirs + "/autre", suite::test::kUserB);
  ASSERT_FALSE(folder.root.empty());
  {
    OtherSender other("autre", kMails, folder, SenderSetting{suite::test::kUserB});
    ASSERT_TRUE(other.Started());
    other.Go();
    EXPECT_EQ(SendNumberedMails("nous", kMails, ours_.Files()), allSent(kMails));
    EXPECT_EQ(other.Finish(), allSent(kMails));
  }
  EXPECT_EQ(FolderEntries(folder.Outbox()).size(), static_cast<size_t>(kMails));
  std::error_code ignored;
  std::filesystem::remove_all(theirs, ignored);
}

// A memory file system with no room left for the block: the send is refused
// and says so, where writing into a mapping the system cannot back would
// have ended the program.
using FullSharedMemory = TwoSenders;
TEST_F(FullSharedMemory, SendIsRefusedAndSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a memory file system";
  OtherSender other("autre", 1, other_, SenderSetting{std::nullopt, true});
  ASSERT_TRUE(other.Started());
  other.Go();
  EXPECT_EQ(other.Finish(),
            "mails=1 answered=0 own=0\ntold: Impossible de transmettre le message au programme d'envoi : le document "
            "n'a pas été envoyé.\n");
}

}  // namespace
