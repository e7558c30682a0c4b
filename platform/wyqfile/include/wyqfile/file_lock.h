// A lock on one file that every process of the machine takes before it reads
// the file to change it and until it has written it back, so that two
// processes of one user (two windows of a host, a host and a batch job) never
// write over what the other saved meanwhile; and that a writer of the file
// holds while the file is written in place, so that no reader or other writer
// sees it half-written.
//
// The lock is the system's advisory lock (flock) on the file itself. A file
// replaced by a rename is a new file: whoever waited on the old one, once it
// has the lock, sees that the name now names another file and locks that one
// instead, so it reads what was renamed in place. Where no file is there yet,
// the lock is taken on its folder (two processes creating the file in turn,
// the second reads what the first wrote); a folder the user may not read is
// not locked (the rename that creates the file cannot tear it). So the lock
// keeps the name for its holder until the holder's write replaces or makes
// the file: a holder reads, then writes once, last. Symbolic links are
// followed, as the file helper follows them.
//
// The same thread may take the lock again while it holds it (a writer that
// holds it across its read calls the file helper, which takes it for its
// write): the inner lock holds nothing of its own. A thread that holds it
// shared may not take it exclusive (EDEADLK): a write under a shared lock
// would let another reader see it half done. Another thread of the
// process, or a child it made by fork, waits as another process does. A
// child made by fork while the lock is held shares it (the system's lock
// belongs to the open file, which the child inherits) until the holder lets
// go: letting go releases it for the child too. A holder that dies leaves
// it to such a child until the child closes it or ends.
//
// A process that dies holding the lock lets go of it (the system does). A
// wait is bounded by a guard (a process that holds the lock for minutes is
// stuck, not busy): past it the lock is refused with EWOULDBLOCK. Only a
// lock another process holds is waited for: where the file system takes no
// lock at all (an NFS home whose lock service is not running answers ENOLCK;
// others EINVAL, EOPNOTSUPP, ENOSYS), the lock is not refused but holds
// nothing, the work going on as on a file system before locks, and the log
// ("tessaly.wyqfile") says so once per process.
//
// What a write in place of the file that was killed part-way left (its
// journal, see atomic_file.h), whichever user's process wrote it, is dealt
// with once the lock is taken, before the holder reads or writes the file,
// also when the writer died while the lock was waited for: the old content
// put back where the file holds what the write left; a shared lock is then
// taken exclusive for that, and shared again, within the same guard. Where
// it cannot be put back (the file made read-only since, a user who may not
// write the file), the lock is refused with the reason. Before it waits,
// the lock deals with what this user's killed writes left of files nobody
// uses, without waiting for any lock.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace wyq::file {

// How long a lock is waited for before it is refused. (A constant of the
// namespace, of internal linkage: a static member would be a unique symbol
// that keeps every library using it loaded.)
constexpr std::chrono::milliseconds kLockGuard{30000};

class FileLock {
 public:
  enum class Kind { Shared, Exclusive };

  // Waits for the lock on `path`. Throws Error (EWOULDBLOCK past the guard;
  // ELOOP, EACCES for links the file helper refuses; EDEADLK for an
  // exclusive lock this thread holds shared; the system's reason for a
  // folder or file that cannot be opened, or for a killed write's old
  // content that cannot be put back).
  explicit FileLock(const std::string& path, Kind kind = Kind::Exclusive,
                    std::chrono::milliseconds guard = kLockGuard);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Whether the lock keeps every other process out: false where the file
  // system takes no lock, or the user may not read the folder it would be
  // taken on (it then holds nothing).
  bool KeepsOthersOut() const noexcept { return nested_ || fd_ >= 0; }

 private:
  using Clock = std::chrono::steady_clock;
  enum class Attempt {
    kHeld,            // taken (or held by an outer lock of this thread)
    kNameMoved,       // the name stands for another file now: to lock that one
    kOpenForWriting,  // the file must be open for writing to be locked alone
    kPutBackFirst,    // a killed write's old content is to be put back under the lock taken exclusive
  };
  // Opens and locks what the name stands for (for writing when `writing`).
  Attempt takeOnce(Kind kind, Clock::time_point until, bool writing);

  std::string path_;   // the given path from the root, its links followed
  int fd_ = -1;        // the locked file or folder; -1 when held by an outer lock, or not taken
  pid_t process_ = 0;  // that took it
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool nested_ = false;
};

}  // namespace wyq::file
