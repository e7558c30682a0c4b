#include "dialogs_OWL/hand_off_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "dialogs_OWL/hand_off_descriptors.h"
#include "vrdpagefmt/logger.h"
#include "wyq/system_text.h"

namespace vrd::mail {
namespace {

constexpr const char* kUnitHandOffLock = "src/dialogs_OWL/hand_off_lock";
// Between two tries at a lock another hand-off holds.
constexpr std::chrono::milliseconds kRetry(1);

// Opens the lock file, making it when it is not there; -1 with errno set
// otherwise. O_NONBLOCK: a FIFO put under the name never blocks the opening.
int openLockFile() {
  constexpr int kOpen = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int existing = shm_open(kHandOffLockName, kOpen, 0);
    if (existing >= 0 || errno != ENOENT) return existing;
    const int made = shm_open(kHandOffLockName, kOpen | O_CREAT | O_EXCL, 0644);
    if (made >= 0) {
      // Every user's hand-offs take this lock, whatever this one's umask.
      if (fchmod(made, 0644) != 0) {
        const int error = errno;
        close(made);
        errno = error;
        return -1;
      }
      return made;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

HandOffLock::Taken HandOffLock::Take(std::chrono::milliseconds wait) {
  Release();
  const auto start = std::chrono::steady_clock::now();
  int openError = 0;
  for (;;) {
    if (fd_ < 0) {
      {
        HandOffDescriptors record;
        fd_ = record.Made(openLockFile());
        openError = fd_ < 0 ? errno : 0;
      }
      struct stat info {};
      if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        HandOffDescriptors().Close(fd_);
        fd_ = -1;
        vrd::log_error(std::string("Le verrou des envois de messages ") + kHandOffLockName +
                           " n'est pas un fichier : le message n'est pas transmis",
                       VRD_WHERE(kUnitHandOffLock));
        return Taken::Unavailable;
      }
      // A lock file this user may not open may be one that another user is
      // just making (its mode is set right after): it is tried again until
      // the wait ends.
      if (fd_ < 0 && openError != EACCES) break;
    }
    if (fd_ >= 0) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return Taken::Yes;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        openError = errno;
        break;
      }
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= wait) {
      if (fd_ < 0) break;
      HandOffDescriptors().Close(fd_);
      fd_ = -1;
      vrd::log_error("Un autre envoi de message occupe la mémoire partagée WYQ_EMAIL_DATA depuis " +
                         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                         " ms : le message n'est pas transmis",
                     VRD_WHERE(kUnitHandOffLock));
      return Taken::Busy;
    }
    std::this_thread::sleep_for(kRetry);
  }
  if (fd_ >= 0) HandOffDescriptors().Close(fd_);
  fd_ = -1;
  vrd::log_error(std::string("Le verrou des envois de messages ") + kHandOffLockName +
                     " ne peut être pris : " + wyq::system::Reason(openError) + " ; le message n'est pas transmis",
                 VRD_WHERE(kUnitHandOffLock));
  return Taken::Unavailable;
}

void HandOffLock::Release() {
  // The descriptor may have been lent to a program that still runs: the lock
  // is dropped explicitly, not by closing.
  if (held_) flock(fd_, LOCK_UN);
  held_ = false;
  if (fd_ >= 0) HandOffDescriptors().Close(fd_);
  fd_ = -1;
}

}  // namespace vrd::mail
