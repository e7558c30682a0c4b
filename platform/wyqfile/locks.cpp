/*
 * Turns the outcome of flock into an errno value, which LocksRefused sorts into file systems
 * without locks and other failures.
 */
#include "locks.h"

#include <sys/file.h>

#include <atomic>
#include <cerrno>

#include "file_log.h"
#include "wyq/system_text.h"

namespace wyq::file {

int Flock(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool LocksRefused(int code) { return code == ENOLCK || code == EINVAL || code == EOPNOTSUPP || code == ENOSYS; }

void SayLocksRefused(const std::string& path, int code) {
  static std::atomic<bool> said{false};
  // The exchange sets the flag and reads its old value in one step, so racing threads log once.
  if (said.exchange(true)) return;
  LogWarning("the file system of " + path + " takes no lock (" + wyq::system::Reason(code) +
             "): its files are read and written without locks, as on a file system before locks");
}

}  // namespace wyq::file
