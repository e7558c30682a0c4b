// For the tests of writers at once: a folder in memory for their files, and
// the moment a writer has begun to put its content in a file, seen from
// outside the helper.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "wyqfile/atomic_file.h"

namespace wyqfile_test {

// A folder under /tmp (mode 0755) for a test's files, a file system in
// memory of its own when the system lets the test mount one (the writers
// sync large files), removed with all it holds at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/wyqfile_scratch.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    path_ = pattern;
    mounted_ = ::mount("tmpfs", pattern, "tmpfs", 0, "size=1g,mode=0755") == 0;
    if (::chmod(pattern, 0755) != 0) std::abort();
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
