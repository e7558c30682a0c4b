#include "wyqxslt/Catalogue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "wyq/system_text.h"
#include "wyqxslt/TransformLog.h"
#include "wyqxslt/Versions.h"

namespace fs = std::filesystem;

namespace {

struct FolderCatalogue {
  mmapConversion upgrade;
  mmapConversion downgrade;
};

// The catalogue of each folder scanned so far. A catalogue never changes once
// it is handed out: a rescan builds a new one in its place, and a migration
// still walking the old one keeps it alive.
struct Catalogues {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const FolderCatalogue>> byFolder;
};

Catalogues& catalogues() {
  static Catalogues all;
  return all;
}

// The working directory seen at the first scan that could tell it, kept for
// later scans; empty while none could (a process whose working folder was
// removed).
fs::path& initialPath() {
  static fs::path path;
  return path;
}

// The folder's path from the root: a relative folder is taken from the kept
// working directory, which the first scan that can tell it keeps. False,
// with the system's reason, for a relative folder when there is none to take
// it from. Called under the catalogues' lock.
bool resolve(const std::string& folder, fs::path& path, std::error_code& why) {
  fs::path& initial = initialPath();
  if (initial.empty()) initial = fs::current_path(why);
  const fs::path given(DossierFeuilles(folder));
  if (given.is_absolute()) {
    path = given.lexically_normal();
    return true;
  }
  if (initial.empty()) return false;
  path = (initial / given).lexically_normal();
  return true;
}

void insertOnce(mmapConversion& map, int source, int target) {
  const auto range = map.equal_range(source);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == target) return;
  }
  map.emplace(source, target);
}

void logError(const std::string& text) { XSLT_LOG(log4cxx::Level::getError(), text); }

void examine(const fs::directory_entry& entry, FolderCatalogue& catalogue) {
  std::error_code unknown;
  const bool regular = entry.is_regular_file(unknown);
  if (unknown) {
    // What an entry is could not be told: the pairs found so far are dropped,
    // the entries after it still read.
    logError("XMLTransformLocal:GetMapConversion: Erreur lors du parsing des fichiers <= KO");
    catalogue.upgrade.clear();
    catalogue.downgrade.clear();
    return;
  }
  if (!regular) return;
  const std::string name = entry.path().filename().string();
  if (name.find(".xsl") == std::string::npos) return;
  std::string direction;
  int source = 0;
  int target = 0;
  AnalyseNomFeuille(name, direction, source, target);
  if (direction == "upgrade") insertOnce(catalogue.upgrade, source, target);
  else if (direction == "downgrade") insertOnce(catalogue.downgrade, source, target);
}

// Adds the folder's pairs to the catalogue. False when the folder is there
// but could not be read to its end (no descriptor left, a read error): the
// caller then keeps the catalogue it had.
bool scan(const std::string& folder, const fs::path& path, FolderCatalogue& catalogue) {
  std::error_code missing;
  if (!fs::exists(path, missing)) {
    logError("XMLTransformLocal:GetMapConversion: Le sous-répertoire " + folder + " n'a pas été trouvé <= KO");
    return true;
  }
  // Directory order differs between file systems: read the entries by name.
  std::vector<fs::directory_entry> entries;
  std::error_code why;
  for (fs::directory_iterator it(path, why), end; !why && it != end; it.increment(why)) entries.push_back(*it);
  if (why) {
    logError("XMLTransformLocal:GetMapConversion: Le sous-répertoire " + folder + " n'a pas pu être lu (" +
             wyq::system::Reason(why.value()) + ") <= KO");
    return false;
  }
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename() < b.path().filename();
            });
  for (const auto& entry : entries) examine(entry, catalogue);
  return true;
}

// The catalogue of a folder that could not be read: no pair, owned by no
// one (nothing to allocate).
const mmapConversion kNone;
std::shared_ptr<const mmapConversion> none() {
  return std::shared_ptr<const mmapConversion>(std::shared_ptr<void>(), &kNone);
}

}  // namespace

std::shared_ptr<const mmapConversion> GetMapConversion(bool upgrade, const std::string& folder) {
  Catalogues& all = catalogues();
  const std::lock_guard<std::mutex> hold(all.lock);
  fs::path path;
  std::error_code why;
  if (!resolve(folder, path, why)) {
    logError("XMLTransformLocal:GetMapConversion: Le sous-répertoire " + folder +
             " n'a pas été trouvé : le dossier de travail est introuvable (" + wyq::system::Reason(why.value()) +
             ") <= KO");
    return none();
  }
  std::shared_ptr<const FolderCatalogue>& held = all.byFolder[path.string()];
  const bool complete = held && !held->downgrade.empty() && (!upgrade || !held->upgrade.empty());
  if (!complete) {
    // A rescan adds what it finds to the pairs already known; one that
    // could not read the folder leaves them as they were.
    auto scanned = held ? std::make_shared<FolderCatalogue>(*held) : std::make_shared<FolderCatalogue>();
    if (scan(folder, path, *scanned)) held = std::move(scanned);
  }
  if (!held) return none();
  return std::shared_ptr<const mmapConversion>(held, upgrade ? &held->upgrade : &held->downgrade);
}

std::string DossierFeuilles(const std::string& folder) {
  std::string slashed = folder;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return slashed;
}
