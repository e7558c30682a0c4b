// Writing a file's new content over its old one in place, for a file that a
// rename cannot replace keeping who may read and write it (another user's
// file, a folder the user may not write, a sticky folder).
#pragma once

#include <string>

namespace wyq::file {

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
// next lock of the file, or use of the helper, to put it back. With
// `makePrivate`, the file is made its owner's alone before the new content
// goes in, which only its owner may do (EACCES otherwise); a failure, or
// the recovery of a write killed part-way, gives its access back too. The
// caller removes `writeFolder` unless `*copyLeft`. Throws Error.
void WriteInPlace(const std::string& source, const std::string& target, const std::string& writeFolder, bool makePrivate,
                  bool* copyLeft);

}  // namespace wyq::file
