#include "wyqfile/atomic_file.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace wyq::file {
namespace {

constexpr size_t kMaxName = 255;  // NAME_MAX of the usual file systems

std::string reason(int code) { return code != 0 ? std::string(std::strerror(code)) : std::string("unknown error"); }

[[noreturn]] void fail(const std::string& doing, const std::string& path, int code) {
  throw Error(doing + " " + path + ": " + reason(code), path, code);
}

std::string folderOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

std::string baseOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The process umask, read without changing it where the kernel tells it.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

void syncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) fail("cannot open folder", folder, errno);
  const int rc = ::fsync(dir);
  const int code = errno;
  ::close(dir);
  // Some file systems cannot sync a folder; the file itself is on disk.
  if (rc != 0 && code != EINVAL && code != EROFS) fail("cannot sync folder", folder, code);
}

// A file is there that its mode lets nobody write, or that this process
// may not write.
bool readOnly(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void refuseReadOnly(const std::string& target) {
  if (readOnly(target)) fail("the user may not write the file", target, EACCES);
}

// Links followed before a target is taken for a loop, as the kernel does.
constexpr int kMaxLinks = 40;

// The file a written path stands for: a symbolic link is followed, link after
// link, to the file it names, so that the file is replaced and the link kept.
// A dangling link names a file to create. A loop, or a chain longer than
// kMaxLinks, is refused (ELOOP).
std::string followLinks(const std::string& path) {
  std::string current = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (followed == kMaxLinks) fail("too many symbolic links at", path, ELOOP);
    std::vector<char> named(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(current.c_str(), named.data(), named.size());
    if (n < 0) fail("cannot read the symbolic link", current, errno);
    if (static_cast<size_t>(n) >= named.size()) fail("symbolic link changed while read:", current, EAGAIN);
    std::string next(named.data(), static_cast<size_t>(n));
    if (next.empty()) fail("empty symbolic link", current, ENOENT);
    if (next.front() != '/') {
      const std::string folder = folderOf(current);
      next = (folder == "/" ? std::string() : folder) + "/" + next;
    }
    current = std::move(next);
  }
}

// Only a regular file is replaced: a folder, a device, a FIFO or a socket
// at the target is refused, before anything is written and again before the
// rename.
void refuseNonRegular(const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    fail("cannot examine", target, errno);
  }
  if (S_ISREG(info.st_mode)) return;
  if (S_ISDIR(info.st_mode)) fail("is a folder, not a file:", target, EISDIR);
  if (S_ISLNK(info.st_mode)) fail("became a symbolic link while written:", target, ELOOP);
  fail("is not a regular file:", target, EINVAL);
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  const int rc = (type == FTW_DP || type == FTW_D) ? ::rmdir(path) : ::unlink(path);
  return rc != 0 && errno != ENOENT ? -1 : 0;
}

}  // namespace

Error::Error(const std::string& what, std::string path, int code)
    : std::runtime_error(what), path_(std::move(path)), code_(code) {}

// ---------------------------------------------------------------------------

AtomicFile::AtomicFile(std::string target, const Options& options) : target_(std::move(target)), options_(options) {
  if (target_.empty() || target_.back() == '/') throw Error("no file name in \"" + target_ + "\"", target_, EINVAL);
  target_ = followLinks(target_);
  refuseNonRegular(target_);
  refuseReadOnly(target_);
  struct stat there {};
  if (::stat(target_.c_str(), &there) == 0) {
    replacing_ = true;
    mode_ = there.st_mode & (options_.access == Access::Private ? 0700 : 0777);
    owner_ = there.st_uid;
    group_ = there.st_gid;
  } else {
    mode_ = (options_.access == Access::Private ? 0600 : (0666 & ~currentUmask())) & options_.new_file_at_most;
  }
  const std::string folder = folderOf(target_);
  // ".<name>.XXXXXX", the name shortened so that it stays a valid file name.
  const std::string base = baseOf(target_).substr(0, kMaxName - 8);
  std::string pattern = (folder == "/" ? std::string() : folder) + "/." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) fail("cannot create a temporary file in", folder, errno);
  temp_ = name.data();
  try {
    giveAccess(fd_);
  } catch (...) {
    Discard();
    throw;
  }
}

// The temporary file by `fd`, or by its name when `fd` is -1 (links not followed).
void AtomicFile::giveAccess(int fd) {
  const char* name = temp_.c_str();
  const auto examine = [&](struct stat& info) {
    return fd >= 0 ? ::fstat(fd, &info) : ::fstatat(AT_FDCWD, name, &info, AT_SYMLINK_NOFOLLOW);
  };
  struct stat made {};
  if (examine(made) != 0) fail("cannot examine", temp_, errno);
  if (!S_ISREG(made.st_mode)) fail("is not a regular file:", temp_, EINVAL);
  mode_t mode = mode_;
  if (replacing_ && (made.st_uid != owner_ || made.st_gid != group_)) {
    // Owner and group as they were where the process may give them (root
    // may), else the group alone (a member of it may).
    const auto give = [&](uid_t owner, gid_t group) {
      return fd >= 0 ? ::fchown(fd, owner, group) : ::fchownat(AT_FDCWD, name, owner, group, AT_SYMLINK_NOFOLLOW);
    };
    if (give(owner_, group_) != 0 && give(static_cast<uid_t>(-1), group_) != 0) {
      if (examine(made) != 0) fail("cannot examine", temp_, errno);
      if (made.st_gid != group_) mode &= ~static_cast<mode_t>(S_IRWXG);
    }
  }
  const int rc = fd >= 0 ? ::fchmod(fd, mode) : ::fchmodat(AT_FDCWD, name, mode, AT_SYMLINK_NOFOLLOW);
  if (rc != 0) fail("cannot set the permissions of", temp_, errno);
  if (fd >= 0) {
    inode_ = made.st_ino;
    device_ = made.st_dev;
  }
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, std::string())),
      options_(other.options_),
      fd_(std::exchange(other.fd_, -1)),
      committed_(other.committed_),
      mode_(other.mode_),
      replacing_(other.replacing_),
      owner_(other.owner_),
      group_(other.group_),
      inode_(other.inode_),
      device_(other.device_) {}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw Error("file " + target_ + " is no longer open for writing", target_, EBADF);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write", target_, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void AtomicFile::Commit() {
  if (committed_) return;
  if (temp_.empty()) throw Error("file " + target_ + " was discarded", target_, EBADF);
  try {
    if (options_.sync) {
      // Synced by name: a writer may have replaced the file behind fd().
      const int check = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
      if (check < 0) fail("cannot open", temp_, errno);
      const int rc = ::fsync(check);
      const int code = errno;
      ::close(check);
      if (rc != 0) fail("cannot sync", target_, code);
    }
    if (fd_ >= 0) {
      const int rc = ::close(std::exchange(fd_, -1));
      if (rc != 0 && errno != EINTR) fail("cannot close", target_, errno);
    }
    // A writer that works by name may have put a file of its own in place
    // of the temporary one (libzip does): it gets the same access.
    struct stat now {};
    if (::lstat(temp_.c_str(), &now) != 0) fail("cannot examine", temp_, errno);
    if (now.st_ino != inode_ || now.st_dev != device_) giveAccess(-1);
    refuseNonRegular(target_);
    refuseReadOnly(target_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("cannot replace", target_, errno);
    temp_.clear();
    committed_ = true;
    if (options_.sync) syncFolder(folderOf(target_));
  } catch (...) {
    Discard();
    throw;
  }
}

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(std::exchange(temp_, std::string()).c_str());
}

// ---------------------------------------------------------------------------

std::string ReplacedFile(const std::string& path) { return followLinks(path); }

void WriteReplacing(const std::string& target, std::string_view content, const Options& options) {
  AtomicFile file(target, options);
  file.Write(content);
  file.Commit();
}

bool TryWriteReplacing(const std::string& target, std::string_view content, const Options& options,
                       std::string* why) {
  try {
    WriteReplacing(target, content, options);
    return true;
  } catch (const Error& e) {
    if (why != nullptr) *why = e.what();
    return false;
  }
}

// ---------------------------------------------------------------------------

std::string TemporaryRoot() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
      std::string root = value;
      while (root.size() > 1 && root.back() == '/') root.pop_back();
      return root;
    }
  }
  return "/tmp";
}

std::string MakeTemporaryFolder(const std::string& prefix) {
  const std::string root = TemporaryRoot();
  std::string pattern = (root == "/" ? std::string() : root) + "/" + (prefix.empty() ? "wyq" : prefix) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) fail("cannot create a temporary folder in", root, errno);
  return name.data();
}

bool RemoveTree(const std::string& path) noexcept {
  if (path.empty()) return true;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  return ::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

TempFolder::TempFolder(const std::string& prefix) : path_(MakeTemporaryFolder(prefix)) {}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}

TempFolder::~TempFolder() { Remove(); }

bool TempFolder::Remove() noexcept {
  if (path_.empty()) return true;
  const bool removed = RemoveTree(path_);
  if (removed) path_.clear();
  return removed;
}

std::string TempFolder::Release() noexcept { return std::exchange(path_, std::string()); }

}  // namespace wyq::file
