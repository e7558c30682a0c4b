/*
 * Writes, reads back and retires a side file holding a text record of NUL-ended fields followed
 * directly by a copy of the target's old bytes. Make lays it out and remembers where the told
 * mark, the progress and the content start; Open finds the same three offsets again by parsing.
 * Say and MarkTold then overwrite their fields in place at those offsets, so both fields must keep
 * their width. The order for a write is Make, Begin, Say around each part, then End; a recovery
 * goes through Open, PutOldContentOver and End.
 */
#include "journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "paths.h"
#include "wyqfile/atomic_file.h"

namespace wyq::file {
namespace {

constexpr const char* kMagic = "wyqfile kept write 3";
constexpr const char* kSuffix = ".wyqfile-kept";
// Bounds how much Open reads in search of the record's end, as the old content behind it may be of
// any size.
constexpr size_t kMaxRecord = 1 << 20;
constexpr size_t kFields = 12;        // each ended by a NUL byte, the told mark and the progress last
// One letter, four times a space and 20 digits, then a space and 9 digits: 1 + 84 + 10 = 95. The
// format in ProgressText must give exactly this width, as the offsets are counted back from it.
constexpr size_t kProgressSize = 95;  // "C <from> <to> <size> <seconds> <nanoseconds>"

// Zero-padded to a fixed width, so that a later progress covers an earlier one exactly and moves
// nothing behind it.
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

// Takes plain digits only, as strtoull would also accept blanks and a sign. The largest 64-bit
// value has 20 digits; a greater number of 20 digits is caught by the ERANGE it leaves in errno,
// hence cleared first.
bool ParseNumber(const std::string& text, unsigned long long& number) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  number = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

// The numbers of a text, one space apart.
bool ParseNumbers(const std::string& text, unsigned long long* numbers, size_t count) {
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    // The last number runs to the end of the text, so anything trailing it lands in ParseNumber
    // and is refused; two spaces in a row give an empty number, refused as well.
    const size_t end = i + 1 == count ? text.size() : text.find(' ', at);
    if (end == std::string::npos || !ParseNumber(text.substr(at, end - at), numbers[i])) return false;
    at = end + 1;
  }
  return at == text.size() + 1;
}

// Refuses whatever ProgressText would not have written: another length, an unknown letter, a part
// ending before it starts, or a full second in the nanoseconds.
bool ParseProgress(const std::string& text, Progress& progress) {
  if (text.size() != kProgressSize || text[1] != ' ') return false;
  unsigned long long numbers[5] = {};
  if (!ParseNumbers(text.substr(2), numbers, 5)) return false;
  switch (text[0]) {
    case Progress::kPreparing:
    case Progress::kCopying:
    case Progress::kCutting:
    case Progress::kWhole:
    case Progress::kPuttingBack:
    case Progress::kLeft:
    case Progress::kPutBack: progress.phase = static_cast<Progress::Phase>(text[0]); break;
    default: return false;
  }
  progress.from = static_cast<off_t>(numbers[0]);
  progress.to = static_cast<off_t>(numbers[1]);
  progress.size = static_cast<off_t>(numbers[2]);
  // Undoes the unsigned form: one second before 1970 is written as 18446744073709551615 and
  // becomes -1 again.
  progress.modified.tv_sec = static_cast<time_t>(static_cast<long long>(numbers[3]));
  progress.modified.tv_nsec = static_cast<long>(numbers[4]);
  return progress.from <= progress.to && progress.modified.tv_nsec < 1000000000;
}

// Five numbers: device, inode, 1 or 0 for a known birth time, then its seconds and nanoseconds,
// zero when unknown.
std::string IdentityText(const Identity& identity) {
  return std::to_string(identity.device) + " " + std::to_string(identity.inode) + " " +
         (identity.born ? "1 " : "0 ") + std::to_string(static_cast<long long>(identity.birth.tv_sec)) + " " +
         std::to_string(identity.birth.tv_nsec);
}

bool ParseIdentity(const std::string& text, Identity& identity) {
  unsigned long long numbers[5] = {};
  if (!ParseNumbers(text, numbers, 5) || numbers[2] > 1 || numbers[4] >= 1000000000) return false;
  identity.device = static_cast<dev_t>(numbers[0]);
  identity.inode = static_cast<ino_t>(numbers[1]);
  identity.born = numbers[2] == 1;
  identity.birth.tv_sec = static_cast<time_t>(numbers[3]);
  identity.birth.tv_nsec = static_cast<long>(numbers[4]);
  return true;
}

bool BirthOf(int dir, const char* path, int flags, struct timespec& birth) {
  struct statx info {};
  // The call may succeed on a file system that keeps no birth time, so the mask is what tells
  // whether the field was filled.
  if (::statx(dir, path, flags, STATX_BTIME, &info) != 0 || (info.stx_mask & STATX_BTIME) == 0) return false;
  birth.tv_sec = static_cast<time_t>(info.stx_btime.tv_sec);
  birth.tv_nsec = static_cast<long>(info.stx_btime.tv_nsec);
  return true;
}

// Where a folder takes no journal: the user may not make files there, a
// read-only or full file system, a name taken.
bool NoRoom(int code) {
  return code == EACCES || code == EPERM || code == EROFS || code == EEXIST || code == ENOSPC || code == EDQUOT;
}

uint64_t HashOf(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash and thus the journal's name.
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace

Identity IdentityOf(int fd, const std::string& name) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail("cannot examine", name, errno);
  Identity identity{info.st_dev, info.st_ino, false, {}};
  // The empty path with AT_EMPTY_PATH examines the open file itself, whatever its name stands for
  // by now.
  identity.born = BirthOf(fd, "", AT_EMPTY_PATH, identity.birth);
  return identity;
}

bool IdentityAt(const std::string& path, Identity& identity, struct stat& info) {
  if (::lstat(path.c_str(), &info) != 0) return false;
  identity = Identity{info.st_dev, info.st_ino, false, {}};
  identity.born = BirthOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, identity.birth);
  return true;
}

Sameness Compare(const Identity& a, const Identity& b) {
  // Inode numbers are not looked at here: equal births are one file even if the numbers differ,
  // and different births are two files even if the numbers match.
  if (a.born && b.born) {
    const bool sameBirth = a.birth.tv_sec == b.birth.tv_sec && a.birth.tv_nsec == b.birth.tv_nsec;
    return sameBirth ? Sameness::kSame : Sameness::kOther;
  }
  return a.device == b.device && a.inode == b.inode ? Sameness::kSame : Sameness::kUnknown;
}

// The short form is 1 + 200 + 1 + 16 + 13 = 231 bytes. The hash covers the whole base, so long
// names that share their first 200 bytes still get journals of their own, barring a hash
// collision.
std::string JournalNameOf(const std::string& base) {
  const std::string whole = "." + base + kSuffix;
  if (whole.size() <= kMaxName) return whole;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashOf(base)));
  return "." + base.substr(0, 200) + "." + hash + kSuffix;
}

std::string JournalBeside(const std::string& path) {
  const std::string folder = FolderOf(path);
  return (folder == "/" ? std::string() : folder) + "/" + JournalNameOf(BaseOf(path));
}

bool IsJournalName(const std::string& name) {
  const std::string suffix = kSuffix;
  // At least one character must stand between the leading dot and the suffix.
  return name.size() > suffix.size() + 1 && name.front() == '.' &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Journal::Made Journal::Make(const std::string& folder, const std::string& name, int target, const FileAccess* copyOf,
                            const JournalRecord& record, int& code) {
  path_ = (folder == "/" ? std::string() : folder) + "/" + name;
  // O_EXCL makes a journal already there fail with EEXIST, answered as kNoRoom, so the old content
  // it keeps is never overwritten. The mode keeps others out until GiveAsCopyTo has run.
  const int fd = ::open(path_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    code = errno;
    if (NoRoom(code)) return Made::kNoRoom;
    Fail("cannot create", path_, code);
  }
  fd_.reset(fd);
  writable_ = true;
  owner_ = ::geteuid();
  group_ = ::getegid();
  try {
    // Given who may use it before anything is in it.
    if (copyOf != nullptr && !copyOf->GiveAsCopyTo(fd, path_)) Fail("cannot grant less than the file on", path_, EPERM);
    record_ = record;
    record_.told = false;
    record_.progress.phase = Progress::kPreparing;
    std::string text;
    // Open reads these fields by position: a change of their order or number must be made there
    // and in kFields too.
    for (const std::string& field :
         {std::string(kMagic), record_.base, record_.target, IdentityText(record_.folder), IdentityText(record_.file),
          std::to_string(record_.oldSize), record_.fresh, IdentityText(record_.freshFile), record_.access,
          record_.writer, std::string("0"), ProgressText(record_.progress)}) {
      text += field;
      text += '\0';
    }
    contentAt_ = static_cast<off_t>(text.size());
    // Each offset counts the NUL that ends its field. With a record of 400 bytes, the content
    // starts at 400, the progress at 400 - 96 = 304 and the one-byte told mark at 302.
    progressAt_ = contentAt_ - static_cast<off_t>(kProgressSize + 1);
    toldAt_ = progressAt_ - 2;
    WriteAt(fd, path_, text, 0);
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < record_.oldSize;) {
      const size_t want = static_cast<size_t>(std::min<off_t>(record_.oldSize - at, static_cast<off_t>(buffer.size())));
      const size_t got = ReadAt(target, buffer.data(), want, at, record_.target);
      // The target ended before its recorded size. EAGAIN is not among the no-room codes, so this
      // is thrown once the journal is removed.
      if (got == 0) Fail("became shorter while its old content was kept:", record_.target, EAGAIN);
      WriteAt(fd, path_, std::string_view(buffer.data(), got), contentAt_ + at);
      at += static_cast<off_t>(got);
    }
    // Synced while the record still says preparing: a journal that says copying on disk therefore
    // has its whole old content there already.
    Sync(fd, path_);
  } catch (const Error& e) {
    ::unlink(path_.c_str());
    fd_.reset();
    if (NoRoom(e.code())) {
      code = e.code();
      return Made::kNoRoom;
    }
    throw;
  }
  return Made::kMade;
}

// Must return before the target's first byte is changed. Size and modification time stay those
// given to Make, as nothing is written yet.
void Journal::Begin() {
  // Said on disk, the journal's name with it.
  Say({Progress::kCopying, 0, 0, record_.progress.size, record_.progress.modified}, true);
  // Syncing the file alone need not save its entry in the folder; without this a power cut could
  // leave a changed target and no journal to find.
  SyncFolder(FolderOf(path_));
}

Journal::Read Journal::Open(const std::string& path, int& code) {
  path_ = path;
  // O_NOFOLLOW turns a symbolic link into ELOOP, answered as kNone, and O_NONBLOCK keeps the open
  // from hanging on a pipe of that name.
  constexpr int kHow = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  writable_ = true;
  int fd = ::open(path.c_str(), O_RDWR | kHow);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    writable_ = false;
    fd = ::open(path.c_str(), O_RDONLY | kHow);
  }
  if (fd < 0) {
    // Taken before lstat, which may overwrite errno.
    code = errno;
    // Made, but not yet given who may use it (its maker's alone) when its
    // maker stopped.
    struct stat info {};
    if ((code == EACCES || code == EPERM) && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == 0) {
      owner_ = info.st_uid;
      group_ = info.st_gid;
      return Read::kUnfinished;
    }
    return code == ENOENT || code == ELOOP || code == ENOTDIR ? Read::kNone : Read::kUnreadable;
  }
  fd_.reset(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    code = errno;
    return Read::kUnreadable;
  }
  if (!S_ISREG(info.st_mode)) return Read::kNone;
  owner_ = info.st_uid;
  group_ = info.st_gid;
  std::string head(static_cast<size_t>(std::min<off_t>(info.st_size, static_cast<off_t>(kMaxRecord))), '\0');
  try {
    head.resize(ReadAt(fd, head.data(), head.size(), 0, path));
  } catch (const Error& e) {
    code = e.code();
    return Read::kUnreadable;
  }
  code = 0;
  std::vector<std::string> fields;
  size_t at = 0;
  // Stops after the twelfth NUL, so NUL bytes within the old content are never taken for fields.
  while (fields.size() < kFields) {
    const size_t end = head.find('\0', at);
    if (end == std::string::npos) {
      // The whole file, the beginning of a record: its maker stopped writing it.
      const std::string magic(kMagic, std::strlen(kMagic) + 1);
      // Compares only as many bytes as there are: an empty file or one holding just "wyq" counts
      // as begun. If the file is longer than what was read, the record is beyond kMaxRecord and is
      // unreadable instead.
      const bool begun = head.compare(0, std::min(head.size(), magic.size()), magic, 0,
                                      std::min(head.size(), magic.size())) == 0;
      return begun && static_cast<off_t>(head.size()) == info.st_size ? Read::kUnfinished : Read::kUnreadable;
    }
    fields.push_back(head.substr(at, end - at));
    at = end + 1;
  }
  JournalRecord& r = record_;
  unsigned long long oldSize = 0;
  // The identities and the progress are parsed straight into the record, so after kUnreadable it
  // may be partly filled; it is whole only after kRead.
  if (fields[0] != kMagic || fields[1].empty() || fields[2].empty() || fields[2].front() != '/' ||
      !ParseIdentity(fields[3], r.folder) || !ParseIdentity(fields[4], r.file) || !ParseNumber(fields[5], oldSize) ||
      !ParseIdentity(fields[7], r.freshFile) || (fields[10] != "0" && fields[10] != "1") ||
      !ParseProgress(fields[11], r.progress)) {
    return Read::kUnreadable;
  }
  r.base = fields[1];
  r.target = fields[2];
  r.oldSize = static_cast<off_t>(oldSize);
  r.fresh = fields[6];
  r.access = fields[8];
  r.writer = fields[9];
  r.told = fields[10] == "1";
  contentAt_ = static_cast<off_t>(at);
  // Counting back is sound because ParseProgress has insisted on the exact width and the told mark
  // was checked to be one character.
  progressAt_ = contentAt_ - static_cast<off_t>(kProgressSize + 1);
  toldAt_ = progressAt_ - 2;
  // The old content whole behind its record, once the write began.
  if (r.progress.phase != Progress::kPreparing && info.st_size != contentAt_ + r.oldSize) return Read::kUnreadable;
  return Read::kRead;
}

// The record in memory changes only after the write, and the sync if asked for, succeeded; after a
// throw it still holds the previous progress, though the file may not.
void Journal::Say(const Progress& progress, bool synced) {
  WriteAt(fd_.get(), path_, ProgressText(progress), progressAt_);
  if (synced) Sync(fd_.get(), path_);
  record_.progress = progress;
}

bool Journal::MarkTold() noexcept {
  if (!writable_) return false;
  // A bare pwrite, as WriteAt reports failure by throwing. It is not synced, so a power cut may
  // lose the mark.
  const bool marked = ::pwrite(fd_.get(), "1", 1, toldAt_) == 1;
  if (marked) record_.told = true;
  return marked;
}

// Only reads the journal, so a failure part-way leaves the old content kept and the call can be
// repeated from the start.
void Journal::PutOldContentOver(int target, const std::string& name) const {
  std::vector<char> buffer(1 << 16);
  for (off_t at = 0; at < record_.oldSize;) {
    const size_t want = static_cast<size_t>(std::min<off_t>(record_.oldSize - at, static_cast<off_t>(buffer.size())));
    const size_t got = ReadAt(fd_.get(), buffer.data(), want, contentAt_ + at, path_);
    if (got == 0) Fail("is cut short:", path_, EIO);
    WriteAt(target, name, std::string_view(buffer.data(), got), at);
    at += static_cast<off_t>(got);
  }
  // Cuts off what a longer new content left behind the old one: with 1000 old bytes and 1500
  // written, the last 500 go.
  if (::ftruncate(target, record_.oldSize) != 0) Fail("cannot set the size of", name, errno);
  Sync(target, name);
}

// To be called only once the target's content is synced, since this removes the kept copy.
void Journal::End(Progress::Phase ended) {
  // Said on disk first: should the removal be lost to a power cut, the
  // journal found again is taken for what it is.
  bool said = false;
  if (writable_) {
    try {
      Say({ended, 0, 0, 0, {}}, true);
      said = true;
    } catch (const Error&) {
      // Removed all the same, its removal synced.
    }
  }
  // An entry already gone counts as removed. If the ended phase could not be written, the folder
  // is synced, or a power cut could bring back a journal that still tells of an unfinished write.
  if (::unlink(path_.c_str()) == 0 || errno == ENOENT) {
    if (said) return;
    SyncFolder(FolderOf(path_));
    return;
  }
  if (!said) Fail("cannot remove", path_, errno);
}

}  // namespace wyq::file
