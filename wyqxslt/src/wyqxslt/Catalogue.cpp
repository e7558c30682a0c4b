#include "wyqxslt/Catalogue.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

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

// The working directory seen at the first scan, kept for later scans.
const fs::path& initialPath() {
  static const fs::path path = fs::current_path();
  return path;
}

fs::path resolve(const std::string& folder) {
  return (initialPath() / fs::path(DossierFeuilles(folder))).lexically_normal();
}

void insertOnce(mmapConversion& map, int source, int target) {
  const auto range = map.equal_range(source);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == target) return;
  }
  map.emplace(source, target);
}

void examine(const fs::directory_entry& entry, FolderCatalogue& catalogue) {
  if (!entry.is_regular_file()) return;
  const std::string name = entry.path().filename().string();
  if (name.find(".xsl") == std::string::npos) return;
  std::string direction;
  int source = 0;
  int target = 0;
  AnalyseNomFeuille(name, direction, source, target);
  if (direction == "upgrade") insertOnce(catalogue.upgrade, source, target);
  else if (direction == "downgrade") insertOnce(catalogue.downgrade, source, target);
}

void scan(const std::string& folder, const fs::path& path, FolderCatalogue& catalogue) {
  std::error_code missing;
  if (!fs::exists(path, missing)) {
    XSLT_LOG(log4cxx::Level::getError(),
             "XMLTransformLocal:GetMapConversion: Le sous-répertoire " + folder + " n'a pas été trouvé <= KO");
    return;
  }
  // Directory order differs between file systems: read the entries by name.
  std::vector<fs::directory_entry> entries{fs::directory_iterator(path), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename() < b.path().filename();
            });
  for (const auto& entry : entries) {
    try {
      examine(entry, catalogue);
    } catch (const std::exception&) {
      XSLT_LOG(log4cxx::Level::getError(),
               "XMLTransformLocal:GetMapConversion: Erreur lors du parsing des fichiers <= KO");
      catalogue.upgrade.clear();
      catalogue.downgrade.clear();
    }
  }
}

}  // namespace

std::shared_ptr<const mmapConversion> GetMapConversion(bool upgrade, const std::string& folder) {
  const fs::path path = resolve(folder);
  Catalogues& all = catalogues();
  const std::lock_guard<std::mutex> hold(all.lock);
  std::shared_ptr<const FolderCatalogue>& held = all.byFolder[path.string()];
  const bool complete = held && !held->downgrade.empty() && (!upgrade || !held->upgrade.empty());
  if (!complete) {
    // A rescan adds what it finds to the pairs already known.
    auto scanned = held ? std::make_shared<FolderCatalogue>(*held) : std::make_shared<FolderCatalogue>();
    scan(folder, path, *scanned);
    held = std::move(scanned);
  }
  return std::shared_ptr<const mmapConversion>(held, upgrade ? &held->upgrade : &held->downgrade);
}

std::string DossierFeuilles(const std::string& folder) {
  std::string slashed = folder;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return slashed;
}
