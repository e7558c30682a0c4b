/*
 * Reads a file's content under a shared lock, with the lock and the open both using the one name
 * ReplacedFile gives.
 */
#include "wyqfile/read_file.h"

#include <fcntl.h>

#include "copy_over.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"
#include "wyqfile/file_lock.h"

namespace wyq::file {

std::string ReadWhole(const std::string& path, std::size_t atMost) {
  const std::string file = ReplacedFile(path);
  const FileLock lock(file, FileLock::Kind::Shared);
  // Opened only after locking, since taking the lock may first put back old content over a torn
  // write.
  const Descriptor fd(OpenRegular(file, O_RDONLY));
  return ReadRest(fd.get(), file, atMost);
}

}  // namespace wyq::file
