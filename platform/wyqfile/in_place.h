// Writing a file's new content over its old one in place, for a file that a
// rename cannot replace keeping who may read and write it (another user's
// file, a folder the user may not write, a sticky folder).
#pragma once

#include <string>

#include "file_access.h"
#include "wyqfile/atomic_file.h"

namespace wyq::file {

// What the file `target`, which grants `there`, keeps once this process
// writes it in place with `options` (FileAccess::KeptBy). Throws Error
// (EACCES) where that takes something away and this process does not own
// the file: only its owner may.
FileAccess KeptInPlace(const FileAccess& there, const Options& options, const std::string& target);

// Fails a write of `target` with `options` that cannot take away what it
// must (EACCES): `notOwner`, because this process does not own the file;
// else because the file would keep some of it.
[[noreturn]] void FailTakingAway(const std::string& target, const Options& options, bool notOwner);

// Copies the whole of the file `source` over the regular file `target`,
// which stays the same file: its owner, group, permission bits and ACL are
// not touched (the kernel drops its set-id bits when another user writes
// it). The caller holds the target's lock exclusive. Its old content is
// first kept in its journal (journal.h: beside the file where its folder
// takes it, else in `writeFolder`, the write's folder, see kept_writes.h),
// synced, before the target is touched; it is put back, at its old size,
// should any step fail (a read, a short or failed write, the size limit,
// the sync). Should putting it back fail too, `*copyLeft` is set, the error
// names the journal, and the journal stays (with `writeFolder`) for the
// next lock of the file, or use of the helper, to put it back. Where
// `options` take something away from who may read and write the file (a
// private write, a narrowing: KeptInPlace), it is taken away before the new
// content goes in, which only the file's owner may do (EACCES otherwise),
// and the journal records the file's access; a failure, or the recovery of
// a write killed part-way, gives it back too. The caller removes
// `writeFolder` unless `*copyLeft`. Throws Error.
void WriteInPlace(const std::string& source, const std::string& target, const std::string& writeFolder,
                  const Options& options, bool* copyLeft);

}  // namespace wyq::file
