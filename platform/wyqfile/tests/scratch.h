// For the tests of writers at once: a folder in memory for their files, the
// folders where writes in place keep old content, of the test process's
// own, and the moment a writer has begun to put its content in a file, or a
// process waits for a lock, seen from outside the helper.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "suite/files.h"

#include "wyqfile/atomic_file.h"

namespace wyqfile_test {

// A folder under /tmp (mode 0755) for a test's files, a file system in
// memory of its own when the system lets the test mount one (the writers
// sync large files), removed with all it holds at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& in = "/tmp") {
    std::string pattern = in + "/wyqfile_scratch.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1g,mode=0755") == 0;
    if (::chmod(path_.c_str(), 0755) != 0) std::abort();
  }
  ~ScratchFolder() {
    wyq::file::RemoveTree(path_);
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// The home folder of root, where its writes in place keep old content (the
// test users have none in the password database: theirs go to /var/tmp).
inline std::string HomeOfRoot() {
  const passwd* root = ::getpwuid(0);
  return root != nullptr && root->pw_dir != nullptr && root->pw_dir[0] == '/' ? root->pw_dir : "/root";
}

// The folders where the users' writes in place keep their old content (root's
// home, /var/tmp) as file systems in memory of the test process's own: a
// mount namespace of its own, made once, before the process forks a writer.
// Test programs that run at once then neither see nor put back what the
// other's writes keep, and a test may check that nothing is left there.
// False when the system does not let the process have one.
inline bool KeptFoldersOfItsOwn() {
  static const bool made = [] {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", "/var/tmp", "tmpfs", 0, "size=1g,mode=1777") == 0 &&
           ::mount("tmpfs", HomeOfRoot().c_str(), "tmpfs", 0, "size=1g,mode=0700") == 0;
  }();
  return made;
}

// What is left in those folders besides `besides` (a test's own folder
// there).
inline std::vector<std::string> KeptLeft(const std::string& besides = "") {
  std::vector<std::string> left;
  for (const std::string& folder : {std::string("/var/tmp"), HomeOfRoot()}) {
    for (const std::string& name : suite::test::AllFolderEntries(folder)) {
      if (folder + "/" + name != besides) left.push_back(folder + "/" + name);
    }
  }
  return left;
}

// Waits until the process `pid` sleeps between two tries of a lock (the
// only sleep of the helper), looking every 200 microseconds at most `looks`
// times (a guard); answers whether it did.
inline bool WaitUntilItWaitsForALock(pid_t pid, int looks = 100000) {
  const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
  for (int look = 0; look < looks; ++look) {
    const std::string now = suite::test::ReadWholeFile(syscall);
    // clock_nanosleep, nanosleep
    if (now.rfind("230 ", 0) == 0 || now.rfind("35 ", 0) == 0) return true;
    ::usleep(200);
  }
  return false;
}

// Waits until the file at `path` begins with `byte`, looking every 200
// microseconds at most `looks` times (a guard: the writer is expected to get
// there); answers whether it did.
inline bool WaitUntilItBeginsWith(const std::string& path, char byte, int looks = 50000) {
  for (int look = 0; look < looks; ++look) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char first = 0;
    const bool seen = fd >= 0 && ::pread(fd, &first, 1, 0) == 1 && first == byte;
    if (fd >= 0) ::close(fd);
    if (seen) return true;
    ::usleep(200);
  }
  return false;
}

}  // namespace wyqfile_test
