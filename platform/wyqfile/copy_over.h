// Copies between files by their descriptors, every read and write checked:
// the steps a write in place and its recovery share.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace wyq::file {

// Opens a regular file, never through a link, without waiting on a FIFO.
// Throws Error (ELOOP for a link, EISDIR for a folder, EINVAL for anything
// else that is not a regular file).
int OpenRegular(const std::string& path, int flags);

// Answers `fd`, open as `path`, when it is a regular file; else closes it
// and throws Error (EISDIR for a folder, EINVAL for anything else).
int RegularOnly(int fd, const std::string& path);

// Copies the whole of `from` over `to`, both from their start; answers the
// size copied. `before`, when given, is told each part [at, end) before it
// is written. Throws Error.
off_t CopyOver(int from, const std::string& fromName, int to, const std::string& toName,
               const std::function<void(off_t at, off_t end)>& before = {});

// Makes `to` hold exactly the whole of `from`, on disk. Throws Error.
void CopyWhole(int from, const std::string& fromName, int to, const std::string& toName);

// Writes all of `bytes` at `at` in `fd`. Throws Error (for `name`).
void WriteAt(int fd, const std::string& name, std::string_view bytes, off_t at);

// Writes all of `bytes` at the current offset of `fd`. Throws Error.
void WriteAll(int fd, const std::string& name, std::string_view bytes);

// Syncs `fd` (a file system that cannot sync a file is taken as having it on
// disk). Throws Error.
void Sync(int fd, const std::string& name);

// Syncs a folder, so that the names made or changed in it are on disk (a
// file system that cannot sync a folder is taken as having them). Throws
// Error.
void SyncFolder(const std::string& folder);

// Reads up to `size` bytes of `fd` at `at`, fewer only at its end; answers
// how many. Throws Error (for `name`).
size_t ReadAt(int fd, char* into, size_t size, off_t at, const std::string& name);

// Reads `fd` from its current offset to its end. Throws Error (EFBIG past
// `atMost` bytes).
std::string ReadRest(int fd, const std::string& name, std::size_t atMost);

}  // namespace wyq::file
