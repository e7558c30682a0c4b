/*
 * Moves bytes between open descriptors, retrying reads and writes that a signal interrupts and
 * reporting failed ones through Fail. CopyWhole runs CopyOver, which alternates ReadAt and WriteAt
 * at explicit offsets, then cuts the target to the copied size and syncs it. These positioned
 * calls leave the descriptors' offsets alone, while WriteAll and ReadRest move them. Descriptors
 * passed in stay open, except one that RegularOnly rejects.
 */
#include "copy_over.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "failure.h"

namespace wyq::file {

int OpenRegular(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (code == ELOOP) Fail("became a symbolic link while written:", path, ELOOP);
    Fail("cannot open", path, code);
  }
  return RegularOnly(fd, path);
}

int RegularOnly(int fd, const std::string& path) {
  // Zeroed so that a failed fstat leaves no file type set, and the code below comes out as EINVAL.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int code = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    Fail("is not a regular file:", path, code);
  }
  return fd;
}

size_t ReadAt(int fd, char* into, size_t size, off_t at, const std::string& name) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, into + got, size - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read", name, errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

off_t CopyOver(int from, const std::string& fromName, int to, const std::string& toName,
               const std::function<void(off_t at, off_t end)>& before) {
  std::vector<char> buffer(1 << 16);
  off_t at = 0;
  for (;;) {
    const auto got = static_cast<ssize_t>(ReadAt(from, buffer.data(), buffer.size(), at, fromName));
    // ReadAt comes back short only at the end, so 150000 bytes go as 65536, 65536 and 18928, and
    // the next read gives 0.
    if (got == 0) return at;
    if (before) before(at, at + got);
    WriteAt(to, toName, std::string_view(buffer.data(), static_cast<size_t>(got)), at);
    at += got;
  }
}

void WriteAt(int fd, const std::string& name, std::string_view bytes, off_t at) {
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + put, bytes.size() - put, at + static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so ENOSPC stands in for it; going on instead could loop
    // forever.
    if (n <= 0) Fail("cannot write", name, n < 0 ? errno : ENOSPC);
    put += static_cast<size_t>(n);
  }
}

void WriteAll(int fd, const std::string& name, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", name, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Sync(int fd, const std::string& name) {
  if (::fsync(fd) != 0 && errno != EINVAL) Fail("cannot sync", name, errno);
}

void SyncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail("cannot open folder", folder, errno);
  const int rc = ::fsync(dir);
  // Kept before close, which may change errno.
  const int code = errno;
  ::close(dir);
  if (rc != 0 && code != EINVAL && code != EROFS) Fail("cannot sync folder", folder, code);
}

void CopyWhole(int from, const std::string& fromName, int to, const std::string& toName) {
  const off_t copied = CopyOver(from, fromName, to, toName);
  // CopyOver leaves any longer tail of the target: 100 bytes over 300 still need this cut to 100.
  // The sync comes last to cover the new size too.
  if (::ftruncate(to, copied) != 0) Fail("cannot set the size of", toName, errno);
  Sync(to, toName);
}

std::string ReadRest(int fd, const std::string& name, std::size_t atMost) {
  std::string content;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", name, errno);
    if (got == 0) return content;
    // Checked before the append, so the content never exceeds `atMost` and the subtraction cannot
    // wrap. With a limit of 20000 and 16384 held, 3616 more bytes pass and 3617 fail.
    if (static_cast<std::size_t>(got) > atMost - content.size()) Fail("is too large to read:", name, EFBIG);
    content.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace wyq::file
