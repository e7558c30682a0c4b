#include "settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vrdpagefmt/logger.h"
#include "wyq/log.h"
#include "wyqfile/atomic_file.h"

namespace vrd::settings {
namespace {

constexpr const char* kHeader = "[vrd_config]";
constexpr const char* kFolder = "tessaly";
constexpr const char* kFile = "vrd_config.ini";
// Far above what the configuration holds; a larger file is not ours.
constexpr off_t kMaxSize = 1 << 20;

struct Store {
  std::map<std::string, std::string> saved;
  // The saved texts differ from the file's; among them a setting of the
  // user's (not only values the component records by itself).
  bool changed = false;
  bool setting_changed = false;
  // The settings file when it was there but could not be read: its bytes
  // are the user's, never written over (kept aside before a first write).
  std::string unreadable;
};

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

void Warn(const std::string& text) { WYQ_LOG(logger(), log4cxx::Level::getWarn(), text); }

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\0') out += "\\0";
    else out += c;
  }
  return out;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return true;
}

bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The saved texts of the file's content; false with the reason otherwise.
// A NUL byte is read as it stands in a value (the earlier writer left it
// so), and refused elsewhere.
bool Parse(const std::string& content, std::map<std::string, std::string>& saved, std::string& why) {
  size_t start = 0;
  for (int32_t number = 1; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != kHeader) {
        why = std::string("première ligne autre que ") + kHeader;
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    const size_t equal = line.find('=');
    std::string value;
    if (equal == std::string::npos || !ValidName(line.substr(0, equal)) || !Unescape(line.substr(equal + 1), value)) {
      why = "ligne " + std::to_string(number) + " illisible";
      return false;
    }
    saved[line.substr(0, equal)] = std::move(value);
  }
  if (content.empty()) {
    why = "fichier vide";
    return false;
  }
  return true;
}

// Reads the settings file into the store: nothing when it does not exist,
// nothing and a WARN when it cannot be read or is damaged (the file is then
// noted as unreadable).
void Load(Store& store) {
  const std::string path = FilePath();
  if (path.empty()) return;
  auto unreadable = [&](const std::string& why) {
    Warn("Configuration illisible, valeurs par défaut : " + path + " (" + why + ")");
    store.unreadable = path;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) unreadable(std::strerror(errno));
    return;
  }
  std::string why;
  std::string content;
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "pas un fichier";
  } else if (info.st_size > kMaxSize) {
    why = "fichier trop grand";
  } else {
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      content.append(buffer, static_cast<size_t>(n));
      if (content.size() > static_cast<size_t>(kMaxSize)) {
        why = "fichier trop grand";
        break;
      }
    }
  }
  ::close(fd);
  std::map<std::string, std::string> read;
  if (why.empty() && Parse(content, read, why)) {
    store.saved = std::move(read);
    return;
  }
  unreadable(why);
}

// Never destroyed, as the configuration that saves into it.
Store& TheStore() {
  static Store* const store = [] {
    auto* s = new Store;
    Load(*s);
    return s;
  }();
  return *store;
}

// Moves the settings file that could not be read out of the way, under the
// first free name of "<file>.illisible", "<file>.illisible.2", ... (never
// over another file), with a WARN naming both; `aside` is left empty when
// there was nothing to move (the file gone meanwhile, or a folder in its
// place, which stays where it is).
bool KeepAside(const std::string& path, std::string& aside, std::string& why) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    why = path + " : " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) return true;
  constexpr int32_t kNames = 100;
  for (int32_t n = 1; n <= kNames; ++n) {
    const std::string name = path + ".illisible" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      aside = name;
      Warn("Configuration illisible conservée sous " + aside + " : " + path);
      return true;
    }
    if (errno != EEXIST) {
      why = name + " : " + std::strerror(errno);
      return false;
    }
  }
  why = "aucun nom libre pour conserver le fichier illisible";
  return false;
}

// Makes the missing folders of `folder` (mode 0700, as the user's
// configuration folders are made).
bool MakeFolders(const std::string& folder, std::string& why) {
  for (size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash < folder.size() && folder[slash] != '/') continue;
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = part + " : " + std::strerror(errno);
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

// Writes the store over the settings file, unless it would be larger than
// the reader takes. A file that could not be read is first kept aside
// (through a link, the file the link names, beside it, while the link
// stays), so that the new one takes its place as a new file and the user's
// bytes are never written over (the new one grants the group and others no
// more than it did); it is put back should the new one not be
// written.
bool Replace(Store& store, const std::string& path, std::string& why) {
  std::string content = std::string(kHeader) + "\n";
  for (const auto& [name, text] : store.saved) content += name + "=" + Escape(text) + "\n";
  // A file the reader would not take is not written: the one in place, and
  // every setting it holds, stays readable.
  if (content.size() > static_cast<size_t>(kMaxSize)) {
    why = "fichier trop grand";
    return false;
  }
  std::string target;
  std::string aside;
  try {
    if (store.unreadable == path) {
      target = wyq::file::ReplacedFile(path);
      if (!KeepAside(target, aside, why)) return false;
    }
    wyq::file::Options options{wyq::file::Access::Shared, true};
    // The new file is read by no one who could not read the one set aside.
    struct stat kept{};
    if (!aside.empty() && ::lstat(aside.c_str(), &kept) == 0) options.new_file_at_most = (kept.st_mode & 0777) | 0600;
    wyq::file::AtomicFile file(path, options);
    file.Write(content);
    file.Commit();
  } catch (const wyq::file::Error& e) {
    // The user's file back in its place, when nothing took it meanwhile.
    if (!aside.empty()) ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    why = e.what();
    return false;
  }
  store.unreadable.clear();
  store.changed = store.setting_changed = false;
  return true;
}

}  // namespace

std::map<std::string, std::string>& Saved() { return TheStore().saved; }

Kept Keep() {
  const Store& store = TheStore();
  return Kept{store.saved, store.changed, store.setting_changed};
}

void PutBack(Kept kept) {
  Store& store = TheStore();
  store.saved = std::move(kept.saved);
  store.changed = kept.changed;
  store.setting_changed = kept.setting_changed;
}

void MarkChanged(bool setting) {
  Store& store = TheStore();
  store.changed = true;
  store.setting_changed = store.setting_changed || setting;
}

std::string FilePath() {
  const std::string home = ConfigHome();
  return home.empty() ? std::string() : home + "/" + kFolder + "/" + kFile;
}

namespace {

// Writes the store to the settings file, making its folders; false, with an
// ERROR naming the file and the reason, when it cannot be written.
bool Write() {
  Store& store = TheStore();
  const std::string home = ConfigHome();
  const std::string path = FilePath();
  std::string why = "aucun dossier personnel";
  if (!home.empty() && MakeFolders(home + "/" + kFolder, why) && Replace(store, path, why)) return true;
  log_error("Impossible d'enregistrer la configuration : " + path + " (" + why + ")", LOG4CXX_LOCATION);
  return false;
}

}  // namespace

bool WriteIfChanged() {
  const Store& store = TheStore();
  if (!store.changed) return true;
  // What the component records by itself does not replace the user's bytes.
  if (!store.setting_changed && !store.unreadable.empty() && store.unreadable == FilePath()) return true;
  return Write();
}

}  // namespace vrd::settings
