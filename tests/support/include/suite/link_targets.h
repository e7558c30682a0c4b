// The kinds of target a writer meets at the end of a path, made in a fresh
// folder: a file named through a relative symbolic link, a dangling link, a
// FIFO, a folder, files the user may not write (read-only, 0444, and
// readable by its owner alone, 0400) and files the user protected (private,
// 0600, and shared with its group only, 0640). A writer must write the file
// a link names (keeping the link), replace the protected files keeping their
// permissions, and refuse the others, leaving them as they are.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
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
    readOnly = Name("readonly" + extension);
    ownerOnly = Name("owneronly" + extension);
    privateFile = Name("private" + extension);
    groupFile = Name("group" + extension);
    WriteWholeFile(real, "old");
    if (chmod(real.c_str(), 0644) != 0) std::abort();
    if (symlink(("real" + extension).c_str(), link.c_str()) != 0 ||
        symlink(("made" + extension).c_str(), dangling.c_str()) != 0 || mkfifo(fifo.c_str(), 0600) != 0 ||
        mkdir(folder.c_str(), 0700) != 0) {
      std::abort();
    }
    for (const auto& [file, mode] : Protected()) {
      WriteWholeFile(file, "old");
      if (chmod(file.c_str(), mode) != 0) std::abort();
    }
  }
  ~LinkTargets() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LinkTargets(const LinkTargets&) = delete;
  LinkTargets& operator=(const LinkTargets&) = delete;

  // The link to the existing file, the dangling link, then the protected files.
  std::vector<Written> Writable() const {
    return {{link, real}, {dangling, made}, {privateFile, privateFile}, {groupFile, groupFile}};
  }
  // The targets a writer must refuse.
  std::vector<std::string> Refused() const { return {fifo, folder, readOnly, ownerOnly}; }

  // What the folder holds, one line per name with its kind: "x -> y" for a
  // link, "x fifo", "x/ n" for a folder of n names, "x" for a file, and for
  // the files that were there its permission bits ("x 0600"), and " old"
  // while it holds what it held. Hidden names (a writer's temporary file)
  // are listed as well.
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
      } else if (path == made) {
        kinds.push_back(name);
      } else {
        char mode[8];
        std::snprintf(mode, sizeof mode, " %04o", static_cast<unsigned>(info.st_mode & 07777));
        // Readable again for the test, whoever runs it.
        chmod(path.c_str(), 0600);
        const bool old = ReadWholeFile(path) == "old";
        chmod(path.c_str(), info.st_mode & 07777);
        kinds.push_back(name + mode + (old ? " old" : ""));
      }
    }
    return kinds;
  }

  // Kinds() once the writable targets were written and the others refused:
  // the links still links, the files written with the permissions they had,
  // the files refused as they were, nothing else.
  std::vector<std::string> KindsAfterWrites() const {
    const auto base = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    std::vector<std::string> kinds = {base(dangling) + " -> " + base(made), base(fifo) + " fifo",
                                      base(folder) + "/ 0", base(link) + " -> " + base(real), base(made),
                                      base(real) + " 0644"};
    for (const auto& [file, mode] : Protected()) {
      char bits[8];
      std::snprintf(bits, sizeof bits, " %04o", static_cast<unsigned>(mode));
      kinds.push_back(base(file) + bits + ((mode & 0222) == 0 ? " old" : ""));
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
  }

  std::string real, link, dangling, made, fifo, folder, readOnly, ownerOnly, privateFile, groupFile;

 private:
  // The files made with permissions of their own, and those permissions.
  std::vector<std::pair<std::string, mode_t>> Protected() const {
    return {{readOnly, 0444}, {ownerOnly, 0400}, {privateFile, 0600}, {groupFile, 0640}};
  }

  std::string Name(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

}  // namespace suite::test
