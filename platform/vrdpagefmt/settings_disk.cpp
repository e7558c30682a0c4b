#include "settings_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "system_cause.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/names.h"
#include "wyqfile/read_file.h"

namespace vrd::settings::disk {
namespace {

constexpr const char* kFolder = "tessaly";
constexpr const char* kFile = "vrd_config.ini";

// An absolute folder without its final separators; empty otherwise.
std::string Absolute(const char* value) {
  std::string folder = value != nullptr ? value : "";
  if (folder.empty() || folder[0] != '/') return {};
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string ConfigHome() {
  std::string folder = Absolute(std::getenv("XDG_CONFIG_HOME"));
  if (!folder.empty()) return folder;
  std::string home = Absolute(std::getenv("HOME"));
  if (home.empty()) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
      home = Absolute(found->pw_dir);
  }
  if (home.empty()) return {};
  return (home == "/" ? std::string() : home) + "/.config";
}

// "<file> : <cause>", the cause in the component's words.
std::string Because(const std::string& file, int code) { return file + " : " + SystemCause(code); }

Stamp StampOfInfo(const struct stat& info) {
  Stamp stamp;
  stamp.present = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;
  return stamp;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Renames `from` to `to` when no file has that name; false, errno set
// (EEXIST when one has), otherwise. A file system that cannot rename
// without replacing (NFS, FUSE: EINVAL, ENOSYS, EOPNOTSUPP) gets a second
// name that it refuses when taken, then loses the first; one that cannot
// link either, a rename once the name is seen free (the caller holds the
// file's lock, which every writer of the file takes).
bool MoveToFreeName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    const int code = errno;
    ::unlink(to.c_str());
    errno = code;
    return false;
  }
  if (errno == EEXIST) return false;
  struct stat info{};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// The part of a temporary file's name that mkstemp makes: six letters or digits.
constexpr size_t kTemporarySuffix = 6;
bool IsTemporaryLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string Folder() {
  const std::string home = ConfigHome();
  return home.empty() ? std::string() : home + "/" + kFolder;
}

std::string FilePath() {
  const std::string folder = Folder();
  return folder.empty() ? std::string() : folder + "/" + kFile;
}

bool operator==(const Stamp& a, const Stamp& b) {
  if (a.present != b.present) return false;
  return !a.present || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                        SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed));
}

Stamp StampOf(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) {
    // Something there that cannot be looked at is not absent: it is met
    // again, and read again, each time.
    Stamp stamp;
    stamp.present = errno != ENOENT && errno != ENOTDIR;
    return stamp;
  }
  return StampOfInfo(info);
}

Reading Read(const std::string& path) {
  Reading reading;
  try {
    reading.content = wyq::file::ReadWhole(path, kMaxSize);
    reading.state = Reading::State::read;
    reading.stamp = StampOf(path);
    return reading;
  } catch (const wyq::file::Error& e) {
    reading.why = SystemCause(e.code());
    switch (e.code()) {
      case ENOENT:
      case ENOTDIR: reading.state = Reading::State::absent; return reading;
      // What the file is: the user's, not settings this process can read.
      case EFBIG: reading.why = "fichier trop grand"; break;
      case EISDIR:
      case EINVAL: reading.why = "pas un fichier"; break;
      case EACCES:
      case EPERM:
      case ELOOP: break;
      // A state of this process or of the moment: the file is as it was.
      default: reading.state = Reading::State::failed; return reading;
    }
    reading.state = Reading::State::unreadable;
    reading.stamp = StampOf(path);
    return reading;
  }
}

bool MakeFolders(const std::string& folder, std::string& why) {
  for (size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash < folder.size() && folder[slash] != '/') continue;
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = Because(part, errno);
      return false;
    }
  }
  struct stat info{};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    why = folder + " : pas un dossier";
    return false;
  }
  return true;
}

bool KeepAside(const std::string& path, const Stamp& stamp, Aside& aside, std::string& why) {
  aside = Aside{};
  try {
    aside.file = wyq::file::ReplacedFile(path);
  } catch (const wyq::file::Error& e) {
    why = Because(e.path(), e.code());
    return false;
  }
  struct stat info{};
  if (::lstat(aside.file.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    why = Because(aside.file, errno);
    return false;
  }
  // Only the file that could not be read: one written there since is read.
  if (S_ISDIR(info.st_mode) || StampOfInfo(info) != stamp) return true;
  constexpr int32_t kNames = 100;
  for (int32_t n = 1; n <= kNames; ++n) {
    const std::string name = aside.file + ".illisible" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (MoveToFreeName(aside.file, name)) {
      aside.kept = name;
      WYQ_LOG(logger(), log4cxx::Level::getWarn(), "Configuration illisible conservée sous " + name + " : " + path);
      return true;
    }
    if (errno != EEXIST) {
      why = Because(name, errno);
      return false;
    }
  }
  why = "aucun nom libre pour conserver le fichier illisible";
  return false;
}

void PutBack(const Aside& aside) {
  if (!aside.kept.empty()) MoveToFreeName(aside.kept, aside.file);
}

void SweepLeftOvers(const std::string& path) {
  std::string file;
  try {
    file = wyq::file::ReplacedFile(path);
  } catch (const wyq::file::Error&) {
    return;
  }
  const std::string folder = wyq::file::FolderOf(file);
  const std::string prefix = "." + wyq::file::BaseOf(file) + ".";
  DIR* const dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + kTemporarySuffix && name.compare(0, prefix.size(), prefix) == 0 &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), IsTemporaryLetter))
      left.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& name : left) {
    struct stat info{};
    // The user's own files only: another user's are theirs to remove.
    if (::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (::unlink(name.c_str()) == 0)
      WYQ_LOG(logger(), log4cxx::Level::getInfo(), "Fichier temporaire d'un enregistrement interrompu supprimé : " + name);
  }
}

bool Write(const std::string& path, const std::string& content, const Aside& aside, std::string& why) {
  try {
    wyq::file::Options options{wyq::file::Access::Shared, true};
    // The new file is read by no one who could not read the one set aside.
    struct stat kept{};
    if (!aside.kept.empty() && ::lstat(aside.kept.c_str(), &kept) == 0)
      options.new_file_at_most = (kept.st_mode & 0777) | 0600;
    wyq::file::AtomicFile file(path, options);
    file.Write(content);
    file.Commit();
    return true;
  } catch (const wyq::file::Error& e) {
    why = Because(e.path(), e.code());
    return false;
  }
}

}  // namespace vrd::settings::disk
