#include "kept_roots.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>

#include "copy_over.h"
#include "failure.h"
#include "paths.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {
namespace {

// The home folder the password database gives `user`; empty when none.
std::string HomeInDatabase(uid_t user) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') return {};
  std::string home = found->pw_dir;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

// Asked once per user of the process (a child made by fork may have become
// another): the database may be a directory service far away.
std::string HomeOf(uid_t user) {
  static auto* const guard = new std::mutex;
  static auto* const known = new std::pair<uid_t, std::string>(static_cast<uid_t>(-1), std::string());
  std::lock_guard<std::mutex> held(*guard);
  if (known->first != user) *known = {user, HomeInDatabase(user)};
  return known->second;
}

// Where a user with no usable home keeps them: kept across reboots.
constexpr const char* kShared = "/var/tmp";

bool OfTheUserAlone(const struct stat& info, uid_t user) {
  return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & 077) == 0;
}

// A home the user may keep things in: a folder of the user's.
bool Usable(const std::string& home, uid_t user) {
  struct stat info {};
  return !home.empty() && ::stat(home.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user;
}

// The start of a small file of the system, empty when it cannot be read.
std::string Small(const std::string& path) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return {};
  char text[1024];
  try {
    return std::string(text, ReadAt(fd.get(), text, sizeof text, 0, path));
  } catch (const Error&) {
    return {};
  }
}

std::string HexOnly(const std::string& text, size_t most) {
  std::string hex;
  for (const char c : text) {
    if (hex.size() == most) break;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) hex += c;
  }
  return hex;
}

// This machine: its id, else its name.
std::string Machine() {
  std::string id = HexOnly(Small("/etc/machine-id"), 16);
  if (id.size() == 16) return id;
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char* c = name; *c != '\0'; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// This boot of the machine; "0" when the system does not tell.
std::string Boot() {
  const std::string boot = HexOnly(Small("/proc/sys/kernel/random/boot_id"), 32);
  return boot.size() == 32 ? boot : "0";
}

// When the process `pid` started, in ticks since the boot; empty when there
// is no such process, or it has ended (a zombie its parent has not waited
// for yet).
std::string StartOf(pid_t pid) {
  const std::string stat = Small("/proc/" + std::to_string(pid) + "/stat");
  // The fields after the command's name, which ends with the last ')': the
  // state first, the start the 22nd field.
  const auto name = stat.rfind(')');
  if (name == std::string::npos || name + 2 >= stat.size()) return {};
  if (stat[name + 2] == 'Z' || stat[name + 2] == 'X') return {};
  size_t at = name + 1;
  for (int field = 3; field < 22 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
  if (at == std::string::npos) return {};
  const auto end = stat.find(' ', at + 1);
  return stat.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

}  // namespace

std::vector<std::string> KeptRoots() {
  const uid_t user = ::geteuid();
  std::vector<std::string> roots;
  const std::string home = HomeOf(user);
  if (Usable(home, user)) roots.push_back((home == "/" ? std::string() : home) + "/.wyqfile-kept");
  const std::string named = std::string(kShared) + "/wyqfile-kept." + std::to_string(user);
  roots.push_back(named);
  // Where something else holds that name (another user's folder, a file, a
  // link), the user's folders of unforeseeable names beside it.
  struct stat info {};
  if (::lstat(named.c_str(), &info) == 0 && !OfTheUserAlone(info, user)) {
    DIR* dir = ::opendir(kShared);
    const std::string start = BaseOf(named) + ".";
    while (const dirent* entry = dir != nullptr ? ::readdir(dir) : nullptr) {
      const std::string name = entry->d_name;
      if (name.compare(0, start.size(), start) != 0) continue;
      const std::string path = std::string(kShared) + "/" + name;
      if (::lstat(path.c_str(), &info) == 0 && OfTheUserAlone(info, user)) roots.push_back(path);
    }
    if (dir != nullptr) ::closedir(dir);
  }
  return roots;
}

std::string MakeOwnKeptRoot() {
  std::string pattern = std::string(kShared) + "/wyqfile-kept." + std::to_string(::geteuid()) + ".XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder in", kShared, errno);
  return pattern;
}

int OpenKeptRoot(const std::string& root, bool make) {
  if (make && ::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
    if (errno == EMFILE || errno == ENFILE || errno == ENOMEM || errno == EIO) Fail("cannot make the folder", root, errno);
    return -1;
  }
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return -1;
    if (errno != ELOOP && errno != ENOTDIR && errno != EACCES) Fail("cannot open the folder", root, errno);
    errno = EEXIST;  // a link, a file, another user's folder
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    ::close(fd);
    Fail("cannot examine the folder", root, code);
  }
  if (!OfTheUserAlone(info, ::geteuid())) {
    ::close(fd);
    errno = EEXIST;
    return -1;
  }
  return fd;
}

std::string WriterName() {
  static auto* const guard = new std::mutex;
  static auto* const known = new std::pair<pid_t, std::string>(0, std::string());
  std::lock_guard<std::mutex> held(*guard);
  const pid_t self = ::getpid();
  if (known->first != self) {
    *known = {self, Machine() + "-" + Boot() + "-" + std::to_string(self) + "-" + StartOf(self)};
  }
  return known->second;
}

namespace {

// The `part`th of the parts of a writer's name, "machine-boot-pid-start".
std::string PartOf(const std::string& name, size_t part) {
  size_t at = 0;
  for (size_t i = 0; i < part; ++i) {
    at = name.find('-', at);
    if (at == std::string::npos) return std::string();
    ++at;
  }
  const size_t end = name.find('-', at);
  return name.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

Writer WriterOf(const std::string& name) {
  const std::string mine = WriterName();
  if (PartOf(name, 0).empty() || PartOf(name, 0) != PartOf(mine, 0)) return Writer::kElsewhere;
  if (PartOf(name, 1) == "0" || PartOf(mine, 1) == "0") return Writer::kElsewhere;  // boots not told apart
  if (PartOf(name, 1) != PartOf(mine, 1)) return Writer::kGone;
  const std::string pid = PartOf(name, 2);
  if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) {
    return Writer::kElsewhere;
  }
  const std::string start = StartOf(static_cast<pid_t>(std::stol(pid)));
  return !start.empty() && start == PartOf(name, 3) ? Writer::kAtWork : Writer::kGone;
}

bool RebootedSince(const std::string& name) {
  const std::string mine = WriterName();
  const std::string boot = PartOf(name, 1);
  return !PartOf(name, 0).empty() && PartOf(name, 0) == PartOf(mine, 0) && !boot.empty() && boot != "0" &&
         PartOf(mine, 1) != "0" && boot != PartOf(mine, 1);
}

}  // namespace wyq::file
