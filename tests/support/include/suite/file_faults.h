// File systems as users have them, for the tests of the writers and readers
// of shared files: one that refuses locks (an NFS home whose lock service is
// not running), one whose times are coarse and whose inode numbers come back
// (ext4 with small inodes, FAT), a system call that fails at the Nth step
// of a write (a descriptor short, a full disk, an I/O error), and a process
// killed at the Nth step (the power cut, the user's kill -9).
//
// A test program that links the target suite_file_faults gets its own
// definitions of the system's file calls (open, stat, flock, fsync, rename,
// ...): the libraries it loads call those, which do what the plan says for
// files under the plan's folder and pass everything else to the system. The
// plan is a state of the process: a second process made by fork keeps it.
#pragma once

#include <string>

namespace suite::test::faults {

// The calls a failure may be planned for.
enum Call : unsigned {
  kOpen = 1u << 0,      // open, openat, mkstemp, mkostemp, mkdtemp
  kWrite = 1u << 1,     // write, pwrite
  kSync = 1u << 2,      // fsync, fdatasync: of a file, or of a folder
  kRename = 1u << 3,    // rename, renameat, renameat2
  kTruncate = 1u << 4,  // ftruncate
  kChmod = 1u << 5,     // fchmod
  kClose = 1u << 6,     // close
  kRead = 1u << 7,      // read, pread
  kAnyCall = 0xffu,
};

struct Plan {
  // The folder whose files (at any depth) the plan is for; empty: none.
  std::string under;
  // Every flock on such a file fails with this errno (ENOLCK, EINVAL,
  // EOPNOTSUPP); 0: locks work.
  int flock_errno = 0;
  // Access, change and modification times rounded down to whole multiples
  // of this many seconds, their nanoseconds gone; 0: times as they are.
  int coarse_seconds = 0;
  // The inode number of a file taken from its name: a file renamed in place
  // of another has the inode the old one had, as a file system that reuses
  // a freed inode at once.
  bool inode_by_name = false;
  // The fail_at-th call (counted from 1) among the calls named in `calls`
  // on such files fails with fail_errno and does nothing; 0: none fails.
  long fail_at = 0;
  int fail_errno = 0;
  unsigned calls = kAnyCall;
  // The fail_at-th call, instead of failing, ends the process with this
  // signal before it does anything (SIGKILL: a write in place killed between
  // two of its parts); 0: it fails.
  int end_signal = 0;
};

// Puts a plan in force for this process (and the processes it forks
// afterwards); the count of calls starts again at 0.
void Set(const Plan& plan);
// Back to the system as it is.
void Clear();
// How many of the planned calls were made since Set.
long CallsCounted();
// Whether the planned failure took place.
bool FailureMade();

// The plan for the scope of one object.
class Scoped {
 public:
  explicit Scoped(const Plan& plan) { Set(plan); }
  ~Scoped() { Clear(); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
};

}  // namespace suite::test::faults
