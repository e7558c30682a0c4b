/*
 * Splits paths at their last slash as plain text, and asks the system only for the working folder
 * and a file's identity.
 */
#include "paths.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "failure.h"

namespace wyq::file {

std::string FolderOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  // For "/a" the cut is 0, and a plain substr would give an empty name instead of the root.
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

std::string BaseOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::vector<char> folder(PATH_MAX);
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) Fail("cannot tell the working folder of", path, errno);
    folder.resize(folder.size() * 2);
  }
  const std::string from = folder.data();
  // At the root the prefix is dropped, so "a" becomes "/a", not "//a".
  return (from == "/" ? std::string() : from) + "/" + path;
}

bool StillNamed(const std::string& path, const struct stat& opened) {
  struct stat named {};
  // Inode numbers repeat across devices, so both must match.
  return ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace wyq::file
