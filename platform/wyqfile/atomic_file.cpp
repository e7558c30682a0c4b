#include "wyqfile/atomic_file.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "file_log.h"
#include "in_place.h"
#include "journal.h"
#include "kept_writes.h"
#include "put_back.h"
#include "paths.h"
#include "planted.h"
#include "wyq/system_text.h"
#include "wyqfile/file_lock.h"

namespace wyq::file {

void Fail(const std::string& doing, const std::string& path, int code) {
  throw Error(doing + " " + path + ": " + (code != 0 ? wyq::system::Reason(code) : "unknown error"), path, code);
}

namespace {


// A file is there that its mode lets nobody write, or that this process
// may not write.
bool readOnly(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void refuseReadOnly(const std::string& target) {
  if (readOnly(target)) Fail("the user may not write the file", target, EACCES);
}

// Links followed before a target is taken for a loop, as the kernel does.
constexpr int kMaxLinks = 40;

// A link another user planted (see planted.h) is not followed, as the
// system follows none for a plain program: whoever planted it would choose
// which of the writer's files a write replaces.
void refusePlantedLink(const std::string& link, const struct stat& info) {
  if (Planted(link, info)) {
    Fail("will not follow another user's symbolic link in a folder anyone may write:", link, EACCES);
  }
}

// Nor is such a regular file written (see planted.h).
void refusePlantedFile(const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) RefusePlantedFile(target, info);
}

// The file a written path stands for: a symbolic link is followed, link after
// link, to the file it names, so that the file is replaced and the link kept.
// A dangling link names a file to create. A loop, or a chain longer than
// kMaxLinks, is refused (ELOOP); a link planted by another user (see
// refusePlantedLink) is refused (EACCES).
std::string followLinks(const std::string& path) {
  std::string current = Absolute(path);
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (followed == kMaxLinks) Fail("too many symbolic links at", path, ELOOP);
    refusePlantedLink(current, info);
    std::vector<char> named(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(current.c_str(), named.data(), named.size());
    if (n < 0) Fail("cannot read the symbolic link", current, errno);
    if (static_cast<size_t>(n) >= named.size()) Fail("symbolic link changed while read:", current, EAGAIN);
    std::string next(named.data(), static_cast<size_t>(n));
    if (next.empty()) Fail("empty symbolic link", current, ENOENT);
    if (next.front() != '/') {
      const std::string folder = FolderOf(current);
      next = (folder == "/" ? std::string() : folder) + "/" + next;
    }
    current = std::move(next);
  }
}

// Only a regular file is replaced: a folder, a device, a FIFO or a socket
// at the target is refused, before anything is written and again before the
// rename. Answers whether a file is there.
bool refuseNonRegular(const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return false;
    Fail("cannot examine", target, errno);
  }
  if (S_ISREG(info.st_mode)) return true;
  if (S_ISDIR(info.st_mode)) Fail("is a folder, not a file:", target, EISDIR);
  if (S_ISLNK(info.st_mode)) Fail("became a symbolic link while written:", target, ELOOP);
  Fail("is not a regular file:", target, EINVAL);
}

// What the file at `target` must grant: the access of the file there, kept
// (less what the write takes away); else that of a new file in its folder.
// `*takesAway`: whether the group and others must get no bit beyond it (a
// private write, a narrowing that takes something away).
FileAccess wanted(const std::string& target, const Options& options, bool replacing, bool* takesAway = nullptr) {
  const bool own = options.access == Access::Private;
  bool narrower = own;
  FileAccess access;
  if (replacing) {
    const FileAccess there = FileAccess::Of(target);
    access = there.KeptBy(options);
    narrower = narrower || !access.Same(there);
  } else if (own) {
    access = FileAccess::OwnerOnly(0600 & options.new_file_at_most);
  } else {
    access = FileAccess::ForNewFile(FolderOf(target), 0666 & options.new_file_at_most);
  }
  if (takesAway != nullptr) *takesAway = narrower;
  return access;
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  const int rc = (type == FTW_DP || type == FTW_D) ? ::rmdir(path) : ::unlink(path);
  return rc != 0 && errno != ENOENT ? -1 : 0;
}

}  // namespace

Error::Error(const std::string& what, std::string path, int code)
    : std::runtime_error(what), path_(std::move(path)), code_(code) {}

// ---------------------------------------------------------------------------

// A file that is there is replaced by a rename when the new file can be
// given exactly what the old one grants (its owner, group, permission bits
// and ACL): this process writes the file as its owner, or may give files to
// others (root). Otherwise (another user's file, a group the user is not a
// member of, a folder the user may not write, a sticky folder) it is
// written in place, its temporary file in a private folder of its own.
AtomicFile::AtomicFile(std::string target, const Options& options) : target_(std::move(target)), options_(options) {
  if (target_.empty() || target_.back() == '/') throw Error("no file name in \"" + target_ + "\"", target_, EINVAL);
  RecoverKilledWrites();
  target_ = followLinks(target_);
  const bool replacing = refuseNonRegular(target_);
  refusePlantedFile(target_);
  refuseReadOnly(target_);
  const std::string folder = FolderOf(target_);
  if (!replacing) {
    makeTemporary(folder, true);
    return;
  }
  try {
    if (makeTemporary(folder, false)) {
      // Tried on the temporary file, which stays its owner's alone until
      // the commit gives it the access again; a file system that keeps
      // permission bits of its own makes it as it makes any (see renamed).
      const FileAccess::Given given = wanted(target_, options_, true).GiveTo(fd_, temp_);
      if (given == FileAccess::Given::kNotKept) return;
      if (given == FileAccess::Given::kExactly &&
          (::fchmod(fd_, 0600) == 0 || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP)) {
        return;
      }
      Discard();
    }
    // What it takes away, only the file's owner may.
    KeptInPlace(FileAccess::Of(target_), options_, target_);
    // Its content is kept until the new one is written.
    if (::access(target_.c_str(), R_OK) != 0) Fail("the user may not read the file", target_, EACCES);
    private_folder_ = MakeWriteFolder(target_, &kept_lock_);
    makeTemporary(private_folder_, true);
  } catch (...) {
    Discard();
    throw;
  }
}

bool AtomicFile::makeTemporary(const std::string& folder, bool required) {
  // ".<name>.XXXXXX", the name shortened so that it stays a valid file name.
  const std::string base = BaseOf(target_).substr(0, kMaxName - 8);
  std::string pattern = (folder == "/" ? std::string() : folder) + "/." + base + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    if (!required && (errno == EACCES || errno == EPERM)) return false;
    if (folder == private_folder_) FailKeeping(target_, folder, errno);
    Fail("cannot create a temporary file in", folder, errno);
  }
  temp_ = std::move(pattern);  // cannot throw: the file made is always named
  return true;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, std::string())),
      private_folder_(std::exchange(other.private_folder_, std::string())),
      options_(std::move(other.options_)),
      fd_(std::exchange(other.fd_, -1)),
      kept_lock_(std::exchange(other.kept_lock_, -1)),
      committed_(other.committed_) {}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw Error("file " + target_ + " is no longer open for writing", target_, EBADF);
  WriteAll(fd_, target_, bytes);
}

void AtomicFile::Commit() {
  if (committed_) return;
  if (temp_.empty()) throw Error("file " + target_ + " was discarded", target_, EBADF);
  try {
    const bool inPlace = !private_folder_.empty();
    if (options_.sync && !inPlace) {
      // Synced by name: a writer may have replaced the file behind fd().
      const int check = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
      if (check < 0) Fail("cannot open", temp_, errno);
      const int rc = ::fsync(check);
      const int code = errno;
      ::close(check);
      if (rc != 0) Fail("cannot sync", target_, code);
    }
    if (fd_ >= 0) {
      const int rc = ::close(std::exchange(fd_, -1));
      if (rc != 0 && errno != EINTR) Fail("cannot close", target_, errno);
    }
    // Refused before its lock is waited for: whoever planted it may hold that.
    refusePlantedFile(target_);
    // No writer that takes the lock (nor a reader, for a write in place)
    // comes between the checks and the end of the write, nor between a
    // holder's read of the file and its write.
    const FileLock lock(target_);
    const bool replacing = refuseNonRegular(target_);
    refusePlantedFile(target_);
    refuseReadOnly(target_);
    if (inPlace || !renamed(replacing)) {
      if (private_folder_.empty()) private_folder_ = MakeWriteFolder(target_, &kept_lock_);
      bool copyLeft = false;
      try {
        WriteInPlace(temp_, target_, private_folder_, options_, &copyLeft);
      } catch (...) {
        // The old content that could not be put back stays in its folder,
        // with the new one, for the next use of the helper to put it back.
        if (copyLeft) {
          private_folder_.clear();
          temp_.clear();
        }
        throw;
      }
    }
    committed_ = true;
  } catch (...) {
    Discard();
    throw;
  }
  Discard();
}

// Gives the temporary file the access it must have and renames it onto the
// target; false, the target untouched, when that cannot keep what the file
// there grants.
bool AtomicFile::renamed(bool replacing) {
  // A writer that works by name may have put a file of its own in place of
  // the temporary one (libzip does): it is the one given the access.
  const int fd = ::open(temp_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", temp_, errno);
  struct stat info {};
  bool exact = false;
  try {
    if (::fstat(fd, &info) != 0) Fail("cannot examine", temp_, errno);
    if (!S_ISREG(info.st_mode)) Fail("is not a regular file:", temp_, EINVAL);
    bool takesAway = false;
    const FileAccess want = wanted(target_, options_, replacing, &takesAway);
    const FileAccess::Given given = want.GiveTo(fd, temp_);
    exact = given == FileAccess::Given::kExactly;
    if (!exact && (!replacing || given == FileAccess::Given::kNotKept)) {
      // A file system that keeps permission bits of its own (a Windows
      // share, a FAT stick, a FUSE file system without chmod) makes the new
      // file as it makes any, as it made the old one; private content, or a
      // file whose access the write narrows, only goes where the group and
      // others are granted no bit beyond what they must keep.
      if (::fstat(fd, &info) != 0) Fail("cannot examine", temp_, errno);
      if (takesAway && (info.st_mode & 077 & ~want.mode()) != 0) FailTakingAway(target_, options_, false);
      exact = true;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (exact && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    ::close(fd);
    temp_.clear();
    // The file is replaced: the write succeeded, whatever the sync of its
    // folder answers.
    if (options_.sync) {
      try {
        try {
          SyncFolder(FolderOf(target_));
        } catch (const Error& e) {
          LogWarning(target_ + " is written, but the new name may not survive a power cut: " + e.what());
        }
      } catch (const std::bad_alloc&) {
        // No memory to sync the folder by its name, or to say so: the file
        // is written all the same.
      }
    }
    return true;
  }
  const int code = errno;
  // Readable again for the copy in place.
  ::fchmod(fd, 0600);
  ::close(fd);
  if (exact && !(replacing && (code == EACCES || code == EPERM))) Fail("cannot replace", target_, code);
  return false;
}

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(std::exchange(temp_, std::string()).c_str());
  if (!private_folder_.empty()) RemoveWriteFolder(std::exchange(private_folder_, std::string()));
  // Let go once its folder is gone; a folder kept with the old content it
  // could not put back is then taken up by the next use of the helper.
  if (kept_lock_ >= 0) {
    ::flock(kept_lock_, LOCK_UN);
    ::close(std::exchange(kept_lock_, -1));
  }
}

// ---------------------------------------------------------------------------

std::string ReplacedFile(const std::string& path) { return followLinks(path); }

bool IsKeptBeside(const std::string& name) {
  if (IsJournalName(name)) return true;
  // ".<name>.XXXXXX", the letters mkstemp draws.
  const auto dot = name.rfind('.');
  return name.size() > 8 && name.front() == '.' && dot != std::string::npos && dot > 0 && name.size() - dot == 7 &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void WriteReplacing(const std::string& target, std::string_view content, const Options& options) {
  AtomicFile file(target, options);
  file.Write(content);
  file.Commit();
}

bool TryWriteReplacing(const std::string& target, std::string_view content, const Options& options, std::string* why) {
  try {
    WriteReplacing(target, content, options);
    return true;
  } catch (const Error& e) {
    if (why != nullptr) *why = e.what();
    return false;
  } catch (const std::bad_alloc&) {
    if (why != nullptr) why->clear();  // no memory to say more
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
  if (::mkdtemp(name.data()) == nullptr) Fail("cannot create a temporary folder in", root, errno);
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
