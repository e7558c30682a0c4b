// Writing a file's new content over its old one in place, for a file that a
// rename cannot replace keeping who may read and write it (another user's
// file, a folder the user may not write, a sticky folder).
#pragma once

#include <string>

namespace wyq::file {

// Copies the whole of the file `source` over the regular file `target`,
// which stays the same file: its owner, group, permission bits and ACL are
// not touched (the kernel drops its set-id bits when another user writes
// it). Its old content is first copied into a private file in `keepFolder`
// and put back, at its old size, should any step fail (a read, a short or
// failed write, the size limit, the sync); the copy is removed afterwards,
// unless putting it back failed too: then `*copyLeft` is set and the error
// names the copy. With `makePrivate`, the file is made its owner's alone
// before the new content goes in, which only its owner may do (EACCES
// otherwise); a failure gives its access back too. Throws Error.
void WriteInPlace(const std::string& source, const std::string& target, const std::string& keepFolder, bool makePrivate,
                  bool* copyLeft);

}  // namespace wyq::file
