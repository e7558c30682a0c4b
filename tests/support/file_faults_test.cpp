// The planned file systems of suite/file_faults.h behave as the file systems
// they stand for, for the files of the plan's folder only.
#include "suite/file_faults.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "wyqfile/atomic_file.h"

namespace {

namespace faults = suite::test::faults;

// TearDown runs before the two folder members are destroyed, so no plan is in force by the time
// they go. Each test has one folder a plan can name and one it leaves alone.
class FileFaultsTest : public ::testing::Test {
 protected:
  void TearDown() override { faults::Clear(); }

  // Called before a plan is set, so its open and write are neither counted nor failed. A failed
  // ASSERT here returns from Put only; the test itself goes on.
  static void Put(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  wyq::file::TempFolder inside_{"faults_in"};
  wyq::file::TempFolder outside_{"faults_out"};
};

TEST_F(FileFaultsTest, LocksRefusedOnlyUnderThePlansFolder) {
  const std::string in = inside_.path() + "/f", out = outside_.path() + "/f";
  Put(in, "a");
  Put(out, "a");
  faults::Plan refusing;
  refusing.under = inside_.path();
  refusing.flock_errno = ENOLCK;
  const faults::Scoped plan(refusing);
  const int a = ::open(in.c_str(), O_RDONLY | O_CLOEXEC), b = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
  // Cleared so that the ENOLCK checked below can only come from this flock.
  errno = 0;
  EXPECT_EQ(::flock(a, LOCK_EX), -1);
  EXPECT_EQ(errno, ENOLCK);
  EXPECT_EQ(::flock(b, LOCK_EX), 0);
  ::close(a);
  ::close(b);
}

TEST_F(FileFaultsTest, CoarseTimesAndInodesThatComeBack) {
  const std::string file = inside_.path() + "/f", other = inside_.path() + "/g";
  Put(file, "old");
  Put(other, "new");
  struct stat before {};
  {
    // The block ends the plan before the last stat, which must see the system's own numbers.
    faults::Plan coarse;
    coarse.under = inside_.path();
    coarse.coarse_seconds = 2;
    coarse.inode_by_name = true;
    const faults::Scoped plan(coarse);
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_EQ(before.st_mtim.tv_nsec, 0);
    // With steps of 2 seconds, a time of 1001.7 s would read as 1000 s.
    EXPECT_EQ(before.st_mtim.tv_sec % 2, 0);
    // Puts the inode of "g" under the name "f"; the planned number follows the name, so it must
    // stay the same.
    ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
    struct stat after {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::fstat(fd, &after), 0);
    ::close(fd);
    // fstat has only a descriptor, yet must give the number that stat gave for the path.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  struct stat real {};
  ASSERT_EQ(::stat(file.c_str(), &real), 0);
  EXPECT_NE(real.st_ino, before.st_ino);
}

TEST_F(FileFaultsTest, TheNthPlannedCallFailsAndDoesNothing) {
  const std::string file = inside_.path() + "/f";
  faults::Plan failing;
  failing.under = inside_.path();
  failing.fail_at = 3;
  failing.fail_errno = ENOSPC;
  failing.calls = faults::kOpen | faults::kWrite;
  const faults::Scoped plan(failing);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // 1
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::write(fd, "ab", 2), 2);  // 2
  ::fsync(fd);                         // not counted
  errno = 0;
  EXPECT_EQ(::write(fd, "cd", 2), -1);  // 3
  EXPECT_EQ(errno, ENOSPC);
  // The failure happens once: the count goes on to 4 and this write reaches the file.
  EXPECT_EQ(::write(fd, "ef", 2), 2);  // 4
  ::close(fd);
  EXPECT_EQ(faults::CallsCounted(), 4);
  EXPECT_TRUE(faults::FailureMade());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // "ab" and "ef" make 4 bytes; had "cd" been written or moved the offset, the size would be 6.
  EXPECT_EQ(info.st_size, 4);
}

// A process killed at the planned call: what the calls before it did stays,
// nothing of that call is done.
TEST_F(FileFaultsTest, TheNthPlannedCallEndsTheProcessWithTheSignal) {
  const std::string file = inside_.path() + "/f";
  Put(file, "......");
  // Empties the stdio buffers so that the child does not inherit pending output.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    faults::Plan killing;
    killing.under = file;
    killing.fail_at = 2;
    killing.calls = faults::kWrite;
    killing.end_signal = SIGKILL;
    // Set in the child only, so the parent's later open and read meet no plan.
    faults::Set(killing);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    // The open is not counted, as only kWrite is planned: this pwrite is call 1, the next is call
    // 2 and must not return. Reaching _exit with either status fails the WIFSIGNALED check.
    const bool first = ::pwrite(fd, "ab", 2, 0) == 2;
    ::pwrite(fd, "cd", 2, 2);
    ::_exit(first ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  std::string content(6, '\0');
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::read(fd, content.data(), content.size()), 6);
  ::close(fd);
  // A second write carried out would have left "abcd..".
  EXPECT_EQ(content, "ab....");
}

TEST_F(FileFaultsTest, TheLibrariesCallsFollowThePlan) {
  const std::string file = inside_.path() + "/written";
  faults::Plan failing;
  failing.under = inside_.path();
  failing.fail_at = 1;
  failing.fail_errno = EIO;
  failing.calls = faults::kRename;
  const faults::Scoped plan(failing);
  std::string why;
  EXPECT_FALSE(wyq::file::TryWriteReplacing(file, "content", {}, &why));
  // Shows that the refusal came from the planned rename and not from an earlier error.
  EXPECT_TRUE(faults::FailureMade()) << why;
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

}  // namespace
