#include "settings_disk.h"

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
#include "wyqfile/descriptor.h"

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

bool Recent(const Stamp& stamp) {
  if (!stamp.present) return false;
  // The clock of a file system moves by ticks of a few milliseconds at
  // most; two seconds leave room for a clock set back a little.
  constexpr time_t kMargin = 2;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const time_t last = std::max(stamp.modified.tv_sec, stamp.changed.tv_sec);
  return now.tv_sec < last + kMargin;
}

Reading Read(const std::string& path) {
  Reading reading;
  const wyq::file::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) return reading;
    reading.state = Reading::State::unreadable;
    reading.stamp = StampOf(path);
    reading.why = SystemCause(code);
    return reading;
  }
  reading.state = Reading::State::unreadable;
  struct stat info{};
  if (::fstat(fd.get(), &info) != 0) {
    reading.why = SystemCause(errno);
    reading.stamp = StampOf(path);
    return reading;
  }
  reading.stamp = StampOfInfo(info);
  if (!S_ISREG(info.st_mode)) {
    reading.why = "pas un fichier";
    return reading;
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxSize) {
    reading.why = "fichier trop grand";
    return reading;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reading.why = SystemCause(errno);
      reading.content.clear();
      return reading;
    }
    if (n == 0) break;
    reading.content.append(buffer, static_cast<size_t>(n));
    if (reading.content.size() > kMaxSize) {
      reading.why = "fichier trop grand";
      reading.content.clear();
      return reading;
    }
  }
  reading.state = Reading::State::read;
  return reading;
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
    if (::renameat2(AT_FDCWD, aside.file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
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
  if (aside.kept.empty()) return;
  ::renameat2(AT_FDCWD, aside.kept.c_str(), AT_FDCWD, aside.file.c_str(), RENAME_NOREPLACE);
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
