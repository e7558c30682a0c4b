#include "in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "failure.h"
#include "file_access.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {
namespace {

// Opens a regular file, never through a link, without waiting on a FIFO.
int OpenRegular(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (code == ELOOP) Fail("became a symbolic link while written:", path, ELOOP);
    Fail("cannot open", path, code);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int code = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    Fail("is not a regular file:", path, code);
  }
  return fd;
}

// Copies the whole of `from` over `to`, both from their start; answers the
// size copied.
off_t CopyOver(int from, const std::string& fromName, int to, const std::string& toName) {
  std::vector<char> buffer(1 << 16);
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", fromName, errno);
    if (got == 0) return at;
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::pwrite(to, buffer.data() + put, static_cast<size_t>(got - put), at + put);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("cannot write", toName, n < 0 ? errno : ENOSPC);
      put += n;
    }
    at += got;
  }
}

// Makes `fd` hold exactly the first `size` bytes of `from`, on disk.
void Fill(int fd, const std::string& name, int from, const std::string& fromName, std::optional<off_t> size) {
  const off_t copied = CopyOver(from, fromName, fd, name);
  if (::ftruncate(fd, size.value_or(copied)) != 0) Fail("cannot set the size of", name, errno);
  if (::fsync(fd) != 0 && errno != EINVAL) Fail("cannot sync", name, errno);
}

}  // namespace

void WriteInPlace(const std::string& source, const std::string& target, const std::string& keepFolder, bool makePrivate,
                  bool* copyLeft) {
  Descriptor out(OpenRegular(target, O_RDWR));
  struct stat info {};
  if (::fstat(out.get(), &info) != 0) Fail("cannot examine", target, errno);
  if ((info.st_mode & 0222) == 0) Fail("the user may not write the file", target, EACCES);
  std::optional<FileAccess> before;
  if (makePrivate) {
    before = FileAccess::Of(target);
    if (!before->GrantsOthers()) before.reset();
  }
  if (before && before->owner() != ::geteuid()) Fail("private content would be read by others in", target, EACCES);
  Descriptor in(OpenRegular(source, O_RDONLY));

  std::string keptName = keepFolder + "/.kept.XXXXXX";
  Descriptor kept(::mkostemp(keptName.data(), O_CLOEXEC));
  if (kept.get() < 0) Fail("cannot keep the content of " + target + " in", keepFolder, errno);
  try {
    const off_t oldSize = CopyOver(out.get(), target, kept.get(), keptName);
    try {
      if (before && !before->Private().GiveTo(out.get(), target)) {
        Fail("private content would be read by others in", target, EACCES);
      }
      Fill(out.get(), target, in.get(), source, std::nullopt);
      if (::close(out.release()) != 0 && errno != EINTR) Fail("cannot close", target, errno);
    } catch (const std::exception& failed) {
      try {
        Descriptor back(out.get() >= 0 ? out.release() : OpenRegular(target, O_RDWR));
        Fill(back.get(), target, kept.get(), keptName, oldSize);
        if (before) before->GiveTo(back.get(), target);
      } catch (const Error& lost) {
        *copyLeft = true;
        const auto* known = dynamic_cast<const Error*>(&failed);
        throw Error(std::string(failed.what()) + "; its old content could not be put back (" + lost.what() +
                        ") and is kept in " + keptName,
                    target, known != nullptr ? known->code() : 0);
      }
      throw;
    }
  } catch (...) {
    if (!*copyLeft) ::unlink(keptName.c_str());
    throw;
  }
  ::unlink(keptName.c_str());
}

}  // namespace wyq::file
