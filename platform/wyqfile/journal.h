// The old content of a file written in place, kept until the new content is
// whole: one file, the journal, that holds a record of the write and, after
// it, the old content.
//
// Where the file's folder takes it, the journal lies beside the file, as
// ".<name>.wyqfile-kept" (a long name shortened, with a hash of the whole),
// so that whoever locks the file next, whichever user, finds it (as a
// database keeps its rollback journal beside it). It grants no more than
// the file does (FileAccess::GiveAsCopyTo). Where the folder takes nothing,
// the journal lies in the writer's own write folder (kept_writes.h).
//
// A journal is made before the file is touched: its record (saying
// "preparing"), then the old content, synced; then the record says
// "copying", synced with the folder. As the write goes, the record says how
// far it got, rewritten in place without a sync before each part: a killed
// process loses nothing the system holds. Once the new content is whole and
// synced, the journal says so, synced, and is removed.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <string>

#include "wyqfile/descriptor.h"

namespace wyq::file {

class FileAccess;

// How far a write in place got, as its journal says: told before each part
// is written to the file, and again once it is written, with the size and
// modification time the file then has.
struct Progress {
  enum Phase : char {
    kPreparing = 'P',  // the old content is being kept: the file is untouched
    // The new content is over the old one before `from`, and perhaps up to
    // `to` (a part being written when from < to).
    kCopying = 'C',
    kCutting = 'T',      // the whole new content (`from` bytes) is over the old one, being cut to its size
    kWhole = 'W',        // the new content is whole and synced
    kPuttingBack = 'B',  // the old content is being put back
    kLeft = 'L',         // its writer could not put it back and left it
    kPutBack = 'D',      // the old content was put back whole and synced
  };
  Phase phase = kPreparing;
  off_t from = 0;
  off_t to = 0;
  // The file once the last part was written (at first, as the write found
  // it).
  off_t size = 0;
  struct timespec modified {};

  // Whether the file may hold what the write left where it stopped.
  bool Active() const { return phase != kPreparing && phase != kWhole && phase != kPutBack; }
};

// A file's identity: a file made since under the same name is another one,
// even where the file system gives it the same inode number (its birth time
// tells them apart where the file system keeps one).
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool born = false;  // the birth time is known
  struct timespec birth {};
};

// The identity of the file open as `fd`. Throws Error (for `name`).
Identity IdentityOf(int fd, const std::string& name);
// Of the entry `path` (not followed), and its lstat in `info`; false, with
// errno, when it cannot be examined.
bool IdentityAt(const std::string& path, Identity& identity, struct stat& info);
// Whether two identities are one file. Birth times, where both are known,
// decide: a file system may give a file another inode number (or device)
// when it is read in again (FAT, a share mounted without server inode
// numbers, a remount). Without them, the same device and inode number are
// one file, and others cannot be told apart from one.
enum class Sameness { kSame, kOther, kUnknown };
Sameness Compare(const Identity& a, const Identity& b);
// Whether they are known to be one file.
inline bool SameFile(const Identity& a, const Identity& b) { return Compare(a, b) == Sameness::kSame; }

// What a journal records of its write.
struct JournalRecord {
  std::string base;    // the file's name in its folder
  std::string target;  // the file, from the root, its links followed, when written
  Identity folder;     // the file's folder then
  Identity file;
  off_t oldSize = 0;   // of the old content
  std::string fresh;   // the file of the new content, to remove with the journal
  Identity freshFile;
  std::string access;  // FileAccess::Text to give back (a write that took some away), or empty
  std::string writer;  // the process that wrote (kept_roots.h: WriterName)
  bool told = false;   // the user was told that it is kept
  Progress progress;
};

// The journal's name beside the file named `base`.
std::string JournalNameOf(const std::string& base);
// The journal beside the file `path`.
std::string JournalBeside(const std::string& path);
// Whether `name` is the name of a journal beside a file.
bool IsJournalName(const std::string& name);

// A journal open for its write or for its recovery.
class Journal {
 public:
  enum class Made { kMade, kNoRoom };

  // Makes the journal `folder`/`name` of a write of the file open as
  // `target`, granting who may use it what `copyOf` grants on the file
  // (owner-only when null), with `record` (its progress says the file as
  // the write found it), and keeps the old content, on disk. Answers
  // kNoRoom, nothing made and the reason in `code`, where the folder takes
  // no file, nor this one (the user may not make files there, a read-only
  // or full file system, another journal kept there), or where it could
  // not be given less than what `copyOf` grants. Throws Error for any other
  // failure, nothing left.
  Made Make(const std::string& folder, const std::string& name, int target, const FileAccess* copyOf,
            const JournalRecord& record, int& code);
  // Says that the write may begin, on disk. Throws Error.
  void Begin();

  enum class Read { kNone, kRead, kUnreadable, kUnfinished };
  // Opens and reads the journal at `path`, for writing where the user may:
  // kNone where there is none (nor anything else than a regular file),
  // kUnfinished where its maker stopped before its record was whole (an
  // empty file, or one that ends inside its record: its write had not
  // touched the file), and kUnreadable (the reason in `code`, 0 for a
  // record that cannot be read as one) where it cannot be used.
  Read Open(const std::string& path, int& code);

  const std::string& path() const { return path_; }
  const JournalRecord& record() const { return record_; }
  bool writable() const { return writable_; }
  uid_t owner() const { return owner_; }
  gid_t group() const { return group_; }

  // Says how far the write got; `synced`: on disk before it answers.
  // Throws Error.
  void Say(const Progress& progress, bool synced = false);
  // Marks the user told that it is kept; false where it cannot.
  bool MarkTold() noexcept;
  // Puts the old content over the file open as `target`, at its old size,
  // synced. Throws Error (for `name`, or the journal).
  void PutOldContentOver(int target, const std::string& name) const;
  // The journal once its write ended (`ended`: kWhole, or kPutBack): says
  // so, synced, and is removed. Where it cannot be removed, what it says
  // keeps it from being taken for an unfinished write; where it can say
  // nothing either, it must be removed. Throws Error when neither is done.
  void End(Progress::Phase ended);

 private:
  std::string path_;
  Descriptor fd_;
  bool writable_ = false;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  JournalRecord record_;
  off_t toldAt_ = 0;      // of the told mark
  off_t progressAt_ = 0;  // of the progress
  off_t contentAt_ = 0;   // of the old content
};

}  // namespace wyq::file
