// The old content of files written in place, kept where every process of
// the user finds it should a writer die part-way (killed; the machine's
// power cut too, as far as what was synced goes): see kept_roots.h for
// where.
//
// Each write in place has a folder of its own in the user's kept folder,
// named after the target and the writer. It holds the new content from the
// start; just before the target is touched, a synced copy of the target's
// old content ("old") and a synced record ("record": the target, its
// identity and old size, the file of the new content, its identity and
// size, and the access to give back where a private write is about to make
// the target its owner's alone). As the write goes, the record says how far
// it got (see torn.h), rewritten in place without a sync before each part
// is written to the target: a killed process loses nothing the system
// holds. The writer holds a lock on its folder for as long as the write
// runs: a folder whose lock is free belongs to a writer that died, or that
// failed to put the old content back (where the file system takes no lock,
// its name tells, see kept_roots.h).
//
// What such a folder's write left of its target is put back under the
// target's lock before anything of the user's reads or writes the target
// (FileLock asks KilledWritesOf once it holds the lock, whoever waited
// meanwhile), and by RecoverKilledWrites, run by the helper's entry points,
// for the targets nobody is using. The target, if its name still stands for
// the file recorded, holds:
//  - the old content: its access is given back;
//  - the whole new content (the write had ended): left as it is;
//  - what the write left where it stopped, as its record says (torn.h):
//    the old content is put back, synced, and its access given back;
//  - anything else (written since by another user's process or another
//    program) is left as it is.
// The folder is then removed. One whose old content cannot be put back (the
// target made read-only since, a read that fails) stays, marked given up by
// the sweeps, which leave it from then on, and the log says so (ERROR on
// "tessaly.wyqfile", once per process); a lock of that target puts it back
// once it can, and is refused with the reason until then.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "torn.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {

// What a write in place records before it touches its target.
struct KeptRecord {
  std::string target;  // the file written in place, from the root, its links followed
  dev_t device = 0;    // its identity
  ino_t inode = 0;
  off_t oldSize = 0;
  std::string fresh;  // the file that holds the new content
  dev_t freshDevice = 0;
  ino_t freshInode = 0;
  off_t freshSize = 0;
  std::string access;  // FileAccess::Text to give back, or empty
  Progress progress;
};

// Makes the folder of one write of `target` in the user's kept folder and
// locks it; answers its path, and in `*lock` the descriptor that holds its
// lock, to be let go of once the folder is removed. Throws Error naming the
// target.
std::string MakeKeptFolder(const std::string& target, int* lock);

// Fails a write of `target` for a failure (`code`) to keep its old content
// in `where`: the error names the file written.
[[noreturn]] void FailKeeping(const std::string& target, const std::string& where, int code);

// The copy of the old content in a write's folder.
std::string KeptCopyIn(const std::string& folder);

// The record of a write in its folder, open for the write to say how far
// it got.
class KeptRecordFile {
 public:
  // Writes `record` into `folder`, synced with the folder. Throws Error.
  KeptRecordFile(const std::string& folder, const KeptRecord& record);

  // Says how far the write got. Throws Error.
  void Say(const Progress& progress);

 private:
  std::string name_;
  Descriptor fd_;
  off_t at_ = 0;  // of the progress in the record
};

// Removes a write's folder and all it holds, then the user's kept folder
// when nothing else is in it.
void RemoveKeptFolder(const std::string& folder) noexcept;

// Puts back what writes of this user that died part-way left of the files
// nobody is using. Never throws; never waits for a lock.
void RecoverKilledWrites() noexcept;

// The writes of this user that died part-way on the file `path`, which the
// caller has locked and which is `locked`. With `putBack` (the caller holds
// the lock exclusive, or the file system takes none), puts back what they
// left and answers how many there were; without, only answers how many
// there are. Throws Error when what one left cannot be put back, or the
// kept folders cannot be looked at.
int KilledWritesOf(const std::string& path, const struct stat& locked, bool putBack);

}  // namespace wyq::file
