// The mark a file written in place carries while its old content is kept
// away from it: where the file's folder takes no journal, the journal lies
// in the writer's write folder (kept_writes.h), which the writer's
// colleagues may not reach; the file then carries the journal's path (the
// extended attribute "user.wyqfile.kept") from before it is touched until
// its journal is gone, so that a colleague who locks it knows that it may
// hold what a killed write left, and refuses it rather than read it as
// whole. A file system that keeps no extended attribute keeps no mark: a
// colleague then meets the file as the killed write left it, until the
// writer's next use of the helper puts it back.
#pragma once

#include <string>

namespace wyq::file {

// Marks the file open as `fd` with the journal `journal`, on disk: false
// where the file system keeps no mark. Throws Error (for `name`) when the
// file cannot be synced.
bool SetMark(int fd, const std::string& name, const std::string& journal);

// The journal the file open as `fd` is marked with; empty when none.
std::string MarkOf(int fd);

// Takes the mark off the file `path`; false where it cannot.
bool ClearMark(const std::string& path) noexcept;

}  // namespace wyq::file
