/*
 * Lists the files of one folder that a pattern selects. The item pattern is first split into
 * folder and name pattern; then each directory entry must match, be a regular file, differ from
 * the archive and not be a writer's left-over. The names are sorted, so their order does not
 * depend on the directory's.
 */
#include "matched_files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace dzip32 {
namespace {

bool Matches(const std::string& pattern, const std::string& name) {
  // To fnmatch, "*.*" needs a dot and would miss "README".
  return pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Device and inode are compared, so another spelling or a link is recognised too. An archive that
// does not exist yet equals no file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

ItemSpec SplitItemSpec(const std::string& spec) {
  const auto cut = spec.find_last_of("/\\");
  if (cut == std::string::npos) return {".", spec};
  return {cut == 0 ? std::string("/") : spec.substr(0, cut), spec.substr(cut + 1)};
}

bool KeptBesideAFile(const std::string& folder, const std::string& name, unsigned mode) {
  if (name.size() < 2 || name[0] != '.') return false;
  const std::string kept = ".wyqfile-kept";
  if (name.size() > kept.size() + 1 && EndsWith(name, kept)) return true;
  // ".<name>.XXXXXX", the letters and digits mkstemp gives.
  constexpr size_t kRandom = 6;
  if (name.size() < kRandom + 3 || name[name.size() - kRandom - 1] != '.') return false;
  if (!std::all_of(name.end() - kRandom, name.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
    return false;
  // 0600 as mkstemp makes it; or given the access of the file it is written
  // for, there beside it, just before its rename (a write killed there).
  if ((mode & 077) == 0) return true;
  struct stat written {};
  // For ".report.txt.a1B2c3", 18 characters, this takes 10 from position 1: "report.txt". If no
  // such name is there, the file is an ordinary one and gets packed.
  return lstat((folder + "/" + name.substr(1, name.size() - kRandom - 2)).c_str(), &written) == 0;
}

bool MatchedFiles(const ItemSpec& spec, const std::string& archive, std::vector<std::string>& names) {
  struct Close {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, Close> dir(opendir(spec.folder.c_str()));
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !Matches(spec.pattern, name)) continue;
    const std::string path = spec.folder + "/" + name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || SameFile(path, archive)) continue;
    if (KeptBesideAFile(spec.folder, name, st.st_mode & 07777)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace dzip32
