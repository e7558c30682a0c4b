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
#include "locks.h"
#include "paths.h"
#include "put_back.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {
namespace {

using LockedFile = std::pair<dev_t, ino_t>;

// The locks this process holds, by file, with the thread that took each and
// how many times it took it again. Never destroyed: a lock may be let go of
// by an object that a host destroys at exit, after this file's statics.
struct LockHeld {
  pid_t process;  // a child made by fork inherits the table, not the locks
  std::thread::id owner;
  FileLock::Kind kind;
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
bool StillLocked(const std::string& path, bool onFolder, const struct stat& locked) {
  struct stat now {};
  if (onFolder) return ::lstat(path.c_str(), &now) != 0 && errno == ENOENT;
  return StillNamed(path, locked);
}

}  // namespace

FileLock::FileLock(const std::string& path, Kind kind, std::chrono::milliseconds guard) : path_(ReplacedFile(path)) {
  // What this user's writes killed part-way left of files nobody uses is
  // dealt with first; this file's is dealt with once it is locked.
  RecoverKilledWrites();
  const auto until = Clock::now() + guard;
  bool writing = false;
  for (int putBacks = 0;;) {
    switch (takeOnce(kind, until, writing)) {
      case Attempt::kHeld: return;
      case Attempt::kNameMoved:
        if (Clock::now() >= until) Fail("kept changing while locked:", path_, EWOULDBLOCK);
        break;
      case Attempt::kOpenForWriting: writing = true; break;
      case Attempt::kPutBackFirst: {
        if (putBacks++ > 0 && Clock::now() >= until) Fail("kept being written in place:", path_, EWOULDBLOCK);
        // The lock taken exclusive puts back what a killed write left, then
        // the shared one is taken again.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        const FileLock putBack(path_, Kind::Exclusive, std::max(left, std::chrono::milliseconds(0)));
        break;
      }
    }
  }
}

FileLock::Attempt FileLock::takeOnce(Kind kind, Clock::time_point until, bool writing) {
  bool onFolder = false;
  Descriptor fd(OpenLockable(path_, writing, onFolder));
  if (fd.get() < 0) return Attempt::kHeld;  // a folder the user may not read: nothing to hold
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail("cannot examine", path_, errno);
  const LockedFile key{info.st_dev, info.st_ino};
  {
    std::lock_guard<std::mutex> lock(HeldGuard());
    auto found = HeldLocks().find(key);
    if (found != HeldLocks().end() && found->second.process == ::getpid() &&
        found->second.owner == std::this_thread::get_id()) {
      // A write under a lock this thread holds shared would let another
      // reader see it half done.
      if (kind == Kind::Exclusive && found->second.kind == Kind::Shared) {
        Fail("is locked shared by this thread, which may not write it under that lock:", path_, EDEADLK);
      }
      ++found->second.again;
      nested_ = true;
      device_ = key.first;
      inode_ = key.second;
      return Attempt::kHeld;
    }
  }
  const int operation = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  auto pause = std::chrono::milliseconds(1);
  bool held = true;
  for (int code = Flock(fd.get(), operation); code != 0; code = Flock(fd.get(), operation)) {
    if (code == EBADF && kind == Kind::Exclusive && !onFolder && !writing) {
      // A file system that takes the lock alone only on a file open for
      // writing (NFS emulates it by a lock of the whole file).
      return Attempt::kOpenForWriting;
    }
    if (LocksRefused(code)) {
      // A file system that takes no lock: the work goes on without one.
      SayLocksRefused(path_, code);
      held = false;
      break;
    }
    if (code != EWOULDBLOCK) Fail("cannot lock", path_, code);
    if (Clock::now() >= until) Fail("is held by another process for too long:", path_, EWOULDBLOCK);
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  // Replaced, made, or removed while we waited: lock what the name stands for now.
  if (!StillLocked(path_, onFolder, info)) return Attempt::kNameMoved;
  // What writes in place killed part-way left of the file (their writer let
  // go of the lock as it died, perhaps while we waited) is dealt with
  // before the holder reads or writes it: under this lock when it is
  // exclusive (or when the file system takes none), else under the lock
  // taken exclusive for that.
  if (!onFolder) {
    if (!held) {
      PutBackKilledWrites(path_, fd.get(), Held::kNoLocks);
    } else if (kind == Kind::Exclusive) {
      PutBackKilledWrites(path_, fd.get(), Held::kExclusive);
    } else if (KilledWriteLeftOn(path_, fd.get())) {
      Flock(fd.get(), LOCK_UN);
      return Attempt::kPutBackFirst;
    }
  }
  if (!held) return Attempt::kHeld;
  std::lock_guard<std::mutex> lock(HeldGuard());
  HeldLocks()[key] = LockHeld{::getpid(), std::this_thread::get_id(), kind, 0};
  device_ = key.first;
  inode_ = key.second;
  fd_ = fd.release();
  process_ = ::getpid();
  return Attempt::kHeld;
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
  // Let go for every descriptor that shares the lock (a child made by fork
  // holds one), unless this is such a child: the lock is its parent's.
  if (process_ == ::getpid()) Flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace wyq::file
