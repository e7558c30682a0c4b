/*
 * Keeps a journal's path in an extended attribute of the file, through a descriptor or, to clear
 * it, by path.
 */
#include "mark.h"

#include <sys/xattr.h>

#include <cerrno>

#include "copy_over.h"

namespace wyq::file {
namespace {

constexpr const char* kMark = "user.wyqfile.kept";
constexpr size_t kMaxMark = 8192;

}  // namespace

bool SetMark(int fd, const std::string& name, const std::string& journal) {
  if (::fsetxattr(fd, kMark, journal.data(), journal.size(), 0) != 0) return false;
  Sync(fd, name);
  return true;
}

std::string MarkOf(int fd) {
  char value[kMaxMark];
  const ssize_t size = ::fgetxattr(fd, kMark, value, sizeof value);
  // A value longer than the buffer fails with ERANGE and reads as no mark.
  if (size <= 0 || value[0] != '/') return {};
  return std::string(value, static_cast<size_t>(size));
}

bool ClearMark(const std::string& path) noexcept {
  // ENODATA means no mark was there, which counts as success.
  return ::lremovexattr(path.c_str(), kMark) == 0 || errno == ENODATA;
}

}  // namespace wyq::file
