#include "wyq/loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace wyq::loader {
namespace {

thread_local std::string t_lastError;

struct Hidden {
  std::mutex lock;
  std::set<std::string> libraries;
  std::set<std::string> symbols;
};

Hidden& hidden() {
  static Hidden h;
  return h;
}

bool endsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  return std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string baseName(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string folderOf(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const auto cut = file.find_last_of('/');
  return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

// The files a name may be installed as. A name of the suite's libraries
// ("ywnkeeper.dll") is tried under its versioned name first (what an installed
// system holds), then the plain one; a file name ("libx.so", as a library
// names its own file) is tried as it stands, then under its versioned name,
// which is all a runtime installation holds.
std::vector<std::string> fileNamesFor(const std::string& name, const std::string& file) {
  const std::string versioned = file + "." WYQ_SUITE_SOVERSION;
  if (endsWithNoCase(baseName(name), ".so")) return {file, versioned};
  return {versioned, file};
}

bool isHidden(const std::string& file) {
  std::lock_guard<std::mutex> guard(hidden().lock);
  if (hidden().libraries.count(file) == 0) return false;
  t_lastError = file + ": hidden for tests";
  return true;
}

// Opens the library with `mode` (with RTLD_NOLOAD, only one already loaded),
// looking next to the asking library, then next to the suite's own libraries
// (the folder of this loader and, installed, the folder above it), then
// through the dynamic loader's usual search; nullptr with LastError naming
// every file tried.
Handle openLibrary(const void* caller, const std::string& name, int mode) {
  const std::string file = FileNameFor(name);
  if (isHidden(file)) return nullptr;
  // The folder of this loader stays the same while it is loaded.
  static const std::string own = folderOf(reinterpret_cast<const void*>(&FileNameFor));
  const std::vector<std::string> candidates = fileNamesFor(name, file);
  std::vector<std::string> folders{folderOf(caller), own};
  if (!own.empty()) folders.push_back(own + "../");
  folders.push_back("");
  std::string tried;
  std::string failure;  // why a file that exists did not load
  for (size_t i = 0; i < folders.size(); ++i) {
    if (i > 0 && folders[i] == folders[i - 1]) continue;
    for (const std::string& candidate : candidates) {
      const std::string path = folders[i] + candidate;
      if (Handle h = dlopen(path.c_str(), mode)) return h;
      const char* why = dlerror();
      if (failure.empty() && why != nullptr && (folders[i].empty() || access(path.c_str(), F_OK) == 0) &&
          std::strstr(why, "cannot open shared object file") == nullptr) {
        failure = why;
      }
      tried += (tried.empty() ? "" : ", ") + (folders[i].empty() ? candidate + " (library search path)" : path);
    }
  }
  if ((mode & RTLD_NOLOAD) != 0) {
    t_lastError = file + " is not loaded (tried " + tried + ")";
  } else {
    t_lastError = file + " cannot be loaded" + (failure.empty() ? std::string(": not found") : ": " + failure) +
                  " (tried " + tried + ")";
  }
  return nullptr;
}

}  // namespace

std::string FileNameFor(const std::string& name) {
  std::string stem = baseName(name);
  if (endsWithNoCase(stem, ".so")) return stem;
  if (endsWithNoCase(stem, ".dll")) stem.resize(stem.size() - 4);
  return "lib" + stem + ".so";
}

__attribute__((noinline)) Handle Load(const std::string& name, const void* caller) {
  return openLibrary(caller != nullptr ? caller : __builtin_return_address(0), name, RTLD_NOW | RTLD_LOCAL);
}

__attribute__((noinline)) Handle Find(const std::string& name, const void* caller) {
  Handle h = openLibrary(caller != nullptr ? caller : __builtin_return_address(0), name, RTLD_NOW | RTLD_NOLOAD);
  // The reference the look-up took goes back at once: the handle stays valid
  // as long as the library stays loaded.
  if (h != nullptr) dlclose(h);
  return h;
}

void* Symbol(Handle library, const char* symbol) {
  if (library == nullptr || symbol == nullptr) {
    // A symbol asked of a library that did not load keeps the load's reason.
    if (library != nullptr || t_lastError.empty()) t_lastError = "no library or no symbol name";
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(hidden().lock);
    if (!hidden().symbols.empty() && hidden().symbols.count(symbol) != 0) {
      t_lastError = std::string(symbol) + ": hidden for tests";
      return nullptr;
    }
  }
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr) {
    const char* why = dlerror();
    t_lastError = why != nullptr ? why : std::string(symbol) + ": not found";
  }
  return address;
}

void Release(Handle library) {
  if (library != nullptr) dlclose(library);
}

std::string LastError() { return t_lastError; }

void HideLibraryForTests(const std::string& name) {
  std::lock_guard<std::mutex> guard(hidden().lock);
  hidden().libraries.insert(FileNameFor(name));
}

void HideSymbolForTests(const std::string& symbol) {
  std::lock_guard<std::mutex> guard(hidden().lock);
  hidden().symbols.insert(symbol);
}

void ClearHiddenForTests() {
  std::lock_guard<std::mutex> guard(hidden().lock);
  hidden().libraries.clear();
  hidden().symbols.clear();
}

}  // namespace wyq::loader
