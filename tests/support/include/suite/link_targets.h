// The kinds of target a writer meets at the end of a path, made in a fresh
// folder: a file named through a relative symbolic link, a dangling link, a
// FIFO and a folder. A writer must write the file a link names (keeping the
// link) and refuse the FIFO and the folder, leaving them as they are.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/files.h"

namespace suite::test {

class LinkTargets {
 public:
  // A path written through and the file it names.
  struct Written {
    std::string path;
    std::string named;
  };

  // Every name ends with `extension` (".pdf"), for writers that mind it.
  explicit LinkTargets(const std::string& extension) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/link_targets.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    real = Name("real" + extension);
    link = Name("link" + extension);
    dangling = Name("dangling" + extension);
    made = Name("made" + extension);
    fifo = Name("fifo" + extension);
    folder = Name("folder" + extension);
    WriteWholeFile(real, "old");
    if (symlink(("real" + extension).c_str(), link.c_str()) != 0 ||
        symlink(("made" + extension).c_str(), dangling.c_str()) != 0 || mkfifo(fifo.c_str(), 0600) != 0 ||
        mkdir(folder.c_str(), 0700) != 0) {
      std::abort();
    }
  }
  ~LinkTargets() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LinkTargets(const LinkTargets&) = delete;
  LinkTargets& operator=(const LinkTargets&) = delete;

  // The link to the existing file, then the dangling link.
  std::vector<Written> Writable() const { return {{link, real}, {dangling, made}}; }
  // The targets a writer must refuse.
  std::vector<std::string> Refused() const { return {fifo, folder}; }

  // What the folder holds, one line per name with its kind: "x -> y" for a
  // link, "x fifo", "x/ n" for a folder of n names, "x" for a file. Hidden
  // names (a writer's temporary file) are listed as well.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const std::string& name : AllFolderEntries(folder_)) {
      const std::string path = Name(name);
      struct stat info {};
      if (lstat(path.c_str(), &info) != 0) {
        kinds.push_back(name + " ?");
      } else if (S_ISLNK(info.st_mode)) {
        std::string to(4096, '\0');
        const ssize_t n = readlink(path.c_str(), to.data(), to.size());
        kinds.push_back(name + " -> " + to.substr(0, n < 0 ? 0 : static_cast<size_t>(n)));
      } else if (S_ISFIFO(info.st_mode)) {
        kinds.push_back(name + " fifo");
      } else if (S_ISDIR(info.st_mode)) {
        kinds.push_back(name + "/ " + std::to_string(AllFolderEntries(path).size()));
      } else {
        kinds.push_back(name);
      }
    }
    return kinds;
  }

  // Kinds() once both links were written through and the others refused:
  // the links still links, the file they name regular, nothing else.
  std::vector<std::string> KindsAfterWrites() const {
    const auto base = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    return {base(dangling) + " -> " + base(made), base(fifo) + " fifo", base(folder) + "/ 0",
            base(link) + " -> " + base(real), base(made), base(real)};
  }

  std::string real, link, dangling, made, fifo, folder;

 private:
  std::string Name(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

}  // namespace suite::test
