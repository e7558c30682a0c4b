#include "RechercheDossiers.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace {
constexpr const char* kExtensionDossier = ".qzf";
}

bool SearchFolder(const std::string& folder, std::vector<std::string>& files, TRechercheDossiers& record,
                  bool topLevel) {
  bool found = false;
  boost::system::error_code error;
  if (fs::is_directory(folder, error) && !record.stop) {
    fs::directory_iterator entry(folder, error);
    const fs::directory_iterator end;
    while (!error && entry != end && !record.stop) {
      try {
        const fs::path path = entry->path();
        if (!fs::is_directory(path) || record.stop) {
          if (path.extension().string() == kExtensionDossier) {
            files.push_back(path.string());
            found = true;
          }
        } else if (SearchFolder(path.string(), files, record, false)) {
          found = true;
        }
      } catch (const std::exception&) {
        // An entry that cannot be read is skipped.
      }
      entry.increment(error);
    }
  }
  if (topLevel) record.done = true;
  return found;
}

int RechercheThreadProc(TRechercheDossiers* record) {
  try {
    SearchFolder(record->folder != nullptr ? *record->folder : std::string(), record->found, *record, true);
  } catch (...) {
    // Nothing may leave the thread; the screen still sees the end.
  }
  record->done = true;
  return 1;
}
