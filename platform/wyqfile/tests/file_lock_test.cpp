// The lock that processes of one user take around a read, change and write
// of one file: each test runs its writers in child processes.
#include "wyqfile/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "suite/files.h"
#include "wyqfile/atomic_file.h"

namespace {

namespace wf = wyq::file;
using suite::test::ReadWholeFile;

// Runs `work` in a child process; answers the child's pid.
pid_t Start(const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 3;
    try {
      code = work();
    } catch (...) {
      code = 4;
    }
    ::_exit(code);
  }
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int NumberIn(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return std::stoi(ReadWholeFile(path));
}

// Each child adds one to the number in the file, `rounds` times, each time
// reading it and writing it back by a rename under the lock: whatever the
// order the children run in, no addition is lost.
int AddUnderLock(const std::string& path, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    wf::FileLock lock(path);
    const int number = NumberIn(path);
    wf::WriteReplacing(path, std::to_string(number + 1));
  }
  return 0;
}

TEST(FileLockProcesses, WritersInTurnLoseNoChange) {
  constexpr int kChildren = 4;
  constexpr int kRounds = 60;
  // A file that is there, and one that the first writer makes.
  for (const bool there : {true, false}) {
    const std::string folder = wf::MakeTemporaryFolder("filelock");
    const std::string path = folder + "/compte";
    if (there) wf::WriteReplacing(path, "0");
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) children.push_back(Start([&] { return AddUnderLock(path, kRounds); }));
    for (const pid_t child : children) EXPECT_EQ(ExitCode(child), 0);
    EXPECT_EQ(NumberIn(path), kChildren * kRounds) << (there ? "file there" : "file made by the first writer");
    wf::RemoveTree(folder);
  }
}

TEST(FileLockProcesses, HeldLockRefusedPastTheGuardFreedWhenItsProcessDies) {
  const wf::TempFolder folder("filelock");
  const std::string path = folder.path() + "/profil";
  wf::WriteReplacing(path, "x");
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  // The child holds the lock until the parent has tried it, then dies
  // holding it.
  const pid_t holder = Start([&] {
    wf::FileLock lock(path);
    char byte = 'h';
    if (::write(toParent[1], &byte, 1) != 1) return 5;
    if (::read(toChild[0], &byte, 1) != 1) return 6;
    ::raise(SIGKILL);
    return 0;
  });
  char byte = 0;
  ASSERT_EQ(::read(toParent[0], &byte, 1), 1);
  try {
    wf::FileLock refused(path, wf::FileLock::Kind::Exclusive, std::chrono::milliseconds(100));
    ADD_FAILURE() << "a lock another process holds was taken";
  } catch (const wf::Error& e) {
    EXPECT_EQ(e.code(), EWOULDBLOCK) << e.what();
  }
  // A shared lock waits for a writer too.
  EXPECT_THROW(wf::FileLock(path, wf::FileLock::Kind::Shared, std::chrono::milliseconds(100)), wf::Error);
  ASSERT_EQ(::write(toChild[1], &byte, 1), 1);
  EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);
  wf::FileLock taken(path);
  for (const int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

// Answers whether another process is kept from the lock on `path`.
bool HeldAgainstOthers(const std::string& path) {
  const pid_t other = Start([&] {
    try {
      wf::FileLock lock(path, wf::FileLock::Kind::Exclusive, std::chrono::milliseconds(100));
      return 1;
    } catch (const wf::Error& e) {
      return e.code() == EWOULDBLOCK ? 0 : 2;
    }
  });
  return ExitCode(other) == 0;
}

TEST(FileLockProcesses, TheThreadThatHoldsTheLockTakesItAgain) {
  const wf::TempFolder folder("filelock");
  const std::string path = folder.path() + "/reglages";
  // No file yet, then a file: held on the folder, then on the file; taken
  // again by the thread that holds it, and still held against others.
  for (const bool there : {false, true}) {
    if (there) wf::WriteReplacing(path, "0");
    wf::FileLock outer(path);
    {
      wf::FileLock inner(path, wf::FileLock::Kind::Exclusive, std::chrono::milliseconds(100));
      EXPECT_TRUE(HeldAgainstOthers(path)) << (there ? "file" : "folder");
    }
    EXPECT_TRUE(HeldAgainstOthers(path)) << (there ? "file" : "folder");
    // The write that ends the change takes it again too.
    wf::WriteReplacing(path, there ? "2" : "1");
  }
  EXPECT_EQ(ReadWholeFile(path), "2");
}

// A thread that holds the lock shared (to read) may not write the file
// under it: a write in place would run where other readers hold the lock
// too, and see it half done. The lock taken exclusive is refused, the file
// as it was; taken shared again, or exclusive first, it is taken. Before,
// the thread took the exclusive lock for free and the write ran under the
// shared one.
TEST(FileLockProcesses, AThreadThatHoldsTheLockSharedMayNotWriteUnderIt) {
  const wf::TempFolder folder("filelock");
  const std::string path = folder.path() + "/reglages";
  wf::WriteReplacing(path, "0");
  {
    const wf::FileLock reading(path, wf::FileLock::Kind::Shared);
    const wf::FileLock again(path, wf::FileLock::Kind::Shared);
    try {
      wf::WriteReplacing(path, "1");
      ADD_FAILURE() << "written under a shared lock";
    } catch (const wf::Error& e) {
      EXPECT_EQ(e.code(), EDEADLK) << e.what();
    }
    EXPECT_THROW(wf::FileLock(path, wf::FileLock::Kind::Exclusive), wf::Error);
  }
  EXPECT_EQ(ReadWholeFile(path), "0");
  const wf::FileLock writing(path);
  const wf::FileLock reading(path, wf::FileLock::Kind::Shared);
  wf::WriteReplacing(path, "2");
  EXPECT_EQ(ReadWholeFile(path), "2");
}

// A host forks a child (without exec) while it holds the lock, then lets
// go: the child, still running, keeps no one from the file. Before, the
// lock went only with the last descriptor, the child's.
TEST(FileLockProcesses, ALockLetGoIsLetGoForAChildMadeByFork) {
  const wf::TempFolder folder("filelock");
  const std::string path = folder.path() + "/profil";
  wf::WriteReplacing(path, "x");
  int toChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  pid_t child = -1;
  {
    const wf::FileLock lock(path);
    child = Start([&] {
      char byte = 0;
      return ::read(toChild[0], &byte, 1) == 1 ? 0 : 1;
    });
    ASSERT_GT(child, 0);
    EXPECT_TRUE(HeldAgainstOthers(path));
  }
  EXPECT_FALSE(HeldAgainstOthers(path)) << "the child made by fork keeps the lock";
  ASSERT_EQ(::write(toChild[1], "x", 1), 1);
  EXPECT_EQ(ExitCode(child), 0);
  ::close(toChild[0]);
  ::close(toChild[1]);
}

TEST(FileLockProcesses, RefusesWhatTheFileHelperRefuses) {
  const wf::TempFolder folder("filelock");
  EXPECT_THROW(wf::FileLock(folder.path()), wf::Error);
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  try {
    wf::FileLock lock(fifo);
    ADD_FAILURE() << "a FIFO was locked";
  } catch (const wf::Error& e) {
    EXPECT_EQ(e.code(), EINVAL) << e.what();
  }
  // A link is followed to the file it names, which is the one locked.
  const std::string file = folder.path() + "/fichier";
  const std::string link = folder.path() + "/lien";
  wf::WriteReplacing(file, "x");
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  wf::FileLock byLink(link);
  EXPECT_TRUE(HeldAgainstOthers(file));
}

}  // namespace
