/*
 * Searches a folder tree for ".qzf" files on a worker thread and passes the finds to the screen.
 * RechercheThreadProc starts SearchFolder at the top level, which calls itself for subfolders and
 * appends under the record's lock; TransfereTrouves empties that list from the other side. The
 * visited set is used by the walk alone and needs no lock.
 */
#include "RechercheDossiers.h"

#include <sys/stat.h>

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace {
constexpr const char* kExtensionDossier = ".qzf";

// True the first time a folder is met, whatever the path that leads to it.
bool PremiereVisite(const std::string& folder, TRechercheDossiers& record) {
  struct stat etat {};
  if (::stat(folder.c_str(), &etat) != 0) return false;
  // stat follows symbolic links, so a link and its target give the same pair, and the second
  // insertion answers false.
  return record.visited.insert({static_cast<unsigned long long>(etat.st_dev), static_cast<unsigned long long>(etat.st_ino)})
      .second;
}
}  // namespace

bool SearchFolder(const std::string& folder, std::vector<std::string>& files, TRechercheDossiers& record,
                  bool topLevel) {
  bool found = false;
  boost::system::error_code error;
  // Cleared at the top level only: the recursive calls rely on what their callers have already
  // recorded.
  if (topLevel) record.visited.clear();
  if (fs::is_directory(folder, error) && !record.stop && PremiereVisite(folder, record)) {
    fs::directory_iterator entry(folder, error);
    const fs::directory_iterator end;
    while (!error && entry != end && !record.stop) {
      try {
        const fs::path path = entry->path();
        if (!fs::is_directory(path) || record.stop) {
          // The comparison is exact, case included: "a.qzf" is kept, "a.QZF" is not.
          if (path.extension().string() == kExtensionDossier) {
            const std::lock_guard<std::mutex> guard(record.lock);
            files.push_back(path.string());
            found = true;
          }
        } else if (SearchFolder(path.string(), files, record, false)) {
          found = true;
        }
      } catch (const std::exception&) {
        // An entry that cannot be read is skipped.
      }
      // Placed after the try block so that a skipped entry is also passed; a failure sets error
      // and ends this folder's loop instead of throwing.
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
  // SearchFolder sets done only when it returns normally; this covers a walk ended by an
  // exception.
  record->done = true;
  return 1;
}

void TRechercheDossiers::TransfereTrouves() {
  // Copying and clearing under one lock keeps the worker from adding a find in between, which
  // would be lost.
  const std::lock_guard<std::mutex> guard(lock);
  if (fileList != nullptr) fileList->insert(fileList->end(), found.begin(), found.end());
  found.clear();
}
