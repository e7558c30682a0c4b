#include "wyqfile/read_file.h"

#include <fcntl.h>

#include "copy_over.h"
#include "wyqfile/descriptor.h"
#include "wyqfile/file_lock.h"

namespace wyq::file {

std::string ReadWhole(const std::string& path, std::size_t atMost) {
  const FileLock lock(path, FileLock::Kind::Shared);
  const Descriptor fd(OpenRegular(lock.path(), O_RDONLY));
  return ReadRest(fd.get(), lock.path(), atMost);
}

}  // namespace wyq::file
