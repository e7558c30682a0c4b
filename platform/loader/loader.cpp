#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sonames.h"
#include "wyq/system_text.h"

namespace wyq::loader {
namespace {

thread_local std::string t_lastError;

// What the last dlopen or dlsym of this thread failed of, as the C locale
// says it (the system forms the text when it is asked for, in the thread's
// locale): one text whatever locale the host runs in, which the suite's
// messages and the look for a missing file in openLibrary both read. Null
// when none.
const char* ReasonOfLastCall() {
  const wyq::system::InCLocale c;
  return dlerror();
}

struct Hidden {
  std::mutex lock;
  std::set<std::string> libraries;
  std::set<std::string> symbols;
  // Whether either set holds anything: looked at without the lock.
  std::atomic<bool> any{false};
};

Hidden& hidden() {
  static Hidden h;
  return h;
}

// The libraries Load handed out and not all released. Each holds one
// reference of the dynamic loader for all the references Load gave for it:
// the handle a caller got for a name is given again without a search, and a
// symbol found in it is kept, until the last reference goes.
struct Loaded {
  long references = 0;
  std::map<std::string, void*, std::less<>> symbols;
};

struct Table {
  std::mutex lock;
  std::map<const void*, std::map<std::string, Handle, std::less<>>> byCaller;
  std::unordered_map<Handle, Loaded> loaded;

  // The handle given to `caller` for `name` earlier, with one more reference;
  // null when there is none.
  Handle again(const void* caller, const std::string& name) {
    std::lock_guard<std::mutex> guard(lock);
    const auto names = byCaller.find(caller);
    if (names == byCaller.end()) return nullptr;
    const auto found = names->second.find(name);
    if (found == names->second.end()) return nullptr;
    ++loaded[found->second].references;
    return found->second;
  }

  // Takes in a handle just opened (with its own reference of the dynamic loader).
  void keep(const void* caller, const std::string& name, Handle library) {
    std::lock_guard<std::mutex> guard(lock);
    Loaded& entry = loaded[library];
    if (entry.references > 0) dlclose(library);  // the table holds one already
    ++entry.references;
    byCaller[caller][name] = library;
  }

  // Drops one reference; true when it was the last one the table held for
  // the library, whose reference of the dynamic loader is then the caller's
  // to give back, or when the table knows nothing of it.
  bool release(Handle library) {
    std::lock_guard<std::mutex> guard(lock);
    const auto entry = loaded.find(library);
    if (entry == loaded.end()) return true;
    if (--entry->second.references > 0) return false;
    loaded.erase(entry);
    for (auto names = byCaller.begin(); names != byCaller.end();) {
      for (auto n = names->second.begin(); n != names->second.end();) {
        n = n->second == library ? names->second.erase(n) : std::next(n);
      }
      names = names->second.empty() ? byCaller.erase(names) : std::next(names);
    }
    return true;
  }

  // The address of a symbol found earlier in a library the table holds; null otherwise.
  void* symbol(Handle library, const char* name) {
    std::lock_guard<std::mutex> guard(lock);
    const auto entry = loaded.find(library);
    if (entry == loaded.end()) return nullptr;
    const auto found = entry->second.symbols.find(std::string_view(name));
    return found == entry->second.symbols.end() ? nullptr : found->second;
  }

  void keepSymbol(Handle library, const char* name, void* address) {
    std::lock_guard<std::mutex> guard(lock);
    const auto entry = loaded.find(library);
    if (entry != loaded.end()) entry->second.symbols.emplace(name, address);
  }
};

// Never destroyed: a library may release what it loaded while the process ends.
Table& table() {
  static Table* const t = new Table;
  return *t;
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

// The length of a file name's version suffix (".1", ".2.1.0") after ".so",
// or npos when the name does not end in ".so" followed by such a suffix.
size_t versionSuffixLength(const std::string& file) {
  size_t end = file.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(file[end - 1]))) {
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(file[start - 1]))) --start;
    if (start == 0 || file[start - 1] != '.') return std::string::npos;
    end = start - 1;
    if (endsWithNoCase(file.substr(0, end), ".so")) return file.size() - end;
  }
  return std::string::npos;
}

// Whether a name is a file name: "libx.so", "libx.so.2", "libx.so.2.1.0".
bool isFileName(const std::string& stem) {
  return endsWithNoCase(stem, ".so") || versionSuffixLength(stem) != std::string::npos;
}

// "libx.so.2" -> "libx.so"; a name without a version is kept.
std::string withoutVersion(const std::string& file) {
  const size_t suffix = versionSuffixLength(file);
  return suffix == std::string::npos ? file : file.substr(0, file.size() - suffix);
}

std::string folderOf(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const auto cut = file.find_last_of('/');
  return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

// The versioned file name of "libx.so": "libx.so.<its soname number>".
std::string versionedName(const std::string& file) {
  for (const Soversion* entry = kSoversions; entry->file != nullptr; ++entry) {
    if (file == entry->file) return file + "." + entry->number;
  }
  return file + "." + kDefaultSoversion;
}

// The files a name may be installed as. A name of the suite's libraries
// ("ywnkeeper.dll") is tried under its versioned name first (what an installed
// system holds), then the plain one; a file name ("libx.so", as a library
// names its own file) is tried as it stands, then under its versioned name,
// which is all a runtime installation holds; a versioned file name
// ("libx.so.2") is tried as it stands only.
std::vector<std::string> fileNamesFor(const std::string& name, const std::string& file) {
  if (file != withoutVersion(file)) return {file};  // a versioned file name, as it stands
  const std::string versioned = versionedName(file);
  if (endsWithNoCase(baseName(name), ".so")) return {file, versioned};
  return {versioned, file};
}

// A library hidden is hidden under each of its names, versioned or not.
bool isHidden(const std::string& file) {
  if (!hidden().any.load()) return false;
  std::lock_guard<std::mutex> guard(hidden().lock);
  if (hidden().libraries.count(withoutVersion(file)) == 0) return false;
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
      const char* why = ReasonOfLastCall();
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
  if (isFileName(stem)) return stem;
  if (endsWithNoCase(stem, ".dll")) stem.resize(stem.size() - 4);
  return "lib" + stem + ".so";
}

__attribute__((noinline)) Handle Load(const std::string& name, const void* caller) {
  if (caller == nullptr) caller = __builtin_return_address(0);
  if (hidden().any.load() && isHidden(FileNameFor(name))) return nullptr;
  if (Handle h = table().again(caller, name)) return h;
  Handle h = openLibrary(caller, name, RTLD_NOW | RTLD_LOCAL);
  if (h != nullptr) table().keep(caller, name, h);
  return h;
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
  if (hidden().any.load()) {
    std::lock_guard<std::mutex> guard(hidden().lock);
    if (hidden().symbols.count(symbol) != 0) {
      t_lastError = std::string(symbol) + ": hidden for tests";
      return nullptr;
    }
  }
  if (void* known = table().symbol(library, symbol)) return known;
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr) {
    const char* why = ReasonOfLastCall();
    t_lastError = why != nullptr ? why : std::string(symbol) + ": not found";
  } else {
    table().keepSymbol(library, symbol, address);
  }
  return address;
}

void Release(Handle library) {
  if (library != nullptr && table().release(library)) dlclose(library);
}

std::string LastError() { return t_lastError; }

void HideLibraryForTests(const std::string& name) {
  std::lock_guard<std::mutex> guard(hidden().lock);
  hidden().libraries.insert(withoutVersion(FileNameFor(name)));
  hidden().any = true;
}

void HideSymbolForTests(const std::string& symbol) {
  std::lock_guard<std::mutex> guard(hidden().lock);
  hidden().symbols.insert(symbol);
  hidden().any = true;
}

void ClearHiddenForTests() {
  std::lock_guard<std::mutex> guard(hidden().lock);
  hidden().libraries.clear();
  hidden().symbols.clear();
  hidden().any = false;
}

}  // namespace wyq::loader
