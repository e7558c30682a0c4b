// Reading a file that others replace through the file helper.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace wyq::file {

// The whole content of the file at `path` (its symbolic links followed, as
// the file helper follows them), read under the file's lock taken shared
// (see file_lock.h): never a write in place half done, whoever writes it
// through the helper, and the content one writer left whole (on a file
// system that takes no lock, it is read without). A reader that holds the
// lock already (around a read, change and write) reads under it.
// Throws Error: ENOENT when there is no file, EFBIG for one larger than
// `atMost` bytes, EISDIR or EINVAL for what is not a regular file,
// EWOULDBLOCK when a writer holds the lock past its guard, and the system's
// reason for a file that cannot be opened or read.
std::string ReadWhole(const std::string& path, std::size_t atMost = std::numeric_limits<std::size_t>::max());

}  // namespace wyq::file
