#include "settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  bool changed = false;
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
void Error(const std::string& text) { WYQ_LOG(logger(), log4cxx::Level::getError(), text); }

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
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
bool Parse(const std::string& content, std::map<std::string, std::string>& saved, std::string& why) {
  if (content.find('\0') != std::string::npos) {
    why = "caractère nul";
    return false;
  }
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

// Reads the settings file into `saved`: nothing when it does not exist,
// nothing and a WARN when it cannot be read or is damaged.
void Load(std::map<std::string, std::string>& saved) {
  const std::string path = FilePath();
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      Warn("Configuration illisible, valeurs par défaut : " + path + " (" + std::strerror(errno) + ")");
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
    saved = std::move(read);
    return;
  }
  Warn("Configuration illisible, valeurs par défaut : " + path + " (" + why + ")");
}

Store& TheStore() {
  static Store store = [] {
    Store s;
    Load(s.saved);
    return s;
  }();
  return store;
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

}  // namespace

std::map<std::string, std::string>& Saved() { return TheStore().saved; }

void MarkChanged() { TheStore().changed = true; }

std::string FilePath() {
  const std::string home = ConfigHome();
  return home.empty() ? std::string() : home + "/" + kFolder + "/" + kFile;
}

bool Write() {
  Store& store = TheStore();
  const std::string home = ConfigHome();
  const std::string path = FilePath();
  std::string why = "aucun dossier personnel";
  if (!home.empty() && MakeFolders(home + "/" + kFolder, why)) {
    std::string content = std::string(kHeader) + "\n";
    for (const auto& [name, text] : store.saved) content += name + "=" + Escape(text) + "\n";
    if (wyq::file::TryWriteReplacing(path, content, {wyq::file::Access::Shared, true}, &why)) {
      store.changed = false;
      return true;
    }
  }
  Error("Impossible d'enregistrer la configuration : " + path + " (" + why + ")");
  return false;
}

bool WriteIfChanged() { return !TheStore().changed || Write(); }

}  // namespace vrd::settings
