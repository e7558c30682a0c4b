#include "wyqfile/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "copy_over.h"
#include "failure.h"
#include "kept_writes.h"
#include "locks.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {
namespace {

using Clock = std::chrono::steady_clock;
using LockedFile = std::pair<dev_t, ino_t>;

// The locks this process holds, by file, with the thread that took each and
// how many times it took it again. Never destroyed: a lock may be let go of
// by an object that a host destroys at exit, after this file's statics.
struct LockHeld {
  pid_t process;  // a child made by fork inherits the table, not the locks
  std::thread::id owner;
  int again = 0;
};
std::mutex& HeldGuard() {
  static auto* guard = new std::mutex;
  return *guard;
}
std::map<LockedFile, LockHeld>& HeldLocks() {
  static auto* held = new std::map<LockedFile, LockHeld>;
  return *held;
}

std::string FolderOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

// Opens what the lock is taken on: the file (for writing first when
// `writing`), or its folder when no file is there (-1 when the user may not
// read that folder). Throws Error for what the file helper would refuse to
// write.
int OpenLockable(const std::string& path, bool writing, bool& onFolder) {
  onFolder = false;
  constexpr int kHow = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), (writing ? O_WRONLY : O_RDONLY) | kHow);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), (writing ? O_RDONLY : O_WRONLY) | kHow);
  if (fd < 0 && errno == ENOENT) {
    onFolder = true;
    fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) return -1;
    if (fd < 0) Fail("cannot open the folder of", path, errno);
    return fd;
  }
  if (fd < 0) {
    if (errno == ELOOP) Fail("became a symbolic link while locked:", path, ELOOP);
    Fail("cannot open", path, errno);
  }
  return RegularOnly(fd, path);
}

// The name still stands for what was locked: the same file, or still no
// file where the folder was locked.
bool StillNamed(const std::string& path, bool onFolder, const struct stat& locked) {
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0) return onFolder && errno == ENOENT;
  return !onFolder && now.st_dev == locked.st_dev && now.st_ino == locked.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path, Kind kind, std::chrono::milliseconds guard) : path_(ReplacedFile(path)) {
  // What this user's writes killed part-way left is put back first.
  RecoverKilledWrites();
  const auto until = Clock::now() + guard;
  bool writing = false;
  while (!takeOnce(kind, until, writing)) {
  }
}

bool FileLock::takeOnce(Kind kind, Clock::time_point until, bool& writing) {
  bool onFolder = false;
  Descriptor fd(OpenLockable(path_, writing, onFolder));
  on_folder_ = onFolder;
  if (fd.get() < 0) return true;  // a folder the user may not read: nothing to hold
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail("cannot examine", path_, errno);
  const LockedFile key{info.st_dev, info.st_ino};
  {
    std::lock_guard<std::mutex> lock(HeldGuard());
    auto found = HeldLocks().find(key);
    if (found != HeldLocks().end() && found->second.process == ::getpid() &&
        found->second.owner == std::this_thread::get_id()) {
      ++found->second.again;
      nested_ = true;
      device_ = key.first;
      inode_ = key.second;
      return true;
    }
  }
  const int operation = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  auto pause = std::chrono::milliseconds(1);
  for (int code = Flock(fd.get(), operation); code != 0; code = Flock(fd.get(), operation)) {
    if (code == EBADF && kind == Kind::Exclusive && !onFolder && !writing) {
      // A file system that takes the lock alone only on a file open for
      // writing (NFS emulates it by a lock of the whole file).
      writing = true;
      return false;
    }
    if (LocksRefused(code)) {
      // A file system that takes no lock: the work goes on without one.
      SayLocksRefused(path_, code);
      return true;
    }
    if (code != EWOULDBLOCK) Fail("cannot lock", path_, code);
    if (Clock::now() >= until) Fail("is held by another process for too long:", path_, EWOULDBLOCK);
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  // Replaced, made, or removed while we waited: lock what the name stands for now.
  if (!StillNamed(path_, onFolder, info)) {
    if (Clock::now() >= until) Fail("kept changing while locked:", path_, EWOULDBLOCK);
    return false;
  }
  std::lock_guard<std::mutex> lock(HeldGuard());
  HeldLocks()[key] = LockHeld{::getpid(), std::this_thread::get_id(), 0};
  device_ = key.first;
  inode_ = key.second;
  fd_ = fd.release();
  return true;
}

FileLock::~FileLock() {
  if (!nested_ && fd_ < 0) return;
  std::lock_guard<std::mutex> lock(HeldGuard());
  auto found = HeldLocks().find({device_, inode_});
  if (nested_) {
    if (found != HeldLocks().end()) --found->second.again;
    return;
  }
  if (found != HeldLocks().end()) HeldLocks().erase(found);
  ::close(fd_);
}

}  // namespace wyq::file
