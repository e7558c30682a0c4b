// The old content of files written in place, kept where the next use of the
// helper finds it should a writer die part-way (killed, the machine's power
// aside: the folder below is usually in memory).
//
// Each write in place has a folder of its own in the user's kept folder,
// "wyqfile-kept.<uid>" under TemporaryRoot() (mode 0700, removed once
// empty). It holds the new content from the start; just before the target
// is touched, a synced copy of the target's old content ("old") and a synced
// record ("record": the target and its identity, the file of the new
// content, and the access to give back where a private write is about to
// make the target its owner's alone). The writer holds a lock on its folder
// for as long as the write runs: a folder whose lock is free belongs to a
// writer that died, or that failed to put the old content back (where the
// file system takes no lock, a folder cannot be told from one whose writer
// is at work, and is left). Where
// another user took the name of the kept folder (a temporary folder anyone
// may write, /tmp), a write has a private folder of its own instead, which
// nothing finds should the write be killed.
//
// RecoverKilledWrites, run by the helper's entry points, takes each such
// folder and, with the target's own lock (never waiting for it: a target
// being written is left for a later use), looks at what the target holds:
//  - the old content: its access is given back;
//  - the whole new content (the write had ended): left as it is;
//  - at each place a byte of the old content or of the new one, and a size
//    that a write or a put-back stopped part-way leaves (the write was torn):
//    the old content is put back, synced, and its access given back;
//  - anything else (the file was written whole since, by another user or
//    another program) is left as it is.
// A target whose name now stands for another file, or for none, is left
// too. The folder is then removed; one that could not be dealt with (the
// target being written, a file that cannot be read) stays for a later use.
#pragma once

#include <sys/types.h>

#include <string>

namespace wyq::file {

// What a write in place records before it touches its target.
struct KeptRecord {
  std::string target;  // the file written in place, its links followed
  dev_t device = 0;    // its identity
  ino_t inode = 0;
  std::string fresh;  // the file that holds the new content
  dev_t freshDevice = 0;
  ino_t freshInode = 0;
  std::string access;  // FileAccess::Text to give back, or empty
};

// Makes the folder of one write of `target` in the user's kept folder and
// locks it; answers its path, and in `*lock` the descriptor that holds its
// lock, to be closed once the folder is removed. Throws Error.
std::string MakeKeptFolder(const std::string& target, int* lock);

// The copy of the old content in a write's folder.
std::string KeptCopyIn(const std::string& folder);

// Writes the record of a write into its folder, synced with the folder.
// Throws Error.
void WriteKeptRecord(const std::string& folder, const KeptRecord& record);

// Removes a write's folder and all it holds, then the user's kept folder
// when nothing else is in it.
void RemoveKeptFolder(const std::string& folder) noexcept;

// Puts back what writes of this user that died part-way left (see above).
// Never throws; never waits for a lock.
void RecoverKilledWrites() noexcept;

}  // namespace wyq::file
