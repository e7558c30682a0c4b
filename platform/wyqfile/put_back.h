// What writes in place killed part-way left (journal.h), put back before
// anything reads or writes their files.
//
// Under a file's lock (FileLock), before its holder reads or writes the
// file, the journal beside it (whichever user's write left it) and the
// journals of this user's write folders for that file are dealt with, each
// as its record says. Every writer of the suite deals with them before it
// writes, so a journal found under the lock tells what the file holds:
//  - a write that had not touched the file yet, or had ended (its new
//    content whole, or its old content put back): the journal goes;
//  - a write killed part-way, whose file is still the one it wrote (the
//    same file in the same folder), and that no program outside the suite
//    wrote since (its size and modification time are what the write left,
//    unless the machine started again since the write, a power cut perhaps
//    losing what the record said last): the old content is put back,
//    synced, with the access a private or narrowing write took away, and
//    the journal goes. Where it cannot be put back (the file made read-only
//    since, a user who may not write it), the lock is refused with the
//    reason and the journal stays;
//  - a write whose file was replaced since in its folder (another file
//    under its name): the torn file is gone, and the journal goes;
//  - anything else (the file's folder out of reach or another one, no file
//    under its name, a file written since by another program, a journal
//    that cannot be read): the journal stays with the old content, the
//    user is told once where it lies (ERROR on "tessaly.wyqfile"), and the
//    file is used as it is.
// A journal beside the file that a user who may not write the file left
// (whoever may make files in its folder may leave one) is not acted on:
// the lock is refused while it says a write may have torn the file.
// So old content is never deleted while its file is not known to hold a
// whole content. Where the file system takes no lock, a journal is dealt
// with only once its writer's process has ended.
//
// And by the next use of the helper (a write, a lock, a read of any file),
// for the files nobody is using, what this user's own writes left.
#pragma once

#include <sys/stat.h>

#include <string>

namespace wyq::file {

// How the caller holds the file's lock: exclusive or shared, or not at all
// where the file system takes none.
enum class Held { kExclusive, kShared, kNoLocks };

// Whether something killed writes left of the file `path`, which the
// caller has locked shared and which is open as `locked`, is to be dealt
// with under the lock taken exclusive.
bool KilledWriteLeftOn(const std::string& path, int locked);

// Deals with what killed writes left of the file `path`, open as `locked`,
// which the caller holds as `held` (exclusive, or not at all). Throws Error
// when the old content must be put back and cannot be.
void PutBackKilledWrites(const std::string& path, int locked, Held held);

// Deals with what this user's killed writes left of the files nobody is
// using. Never throws; never waits for a lock.
void RecoverKilledWrites() noexcept;

}  // namespace wyq::file
