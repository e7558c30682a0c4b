// Writes in place killed part-way, and what the next use of the helper by a
// process of the same user makes of what they left: a process started
// afterwards in another environment (another working folder, another
// TMPDIR, no runtime folder, the runtime folder wiped by a logout), or one
// already waiting on the file's lock when the writer is killed. Run as
// root: each write runs in a child that became a test user and is killed by
// the file-size limit's own signal at a chosen byte (while the old content
// is kept aside, or while the new one goes in), or stopped there and killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>

#include "scratch.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"

// Named: the test program compiles its files together.
namespace killed_writes_test {
namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::EndOf;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::StartAs;
using suite::test::TestUser;
using suite::test::WriteWholeFile;
using wyqfile_test::KeptLeft;

const TestUser kUserC{61003, 61003, {}};

// The writer stops where the limit bites, to be killed there.
void StopHere(int) { ::raise(SIGSTOP); }

// Writes `content` over `target` and commits it with the file-size limit at
// `limit` bytes, its signal left to kill the process there, or to stop it.
int WriteKilledAt(const std::string& target, const std::string& content, wf::Access access, rlim_t limit,
                  bool stopped) {
  wf::AtomicFile file(target, {access, false});
  file.Write(content);
  std::signal(SIGXFSZ, stopped ? StopHere : SIG_DFL);
  const rlimit noCore{0, 0};
  const rlimit fileSize{limit, limit};
  if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
  file.Commit();
  return 0;
}

// What the user does next with the helper.
enum class NextUse {
  kWriteAnother,
  kLock,
  kRead,
  kWriteIt,
  kChangeIt,  // under the file's lock: read it, change its first byte, write it
};

// The first byte of a content, changed.
std::string Changed(std::string content) {
  content[0] = 'X';
  return content;
}

int UseAgain(NextUse next, const std::string& target, const std::string& own, const std::string& old) {
  try {
    switch (next) {
      case NextUse::kWriteAnother:
        wf::WriteReplacing(own + "/another", "x");
        return ::unlink((own + "/another").c_str()) == 0 ? 0 : 1;
      case NextUse::kLock: {
        const wf::FileLock lock(own + "/another");
        return 0;
      }
      case NextUse::kRead: return wf::ReadWhole(target) == old ? 0 : 1;
      case NextUse::kWriteIt: wf::WriteReplacing(target, "next"); return 0;
      case NextUse::kChangeIt: {
        const wf::FileLock lock(target);
        wf::WriteReplacing(target, Changed(ReadWholeFile(target)));
        return 0;
      }
    }
  } catch (const wf::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 2;
}

class KilledWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    char pattern[] = "/tmp/wyqfile_killed.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    base_ = pattern;
    ASSERT_EQ(0, ::chmod(base_.c_str(), 0755));
  }
  void TearDown() override {
    if (!base_.empty()) wf::RemoveTree(base_);
  }

  // A folder of the user's alone in the test's folder.
  std::string FolderOf(const TestUser& user, const std::string& name) {
    const std::string folder = base_ + "/" + name;
    wf::RemoveTree(folder);
    if (::mkdir(folder.c_str(), 0700) != 0 || ::chown(folder.c_str(), user.uid, user.gid) != 0) std::abort();
    return folder;
  }

  // A's file, which a rename cannot replace for anyone: her folder is root's.
  std::string MakeTarget(const std::string& old) {
    const std::string folder = base_ + "/folder";
    wf::RemoveTree(folder);
    if (::mkdir(folder.c_str(), 0755) != 0) std::abort();
    const std::string target = folder + "/report.txt";
    WriteWholeFile(target, old);
    if (::chown(target.c_str(), kUserA.uid, kUserA.gid) != 0 || ::chmod(target.c_str(), 0666) != 0) std::abort();
    return target;
  }

  std::string base_;
};

// Whatever the kill left, once a process of the writer's used the helper
// (a write of another file, a lock, a read of the file, a write of it), the
// file holds its old content and grants what it granted (a private write
// had made it its owner's alone), or what was written whole since; nothing
// of the killed write is left beside the file, in a temporary folder or in
// the user's kept folder. That process may run in another environment than
// the writer's (another TMPDIR, no runtime folder, the writer's wiped as at
// a logout), with the file named from another working folder; or it may
// already wait on the lock when the writer dies. Before, the old content
// lay in the writer's runtime folder, which the other environment did not
// see; a record of a relative path was dropped; and a waiter read the torn
// file, having looked for killed writes only before it waited.
TEST_F(KilledWritesTest, TheNextUseOfTheHelperPutsTheOldContentBack) {
  const std::string old = std::string(20000, 'o') + "end";
  const std::string fresh(100000, 'n');
  const std::string between(30000, 'c');
  const std::string next = "next";
  const std::string changed = Changed(old);
  struct Case {
    const char* what;
    TestUser writer;
    wf::Access access;
    rlim_t limit;
    bool torn;  // the kill leaves the file neither old nor new
    std::optional<TestUser> wholeSince;
    NextUse next;
    const std::string& expected;
    bool relative;   // the writer names the file from its folder
    bool elsewhere;  // the next use in another environment, the writer's runtime folder wiped
    bool waiting;    // the next use already waits on the lock when the writer is killed
  };
  const Case cases[] = {
      {"killed keeping the old content aside",
       kUserB,
       wf::Access::Shared,
       8192,
       false,
       {},
       NextUse::kWriteAnother,
       old,
       false,
       false,
       false},
      {"killed writing, then another file written",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kWriteAnother,
       old,
       false,
       true,
       false},
      {"killed writing, then a lock",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kLock,
       old,
       false,
       true,
       false},
      {"killed writing, then the file read",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kRead,
       old,
       false,
       false,
       false},
      {"killed writing, then the file written",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kWriteIt,
       next,
       false,
       true,
       false},
      {"private write killed once the file was hers alone",
       kUserA,
       wf::Access::Private,
       50000,
       true,
       {},
       NextUse::kLock,
       old,
       false,
       true,
       false},
      {"killed writing, then a colleague's write refused", kUserB, wf::Access::Shared, 50000, true, kUserC,
       NextUse::kLock, old, false, true, false},
      {"a file named from the writer's folder",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kLock,
       old,
       true,
       true,
       false},
      {"a reader waiting", kUserB, wf::Access::Shared, 50000, true, {}, NextUse::kRead, old, false, true, true},
      {"a reader waiting, killed keeping the old content aside",
       kUserB,
       wf::Access::Shared,
       8192,
       false,
       {},
       NextUse::kRead,
       old,
       false,
       false,
       true},
      {"a holder waiting to change it",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kChangeIt,
       changed,
       false,
       false,
       true},
      {"a holder waiting, the file named from the writer's folder",
       kUserB,
       wf::Access::Shared,
       50000,
       true,
       {},
       NextUse::kChangeIt,
       changed,
       true,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = MakeTarget(old);
    const Grants before = GrantsOf(target);
    const std::string runtime = FolderOf(c.writer, "runtime");
    const std::string tmp = FolderOf(c.writer, "tmp");
    const std::string otherTmp = FolderOf(c.writer, "other_tmp");
    // The writer has a runtime folder (a desktop session).
    const auto writer = [&] {
      ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      if (c.relative && ::chdir(base_.c_str()) != 0) return 4;
      return WriteKilledAt(c.relative ? "folder/report.txt" : target, fresh, c.access, c.limit, c.waiting);
    };
    const auto nextUse = [&] {
      if (!c.elsewhere) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      return UseAgain(c.next, target, c.elsewhere ? otherTmp : tmp, old);
    };
    const std::string nextTmp = c.elsewhere ? otherTmp : tmp;
    if (c.waiting) {
      const pid_t killed = StartAs(c.writer, writer, tmp);
      int status = 0;
      ASSERT_EQ(killed, ::waitpid(killed, &status, WUNTRACED));
      ASSERT_TRUE(WIFSTOPPED(status)) << "the writer was not stopped at the limit";
      const pid_t waiter = StartAs(c.writer, nextUse, nextTmp);
      EXPECT_TRUE(wyqfile_test::WaitUntilItWaitsForALock(waiter));
      if (c.torn) {
        EXPECT_NE(old, ReadWholeFile(target)) << "the kill did not tear the file";
      }
      ::kill(killed, SIGKILL);
      EXPECT_EQ(128 + SIGKILL, EndOf(killed));
      if (c.elsewhere) wf::RemoveTree(runtime);
      EXPECT_EQ(0, EndOf(waiter));
    } else {
      EXPECT_EQ(128 + SIGXFSZ, EndOf(StartAs(c.writer, writer, tmp)));
      if (c.torn) {
        EXPECT_NE(old, ReadWholeFile(target)) << "the kill did not tear the file";
        if (c.access == wf::Access::Private) {
          EXPECT_EQ(0600u, GrantsOf(target).mode);
        }
      }
      // A logout wipes the runtime folder.
      if (c.elsewhere) wf::RemoveTree(runtime);
      // The folder takes no file of the writer's: the old content lies in
      // the writer's own write folder, and the file's mark refuses a
      // colleague's write until the writer's next use puts it back.
      if (c.wholeSince) {
        const std::string own = FolderOf(*c.wholeSince, "own");
        EXPECT_EQ(2, RunAs(
                         *c.wholeSince,
                         [&] {
                           std::string why;
                           if (wf::TryWriteReplacing(target, between, {}, &why)) return 0;
                           return why.find("which only the writer's processes reach") != std::string::npos ? 2 : 1;
                         },
                         own))
            << "0: written over the torn file, 1: refused for another reason";
        wf::RemoveTree(own);
      }
      EXPECT_EQ(0, RunAs(c.writer, nextUse, nextTmp));
    }
    EXPECT_TRUE(ReadWholeFile(target) == c.expected) << "the file holds " << ReadWholeFile(target).substr(0, 40);
    EXPECT_EQ(before, GrantsOf(target));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(base_ + "/folder"));
    for (const std::string& folder : {tmp, otherTmp, runtime}) {
      EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(folder)) << "left in " << folder;
    }
    EXPECT_EQ(std::vector<std::string>{}, KeptLeft()) << "left in the kept folders";
  }
}

// Where something else holds the name of the user's kept folder (another
// user's folder, file or link in /var/tmp, and in the shared temporary
// folder the writer names), a write in place keeps its old content where
// the user's next process finds it all the same. Before, it went to a
// folder of its own that nothing found, and stayed there with the torn file.
TEST_F(KilledWritesTest, AKeptFolderNameTakenByAnotherUserLeavesNothingTorn) {
  const std::string old = std::string(20000, 'o') + "end";
  const std::string shared = base_ + "/shared_tmp";  // a temporary folder anyone may write
  enum class Taken { kFolder, kFile, kLink };
  for (const Taken taken : {Taken::kFolder, Taken::kFile, Taken::kLink}) {
    SCOPED_TRACE(static_cast<int>(taken));
    const std::string target = MakeTarget(old);
    wf::RemoveTree(shared);
    ASSERT_EQ(0, ::mkdir(shared.c_str(), 0700));
    ASSERT_EQ(0, ::chmod(shared.c_str(), 01777));
    const std::string name = "wyqfile-kept." + std::to_string(kUserB.uid);
    ASSERT_EQ(0, RunAs(kUserC, [&] {
                for (const std::string& in : {std::string("/var/tmp"), shared}) {
                  const std::string at = in + "/" + name;
                  const bool made = taken == Taken::kFolder ? ::mkdir(at.c_str(), 0700) == 0
                                    : taken == Taken::kFile ? ::close(::creat(at.c_str(), 0600)) == 0
                                                            : ::symlink(shared.c_str(), at.c_str()) == 0;
                  if (!made) return 1;
                }
                return 0;
              }));
    EXPECT_EQ(128 + SIGXFSZ, EndOf(StartAs(
                                 kUserB,
                                 [&] {
                                   return WriteKilledAt(target, std::string(100000, 'n'), wf::Access::Shared, 50000,
                                                        false);
                                 },
                                 shared)));
    const std::string otherTmp = FolderOf(kUserB, "other_tmp");
    EXPECT_EQ(0, RunAs(
                     kUserB, [&] { return UseAgain(NextUse::kLock, target, otherTmp, old); }, otherTmp));
    EXPECT_TRUE(ReadWholeFile(target) == old) << "the file holds " << ReadWholeFile(target).substr(0, 40);
    EXPECT_EQ(std::vector<std::string>{"/var/tmp/" + name}, KeptLeft()) << "left in the kept folders";
    EXPECT_EQ(std::vector<std::string>{name}, AllFolderEntries(shared)) << "left in the shared temporary folder";
    ::unlink(("/var/tmp/" + name).c_str());
    ::rmdir(("/var/tmp/" + name).c_str());
  }
}

// Waits for a child made by StartAs at most `looks` times 10 ms (a guard:
// it is expected to end); kills it past that. Answers what EndOf answers,
// or -1 when it had to be killed.
int EndWithin(pid_t child, int looks = 12000) {
  for (int look = 0; look < looks; ++look) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) {
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
    }
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  EndOf(child);
  return -1;
}

// A process of the user stopped (Ctrl-Z, SIGSTOP) while it holds a file's
// lock and the user's kept folders (as a sweep does for a moment): another
// process of the user still writes in place, and a lock of that file is
// refused past its guard; nothing waits for ever. Before, a write in place
// waited without bound for the kept folder.
TEST_F(KilledWritesTest, AStoppedProcessOfTheUserHoldsNoWaitForEver) {
  const std::string target = MakeTarget("held");
  const std::string tmp = FolderOf(kUserB, "tmp");
  const pid_t stopped = StartAs(
      kUserB,
      [&] {
        const wf::FileLock lock(target);
        for (const std::string& kept :
             {"/var/tmp/wyqfile-kept." + std::to_string(kUserB.uid), tmp + "/wyqfile-kept." + std::to_string(kUserB.uid)}) {
          if (::mkdir(kept.c_str(), 0700) != 0) return 1;
          const int fd = ::open(kept.c_str(), O_RDONLY | O_DIRECTORY);
          if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 2;
        }
        ::raise(SIGSTOP);
        return 0;
      },
      tmp);
  int status = 0;
  ASSERT_EQ(stopped, ::waitpid(stopped, &status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status)) << "the holder ended: " << status;
  // Another file of A's, which B writes in place.
  const std::string other = base_ + "/folder/other.txt";
  WriteWholeFile(other, "old");
  ASSERT_EQ(0, ::chown(other.c_str(), kUserA.uid, kUserA.gid));
  ASSERT_EQ(0, ::chmod(other.c_str(), 0666));
  EXPECT_EQ(0, EndWithin(StartAs(
                   kUserB, [&] { return wf::TryWriteReplacing(other, "new") ? 0 : 1; }, tmp)))
      << "-1: still waiting";
  EXPECT_EQ("new", ReadWholeFile(other));
  EXPECT_EQ(0, EndWithin(StartAs(
                   kUserB,
                   [&] {
                     try {
                       const wf::FileLock lock(target, wf::FileLock::Kind::Shared, std::chrono::milliseconds(300));
                       return 1;
                     } catch (const wf::Error& e) {
                       return e.code() == EWOULDBLOCK ? 0 : 2;
                     }
                   },
                   tmp)))
      << "-1: still waiting, 1: taken while held";
  ::kill(stopped, SIGKILL);
  EXPECT_EQ(128 + SIGKILL, EndOf(stopped));
  wf::RemoveTree("/var/tmp/wyqfile-kept." + std::to_string(kUserB.uid));
  EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
}

// A write in place killed part-way whose file its owner made read-only
// since cannot be put back: a lock of the file is refused with the reason
// (what it holds is no one's whole content), the log says so once, the
// other uses of the helper leave it from then on, in that process and the
// next ones, and it is put back once the file may be written again. Before, the lock was taken and the torn file read,
// and every use of the helper tried it again, without a word.
TEST_F(KilledWritesTest, AKilledWriteWhoseFileWasMadeReadOnlySinceIsTold) {
  const std::string old = std::string(20000, 'o') + "end";
  const std::string target = MakeTarget(old);
  const std::string tmp = FolderOf(kUserB, "tmp");
  EXPECT_EQ(128 + SIGXFSZ,
            EndOf(StartAs(
                kUserB, [&] { return WriteKilledAt(target, std::string(100000, 'n'), wf::Access::Shared, 50000, false); },
                tmp)));
  const std::string torn = ReadWholeFile(target);
  ASSERT_NE(old, torn);
  ASSERT_EQ(0, ::chmod(target.c_str(), 0444));
  EXPECT_EQ(0, RunAs(
                   kUserB,
                   [&] {
                     const suite::test::LogCapture log;
                     try {
                       const wf::FileLock lock(target, wf::FileLock::Kind::Shared);
                       return 1;
                     } catch (const wf::Error& e) {
                       if (e.code() != EACCES || std::string(e.what()).find("cannot be put back") == std::string::npos) {
                         return 2;
                       }
                     }
                     for (int write = 0; write < 3; ++write) wf::WriteReplacing(tmp + "/another", "x");
                     ::unlink((tmp + "/another").c_str());
                     return log.Lines("tessaly.wyqfile", "ERROR").size() == 1 ? 0 : 3;
                   },
                   tmp))
      << "1: the lock was taken, 2: refused for another reason, 3: not logged once";
  // A later process's uses of the helper leave it to the file's next use.
  EXPECT_EQ(0, RunAs(
                   kUserB,
                   [&] {
                     const suite::test::LogCapture log;
                     wf::WriteReplacing(tmp + "/another", "x");
                     ::unlink((tmp + "/another").c_str());
                     return log.Lines("tessaly.wyqfile", "ERROR").empty() ? 0 : 1;
                   },
                   tmp))
      << "tried again by a later process";
  EXPECT_TRUE(ReadWholeFile(target) == torn);
  EXPECT_EQ(1u, KeptLeft().size());
  ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
  EXPECT_EQ(0, RunAs(
                   kUserB, [&] { return UseAgain(NextUse::kRead, target, tmp, old); }, tmp));
  EXPECT_TRUE(ReadWholeFile(target) == old);
  EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
}

}  // namespace
}  // namespace killed_writes_test
