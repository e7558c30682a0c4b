#include "report_session/own_shared_memory.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace fuzz::session {
namespace {

// What the report screens' mail tests take while they hand off a mail.
constexpr const char* kMailLock = "/tmp/vrdscreens_mail_handoff.lock";

bool g_own = false;
int g_lock = -1;

bool WriteFile(const char* file, const std::string& text) {
  const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// A mount namespace of its own, inside a user namespace mapping the
// process's own user and group when a plain one is refused.
bool OwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  return WriteFile("/proc/self/setgroups", "deny") &&
         WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

}  // namespace

bool OwnSharedMemory() {
  // The mounts are made private first: the memory file system mounted next
  // must not show in the namespace the process came from.
  g_own = OwnMountNamespace() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          ::mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
  return g_own;
}

bool OwnsMounts() { return g_own; }

void TakeMailLock() {
  if (g_own || g_lock >= 0) return;
  g_lock = ::open(kMailLock, O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (g_lock >= 0 && ::flock(g_lock, LOCK_EX) != 0) {
    ::close(g_lock);
    g_lock = -1;
  }
}

void ReleaseMailLock() {
  if (g_lock < 0) return;
  ::close(g_lock);
  g_lock = -1;
}

}  // namespace fuzz::session
