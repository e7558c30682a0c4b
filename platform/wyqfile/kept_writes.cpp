#include "kept_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "locks.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"
#include "wyqfile/file_lock.h"

namespace wyq::file {
namespace {

constexpr const char* kMagic = "wyqfile kept write 1";
constexpr std::size_t kMaxRecord = 1 << 20;
constexpr size_t kMaxBase = 200;  // of the target's name in its folder's name

std::string KeptRoot() {
  const std::string root = TemporaryRoot();
  return (root == "/" ? std::string() : root) + "/wyqfile-kept." + std::to_string(::geteuid());
}

std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// Opens the user's kept folder, made first when `make`; -1 when it is not
// there. Throws Error for one that is not a folder of the user's alone.
int OpenKeptRoot(const std::string& root, bool make) {
  if (make && ::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) Fail("cannot make the folder", root, errno);
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && !make) return -1;
    Fail("cannot open the folder", root, errno == ELOOP || errno == ENOTDIR ? EACCES : errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    ::close(fd);
    Fail("is not a folder of the user's alone:", root, EACCES);
  }
  return fd;
}

// The name still stands for what is open as `fd`.
bool StillNamed(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

// Removes the user's kept folder when nothing is in it and nobody is making
// a write's folder in it.
void RemoveRootIfEmpty(const std::string& root) noexcept {
  const Descriptor fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return;
  // Where the file system takes no lock, the removal of a folder that is not
  // empty fails, and a writer that meets its folder removed makes it again.
  const int code = Flock(fd.get(), LOCK_EX | LOCK_NB);
  if ((code == 0 || LocksRefused(code)) && StillNamed(root, fd.get())) ::rmdir(root.c_str());
}

std::string RecordIn(const std::string& folder) { return folder + "/record"; }

bool ParseNumber(const std::string& text, unsigned long long& number) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  number = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

// The fields of a record, each ended by a NUL byte.
bool ParseRecord(const std::string& text, KeptRecord& record) {
  std::vector<std::string> fields;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    if (end == std::string::npos) return false;
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  unsigned long long numbers[4] = {};
  if (fields.size() != 8 || fields[0] != kMagic || !ParseNumber(fields[2], numbers[0]) ||
      !ParseNumber(fields[3], numbers[1]) || !ParseNumber(fields[5], numbers[2]) ||
      !ParseNumber(fields[6], numbers[3])) {
    return false;
  }
  record.target = fields[1];
  record.device = static_cast<dev_t>(numbers[0]);
  record.inode = static_cast<ino_t>(numbers[1]);
  record.fresh = fields[4];
  record.freshDevice = static_cast<dev_t>(numbers[2]);
  record.freshInode = static_cast<ino_t>(numbers[3]);
  record.access = fields[7];
  return !record.target.empty() && record.target.front() == '/' && !record.fresh.empty();
}

bool Is(const struct stat& info, dev_t device, ino_t inode) {
  return S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode;
}

// Reads up to `size` bytes at `at`, fewer only at the end of the file.
size_t ReadAt(int fd, char* into, size_t size, off_t at, const std::string& name) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, into + got, size - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read", name, errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

enum class Found { kOld, kNew, kTorn, kOther };

// What the target holds, against the old content and the new one (-1 when
// the new one is not known).
Found Compare(int target, int old, int fresh, const std::string& name) {
  struct stat info {};
  if (::fstat(target, &info) != 0) Fail("cannot examine", name, errno);
  const off_t size = info.st_size;
  if (::fstat(old, &info) != 0) Fail("cannot examine the kept copy of", name, errno);
  const off_t oldSize = info.st_size;
  off_t freshSize = -1;
  if (fresh >= 0) {
    if (::fstat(fresh, &info) != 0) Fail("cannot examine the new content of", name, errno);
    freshSize = info.st_size;
  }
  bool isOld = size == oldSize;
  bool isNew = size == freshSize;
  // A write stops with the new content's size once it truncated, else with
  // the larger of the two; a put-back stopped part-way with at least the
  // old one's.
  bool torn = fresh >= 0 && (size == freshSize || (oldSize <= size && size <= std::max(oldSize, freshSize)));
  constexpr size_t kChunk = 1 << 16;
  std::vector<char> there(kChunk), was(kChunk), now(kChunk);
  for (off_t at = 0; at < size && (isOld || isNew || torn); at += static_cast<off_t>(kChunk)) {
    const size_t got = ReadAt(target, there.data(), kChunk, at, name);
    const size_t gotOld = ReadAt(old, was.data(), kChunk, at, name);
    const size_t gotNew = fresh >= 0 ? ReadAt(fresh, now.data(), kChunk, at, name) : 0;
    for (size_t i = 0; i < got; ++i) {
      const bool asOld = i < gotOld && was[i] == there[i];
      const bool asNew = i < gotNew && now[i] == there[i];
      isOld = isOld && asOld;
      isNew = isNew && asNew;
      torn = torn && (asOld || asNew);
    }
    if (got < kChunk && at + static_cast<off_t>(got) < size) return Found::kOther;  // shrank meanwhile
  }
  if (isNew) return Found::kNew;
  if (isOld) return Found::kOld;
  return torn ? Found::kTorn : Found::kOther;
}

// The file of the new content, -1 when it is not there any more.
int OpenFresh(const KeptRecord& record) {
  const int fd = ::open(record.fresh.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !Is(info, record.freshDevice, record.freshInode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Deals with the folder of a write whose writer is gone; answers whether
// the folder may go.
bool Recovered(const std::string& folder) {
  const std::string recordName = RecordIn(folder);
  const Descriptor recordFd(::open(recordName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  // No record: the writer died before it touched its target.
  if (recordFd.get() < 0) return errno == ENOENT;
  KeptRecord record;
  if (!ParseRecord(ReadRest(recordFd.get(), recordName, kMaxRecord), record)) return true;
  // The name stands for another file now, or for none: it is left as it is.
  const auto named = [&] {
    struct stat info {};
    return ::lstat(record.target.c_str(), &info) == 0 && Is(info, record.device, record.inode);
  };
  if (!named()) return true;
  std::optional<FileLock> lock;
  try {
    lock.emplace(record.target, FileLock::Kind::Exclusive, std::chrono::milliseconds(0));
  } catch (const Error&) {
    return false;  // being written, or cannot be locked now
  }
  if (!named()) return true;
  struct stat info {};
  const Descriptor target(::open(record.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (target.get() < 0) return false;
  if (::fstat(target.get(), &info) != 0 || !Is(info, record.device, record.inode)) return true;
  const std::string keptName = KeptCopyIn(folder);
  const Descriptor old(OpenRegular(keptName, O_RDONLY));
  const Descriptor fresh(OpenFresh(record));
  const Found found = Compare(target.get(), old.get(), fresh.get(), record.target);
  if (found == Found::kTorn) CopyWhole(old.get(), keptName, target.get(), record.target);
  if ((found == Found::kTorn || found == Found::kOld) && !record.access.empty()) {
    FileAccess before;
    if (FileAccess::Parse(record.access, before)) before.GiveTo(target.get(), record.target);
    Sync(target.get(), record.target);
  }
  // The new content's file, where it lay beside the target (a write that
  // turned to writing in place at its commit).
  if (fresh.get() >= 0 && ParentOf(record.fresh) != folder) ::unlink(record.fresh.c_str());
  return true;
}

}  // namespace

std::string MakeKeptFolder(const std::string& target, int* lock) {
  const std::string root = KeptRoot();
  const auto cut = target.find_last_of('/');
  const std::string base = (cut == std::string::npos ? target : target.substr(cut + 1)).substr(0, kMaxBase);
  for (int attempt = 0;; ++attempt) {
    int opened = -1;
    try {
      opened = OpenKeptRoot(root, true);
    } catch (const Error& e) {
      if (e.code() != EACCES) throw;
      // Another user took its name, in a temporary folder anyone may write:
      // a folder of its own, which nothing finds should the write be killed.
      std::string folder = MakeTemporaryFolder("wyqfile");
      *lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      return folder;
    }
    const Descriptor held(opened);
    // Taken by every writer at once; alone by a sweep or a removal, which
    // never wait while they hold it.
    const int rootCode = Flock(held.get(), LOCK_SH);
    if (rootCode != 0 && !LocksRefused(rootCode)) Fail("cannot lock", root, rootCode);
    if (rootCode != 0) SayLocksRefused(root, rootCode);
    if (!StillNamed(root, held.get())) {
      if (attempt == 10) Fail("keeps being removed:", root, EAGAIN);
      continue;  // removed before it was locked
    }
    std::string pattern = root + "/" + base + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      // Removed meanwhile, where the file system takes no lock.
      if (errno == ENOENT && attempt < 10) continue;
      Fail("cannot make a folder in", root, errno);
    }
    Descriptor folder(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int code = folder.get() < 0 ? errno : Flock(folder.get(), LOCK_EX | LOCK_NB);
    if (code != 0 && !(folder.get() >= 0 && LocksRefused(code))) {
      ::rmdir(pattern.c_str());
      Fail("cannot lock", pattern, code);
    }
    *lock = folder.release();
    return pattern;
  }
}

std::string KeptCopyIn(const std::string& folder) { return folder + "/old"; }

void WriteKeptRecord(const std::string& folder, const KeptRecord& record) {
  std::string text;
  for (const std::string& field :
       {std::string(kMagic), record.target, std::to_string(record.device), std::to_string(record.inode), record.fresh,
        std::to_string(record.freshDevice), std::to_string(record.freshInode), record.access}) {
    text += field;
    text += '\0';
  }
  // Written aside and renamed: a record is whole or absent.
  const std::string part = folder + "/record.part";
  Descriptor fd(::open(part.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) Fail("cannot create", part, errno);
  WriteAll(fd.get(), part, text);
  Sync(fd.get(), part);
  if (::close(fd.release()) != 0 && errno != EINTR) Fail("cannot close", part, errno);
  if (::rename(part.c_str(), RecordIn(folder).c_str()) != 0) Fail("cannot rename", part, errno);
  SyncFolder(folder);
}

void RemoveKeptFolder(const std::string& folder) noexcept {
  RemoveTree(folder);
  try {
    const std::string root = KeptRoot();
    if (ParentOf(folder) == root) RemoveRootIfEmpty(root);
  } catch (...) {
    // The kept folder stays, empty.
  }
}

void RecoverKilledWrites() noexcept {
  // Its own lock on a target comes back here.
  static thread_local bool running = false;
  if (running) return;
  running = true;
  try {
    const std::string root = KeptRoot();
    const Descriptor held(OpenKeptRoot(root, false));
    const int rootCode = held.get() >= 0 ? Flock(held.get(), LOCK_EX | LOCK_NB) : EBADF;
    if (rootCode == 0 || LocksRefused(rootCode)) {
      // The folders whose writers are gone, each locked in turn.
      std::vector<std::pair<std::string, std::unique_ptr<Descriptor>>> gone;
      const int listing = ::dup(held.get());
      DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
      if (dir == nullptr && listing >= 0) ::close(listing);
      while (dir != nullptr) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        auto fd = std::make_unique<Descriptor>(
            ::openat(held.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // A folder whose lock the file system refuses cannot be told from
        // one whose writer is still at work: it is left.
        if (fd->get() >= 0 && Flock(fd->get(), LOCK_EX | LOCK_NB) == 0) {
          gone.emplace_back(root + "/" + name, std::move(fd));
        }
      }
      if (dir != nullptr) ::closedir(dir);
      Flock(held.get(), LOCK_UN);
      for (const auto& [folder, fd] : gone) {
        bool done = false;
        try {
          // Not one its writer removed before letting go of it.
          done = StillNamed(folder, fd->get()) && Recovered(folder);
        } catch (const Error&) {
          done = false;  // left for a later use
        }
        if (done) RemoveTree(folder);
      }
      RemoveRootIfEmpty(root);
    }
  } catch (...) {
    // A kept folder that is not the user's own, or one that cannot be read:
    // nothing of it is used.
  }
  running = false;
}

}  // namespace wyq::file
