#include "suite/started_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "suite/files.h"

namespace suite::test {
namespace {

// A descriptor of this process other than `own` stands for `path`.
bool OpenElsewhere(const std::string& path, int own) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] == '.' || fd == own || fd == ::dirfd(fds)) continue;
    char target[4096];
    const ssize_t size = ::readlink((std::string("/proc/self/fd/") + entry->d_name).c_str(), target, sizeof target);
    if (size > 0 && std::string(target, static_cast<size_t>(size)) == path) found = true;
  }
  ::closedir(fds);
  return found;
}

}  // namespace

bool PipeReachesStartedProgram(const std::string& path, const std::function<void()>& read) {
  ::unlink(path.c_str());
  if (::mkfifo(path.c_str(), 0600) != 0) {
    ADD_FAILURE() << "cannot make the pipe " << path;
    return false;
  }
  // Reading and writing: opening it never waits, and a reader finds a writer.
  const int held = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (held < 0) {
    ADD_FAILURE() << "cannot open the pipe " << path;
    ::unlink(path.c_str());
    return false;
  }
  std::atomic<bool> done{false};
  std::thread reader([&] {
    read();
    done = true;
  });
  // Looks every millisecond, at most kLooks times: a guard only, the reader
  // opens the pipe, or returns, at once.
  constexpr int kLooks = 120000;
  for (int look = 0; look < kLooks && !done && !OpenElsewhere(path, held); ++look)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string listed = ProgramOutput({"ls", "-l", "/proc/self/fd/"});
  ::close(held);
  reader.join();
  ::unlink(path.c_str());
  return listed.find(path) != std::string::npos;
}

}  // namespace suite::test
