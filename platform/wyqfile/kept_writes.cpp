#include "kept_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "file_log.h"
#include "kept_roots.h"
#include "locks.h"
#include "paths.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

namespace wyq::file {
namespace {

constexpr const char* kMagic = "wyqfile kept write 2";
constexpr std::size_t kMaxRecord = 1 << 20;
constexpr size_t kMaxBase = 100;      // of the target's name in its folder's name
constexpr size_t kProgressSize = 95;  // "C <from> <to> <size> <seconds> <nanoseconds>"

std::string RecordIn(const std::string& folder) { return folder + "/record"; }

// The start of the name of a folder of a write of `target`.
std::string FolderNameOf(const std::string& target) { return BaseOf(target).substr(0, kMaxBase) + "."; }

// The writer in a write's folder name ("<target>.<writer>.<suffix>"); empty
// for a name that is not one.
std::string WriterIn(const std::string& name) {
  const auto last = name.rfind('.');
  if (last == std::string::npos || last == 0 || name.size() - last != 7) return {};
  const auto before = name.rfind('.', last - 1);
  if (before == std::string::npos || before + 1 == last) return {};
  return name.substr(before + 1, last - before - 1);
}

std::string Suffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string suffix;
  for (const unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

// The kept folders this process could not deal with, by path (their names
// are unique), tried once by its sweeps; never destroyed (a write may run
// from an object destroyed at exit).
std::mutex& TriedGuard() {
  static auto* const guard = new std::mutex;
  return *guard;
}
std::set<std::string>& Tried() {
  static auto* const tried = new std::set<std::string>;
  return *tried;
}
bool WasTried(const std::string& kept) {
  const std::lock_guard<std::mutex> held(TriedGuard());
  return Tried().count(kept) != 0;
}
// Answers whether it is the first time.
bool MarkTried(const std::string& kept) {
  const std::lock_guard<std::mutex> held(TriedGuard());
  return Tried().insert(kept).second;
}

// A write's folder whose old content could not be put back: the sweeps of
// this process, and of later ones, leave it (it is put back when its file
// is next locked); the log says so once per process.
constexpr const char* kGivenUp = "given-up";

void GiveUp(const std::string& kept, const std::string& target, const std::string& why) {
  if (!MarkTried(kept)) return;
  const int marker = ::open((kept + "/" + kGivenUp).c_str(), O_CREAT | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (marker >= 0) ::close(marker);
  LogError("cannot put back the old content of " + target + ", which a write in place killed part-way left torn: " +
           why + "; it is kept in " + kept + " until the file is next used");
}

// Removes the user's kept folder `root` when nothing is in it; a writer that
// meets it removed makes it again.
void RemoveRootIfEmpty(const std::string& root) noexcept { ::rmdir(root.c_str()); }

std::string ProgressText(const Progress& progress) {
  char text[kProgressSize + 1];
  // The seconds as an unsigned number of their width: a time before 1970
  // comes back as it was.
  std::snprintf(text, sizeof text, "%c %020lld %020lld %020lld %020llu %09ld", static_cast<char>(progress.phase),
                static_cast<long long>(progress.from), static_cast<long long>(progress.to),
                static_cast<long long>(progress.size),
                static_cast<unsigned long long>(static_cast<long long>(progress.modified.tv_sec)),
                static_cast<long>(progress.modified.tv_nsec));
  return text;
}

bool ParseNumber(const std::string& text, unsigned long long& number) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  number = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

bool ParseProgress(const std::string& text, Progress& progress) {
  if (text.size() != kProgressSize) return false;
  unsigned long long numbers[5] = {};
  const size_t widths[5] = {20, 20, 20, 20, 9};
  size_t at = 1;
  for (size_t i = 0; i < 5; ++i) {
    if (text[at] != ' ' || !ParseNumber(text.substr(at + 1, widths[i]), numbers[i])) return false;
    at += 1 + widths[i];
  }
  switch (text[0]) {
    case Progress::kCopying:
    case Progress::kCutting:
    case Progress::kWhole:
    case Progress::kPuttingBack:
    case Progress::kLeft: progress.phase = static_cast<Progress::Phase>(text[0]); break;
    default: return false;
  }
  progress.from = static_cast<off_t>(numbers[0]);
  progress.to = static_cast<off_t>(numbers[1]);
  progress.size = static_cast<off_t>(numbers[2]);
  progress.modified.tv_sec = static_cast<time_t>(static_cast<long long>(numbers[3]));
  progress.modified.tv_nsec = static_cast<long>(numbers[4]);
  return progress.from <= progress.to && progress.modified.tv_nsec < 1000000000;
}

// The fields of a record, each ended by a NUL byte, the progress last.
bool ParseRecord(const std::string& text, KeptRecord& record) {
  std::vector<std::string> fields;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    if (end == std::string::npos) return false;
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  unsigned long long numbers[6] = {};
  const size_t numbered[6] = {2, 3, 4, 6, 7, 8};
  if (fields.size() != 11 || fields[0] != kMagic) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (!ParseNumber(fields[numbered[i]], numbers[i])) return false;
  }
  record.target = fields[1];
  record.device = static_cast<dev_t>(numbers[0]);
  record.inode = static_cast<ino_t>(numbers[1]);
  record.oldSize = static_cast<off_t>(numbers[2]);
  record.fresh = fields[5];
  record.freshDevice = static_cast<dev_t>(numbers[3]);
  record.freshInode = static_cast<ino_t>(numbers[4]);
  record.freshSize = static_cast<off_t>(numbers[5]);
  record.access = fields[9];
  return ParseProgress(fields[10], record.progress) && !record.target.empty() && record.target.front() == '/' &&
         !record.fresh.empty();
}

// A write's record read back, open to say how far its put-back got.
struct RecordRead {
  enum State { kNone, kRead, kUnreadable } state = kNone;
  KeptRecord record;
  Descriptor fd;
  off_t at = 0;
};

void ReadRecord(const std::string& folder, RecordRead& read) {
  const std::string name = RecordIn(folder);
  const int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    read.state = errno == ENOENT ? RecordRead::kNone : RecordRead::kUnreadable;
    return;
  }
  read.fd.reset(fd);
  std::string text;
  try {
    text = ReadRest(fd, name, kMaxRecord);
  } catch (const Error&) {
    read.state = RecordRead::kUnreadable;
    return;
  }
  const bool parsed = ParseRecord(text, read.record);
  read.state = parsed ? RecordRead::kRead : RecordRead::kUnreadable;
  read.at = static_cast<off_t>(text.size()) - static_cast<off_t>(kProgressSize + 1);
}

bool Is(const struct stat& info, dev_t device, ino_t inode) {
  return S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode;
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

// The new content's file, where it lay beside the target (a write that
// turned to writing in place at its commit): nothing needs it any more.
void RemoveFreshBeside(const std::string& folder, const KeptRecord& record) {
  const Descriptor fresh(OpenFresh(record));
  if (fresh.get() >= 0 && FolderOf(record.fresh) != folder) ::unlink(record.fresh.c_str());
}

// Puts back what the write of `folder` left of its target, which the caller
// has locked (see kept_writes.h). Throws Error.
void PutBack(const std::string& folder, RecordRead& read) {
  const KeptRecord& record = read.record;
  const Descriptor target(OpenRegular(record.target, O_RDONLY));
  struct stat info {};
  if (::fstat(target.get(), &info) != 0) Fail("cannot examine", record.target, errno);
  if (!Is(info, record.device, record.inode)) return;  // another file now
  const std::string keptName = KeptCopyIn(folder);
  const Descriptor old(OpenRegular(keptName, O_RDONLY));
  const Descriptor fresh(OpenFresh(record));
  const Holding held = WhatItHolds(target.get(), old.get(), fresh.get(), record.progress, record.target);
  FileAccess before;
  const bool giveBack = (held == Holding::kLeftByTheWrite || held == Holding::kOld) && !record.access.empty() &&
                        FileAccess::Parse(record.access, before);
  if (held != Holding::kLeftByTheWrite && !giveBack) return;
  // A file made read-only since is kept as its user marked it.
  if ((info.st_mode & 0222) == 0) Fail("the user may not write the file", record.target, EACCES);
  if (held == Holding::kLeftByTheWrite) {
    // Should this process die putting it back, the next one takes it from
    // what it leaves.
    WriteAt(read.fd.get(), RecordIn(folder), ProgressText({Progress::kPuttingBack, 0, 0}), read.at);
    const Descriptor out(OpenRegular(record.target, O_RDWR));
    if (::fstat(out.get(), &info) != 0 || !Is(info, record.device, record.inode)) return;
    CopyWhole(old.get(), keptName, out.get(), record.target);
  }
  if (giveBack) {
    before.GiveTo(target.get(), record.target);
    Sync(target.get(), record.target);
  }
}

// The names in the user's kept folder `root` (open as `fd`) that begin with
// `start`. Throws Error.
std::vector<std::string> NamesIn(int fd, const std::string& root, const std::string& start) {
  std::vector<std::string> names;
  const int listing = ::dup(fd);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    const int code = errno;
    if (listing >= 0) ::close(listing);
    Fail("cannot list the folder", root, code);
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name.compare(0, start.size(), start) == 0) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// A write's folder open in `root`, locked when its writer is gone: whether
// its writer is at work (the lock held; the folder's name tells where the
// file system takes no lock, see kept_roots.h). `lockRefused` is set where
// the file system takes no lock.
bool OpenGone(int root, const std::string& name, Descriptor& folder, bool& lockRefused) {
  const std::string writer = WriterIn(name);
  if (writer.empty() || WriterOf(writer) == Writer::kElsewhere) return false;
  folder.reset(::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) return false;
  const int code = Flock(folder.get(), LOCK_EX | LOCK_NB);
  lockRefused = code != 0 && LocksRefused(code);
  return code == 0 || lockRefused;
}

// Whether the writer of a folder whose lock is free, or cannot be taken,
// has gone from it: a writer makes its folder, then locks it, then writes
// its record; where the file system takes no lock, only one whose process
// ended, or that left its record, is gone.
bool WriterLeft(const std::string& name, bool lockRefused, const RecordRead& read) {
  if (read.state == RecordRead::kRead && !lockRefused) return true;
  if (read.state == RecordRead::kRead && read.record.progress.phase == Progress::kLeft) return true;
  return WriterOf(WriterIn(name)) == Writer::kGone;
}

// Makes the folder `name` + a suffix of one write of `target` in the kept
// folder `root` and locks it: its path, and in `*lock` the descriptor of
// its lock; empty, with the reason in `*code`, when `root` cannot be used.
std::string MakeIn(const std::string& root, const std::string& name, const std::string& target, int* lock, int* code) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    int opened = -1;
    try {
      opened = OpenKeptRoot(root, true);
    } catch (const Error& e) {
      FailKeeping(target, root, e.code());
    }
    if (opened < 0) {
      *code = errno;
      return {};
    }
    const Descriptor held(opened);
    std::string made;
    int madeCode = EEXIST;
    for (int tries = 0; tries < 100 && madeCode == EEXIST; ++tries) {
      const std::string candidate = name + Suffix();
      madeCode = ::mkdirat(held.get(), candidate.c_str(), 0700) == 0 ? 0 : errno;
      if (madeCode == 0) made = candidate;
    }
    if (madeCode == ENOENT) continue;  // the kept folder removed meanwhile, being empty
    if (madeCode != 0) FailKeeping(target, root, madeCode);
    Descriptor folder(::openat(held.get(), made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int lockCode = folder.get() < 0 ? errno : Flock(folder.get(), LOCK_EX | LOCK_NB);
    if (lockCode != 0 && !(folder.get() >= 0 && LocksRefused(lockCode))) {
      ::unlinkat(held.get(), made.c_str(), AT_REMOVEDIR);
      FailKeeping(target, root, lockCode);
    }
    if (lockCode != 0) SayLocksRefused(root, lockCode);
    *lock = folder.release();
    return root + "/" + made;
  }
  *code = EAGAIN;
  return {};
}

}  // namespace

std::string MakeKeptFolder(const std::string& target, int* lock) {
  const std::string name = FolderNameOf(target) + WriterName() + ".";
  std::string firstRoot;
  int firstCode = 0;
  bool taken = false;  // a name held by something else
  // The write's folder in `root`, which goes again when made for nothing.
  const auto makeIn = [&](const std::string& root, int* code) {
    try {
      return MakeIn(root, name, target, lock, code);
    } catch (const Error&) {
      RemoveRootIfEmpty(root);
      throw;
    }
  };
  for (const std::string& root : KeptRoots()) {
    int code = 0;
    const std::string folder = makeIn(root, &code);
    if (!folder.empty()) return folder;
    taken = taken || code == EEXIST;
    if (firstRoot.empty()) {
      firstRoot = root;
      firstCode = code;
    }
  }
  if (taken) {
    std::string root;
    try {
      root = MakeOwnKeptRoot();
    } catch (const Error& e) {
      FailKeeping(target, e.path(), e.code());
    }
    int code = 0;
    const std::string folder = makeIn(root, &code);
    if (!folder.empty()) return folder;
    RemoveRootIfEmpty(root);
    FailKeeping(target, root, code);
  }
  FailKeeping(target, firstRoot, firstCode);
}

void FailKeeping(const std::string& target, const std::string& where, int code) {
  throw Error("cannot write " + target + ": " + (code != 0 ? wyq::system::Reason(code) : "unknown error") +
                  " (keeping its old content in " + where + ")",
              target, code);
}

std::string KeptCopyIn(const std::string& folder) { return folder + "/old"; }

KeptRecordFile::KeptRecordFile(const std::string& folder, const KeptRecord& record) : name_(RecordIn(folder)) {
  std::string text;
  for (const std::string& field : {std::string(kMagic), record.target, std::to_string(record.device),
                                   std::to_string(record.inode), std::to_string(record.oldSize), record.fresh,
                                   std::to_string(record.freshDevice), std::to_string(record.freshInode),
                                   std::to_string(record.freshSize), record.access, ProgressText(record.progress)}) {
    text += field;
    text += '\0';
  }
  at_ = static_cast<off_t>(text.size() - kProgressSize - 1);
  // Written aside and renamed: a record is whole or absent.
  const std::string part = folder + "/record.part";
  Descriptor fd(::open(part.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) Fail("cannot create", part, errno);
  WriteAll(fd.get(), part, text);
  Sync(fd.get(), part);
  if (::rename(part.c_str(), name_.c_str()) != 0) Fail("cannot rename", part, errno);
  SyncFolder(folder);
  fd_.reset(fd.release());
}

void KeptRecordFile::Say(const Progress& progress) { WriteAt(fd_.get(), name_, ProgressText(progress), at_); }

void RemoveKeptFolder(const std::string& folder) noexcept {
  RemoveTree(folder);
  RemoveRootIfEmpty(FolderOf(folder));
}

int KilledWritesOf(const std::string& path, const struct stat& locked, bool putBack) {
  const std::string start = FolderNameOf(path);
  int count = 0;
  for (const std::string& root : KeptRoots()) {
    const Descriptor held(OpenKeptRoot(root, false));
    if (held.get() < 0) continue;
    for (const std::string& name : NamesIn(held.get(), root, start)) {
      Descriptor folder;
      bool lockRefused = false;
      if (!OpenGone(held.get(), name, folder, lockRefused)) continue;
      const std::string kept = root + "/" + name;
      RecordRead read;
      ReadRecord(kept, read);
      const KeptRecord& record = read.record;
      if (!WriterLeft(name, lockRefused, read)) continue;
      if (read.state == RecordRead::kNone) {
        // Its writer died before it touched its target: nothing to put back.
        RemoveTree(kept);
        continue;
      }
      if (read.state != RecordRead::kRead) continue;
      if (record.device != locked.st_dev || record.inode != locked.st_ino || !StillNamed(record.target, locked)) {
        continue;
      }
      ++count;
      if (!putBack) continue;
      try {
        PutBack(kept, read);
        RemoveFreshBeside(kept, record);
      } catch (const Error& e) {
        GiveUp(kept, record.target, e.what());
        throw Error(record.target + " holds what a write in place killed part-way left, and its old content (kept in " +
                        kept + ") cannot be put back: " + e.what(),
                    record.target, e.code());
      }
      RemoveTree(kept);
    }
    RemoveRootIfEmpty(root);
  }
  return count;
}

void RecoverKilledWrites() noexcept {
  // Its own lock on a target comes back here.
  static thread_local bool running = false;
  if (running) return;
  running = true;
  try {
    for (const std::string& root : KeptRoots()) {
      const Descriptor held(OpenKeptRoot(root, false));
      if (held.get() < 0) continue;
      // The targets to put back, with the folders of their writes.
      std::map<std::string, std::vector<std::string>> targets;
      for (const std::string& name : NamesIn(held.get(), root, "")) {
        const std::string kept = root + "/" + name;
        if (WasTried(kept)) continue;
        if (::faccessat(held.get(), (name + "/" + kGivenUp).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
          MarkTried(kept);
          continue;
        }
        Descriptor folder;
        bool lockRefused = false;
        if (!OpenGone(held.get(), name, folder, lockRefused)) continue;
        RecordRead read;
        ReadRecord(kept, read);
        if (!WriterLeft(name, lockRefused, read)) continue;
        if (read.state == RecordRead::kNone) {
          // Its writer died before it touched its target.
          RemoveTree(kept);
          continue;
        }
        if (read.state == RecordRead::kUnreadable) {
          if (MarkTried(kept)) LogError("cannot read the record of a write in place kept in " + kept);
          continue;
        }
        // The name stands for another file now, or for none: nothing to put back.
        struct stat target {};
        if (::lstat(read.record.target.c_str(), &target) != 0 || !Is(target, read.record.device, read.record.inode)) {
          RemoveFreshBeside(kept, read.record);
          RemoveTree(kept);
          continue;
        }
        targets[read.record.target].push_back(kept);
      }
      for (const auto& [target, folders] : targets) {
        try {
          // Put back under the target's lock, if nobody uses the file.
          const FileLock lock(target, FileLock::Kind::Exclusive, std::chrono::milliseconds(0));
        } catch (const Error& e) {
          // Being used: left for a later use.
          if (e.code() == EWOULDBLOCK) continue;
          for (const std::string& kept : folders) GiveUp(kept, target, e.what());
        }
      }
      RemoveRootIfEmpty(root);
    }
  } catch (...) {
    // A kept folder that cannot be read: nothing of it is used.
  }
  running = false;
}

}  // namespace wyq::file
