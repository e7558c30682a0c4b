/*
 * Judges a file by its owner, its folder's owner and the folder's mode, and refuses regular files
 * that fail.
 */
#include "planted.h"

#include <unistd.h>

#include <cerrno>

#include "failure.h"
#include "paths.h"

namespace wyq::file {

bool Planted(const std::string& path, const struct stat& info) {
  // The user's own file passes before its folder is examined.
  if (info.st_uid == ::geteuid()) return false;
  const std::string folderName = FolderOf(path);
  struct stat folder {};
  if (::stat(folderName.c_str(), &folder) != 0) Fail("cannot examine the folder of", path, errno);
  const mode_t shared = S_ISVTX | S_IWOTH;
  // Both bits are needed: 01777 matches, 0777 and 01755 do not.
  return (folder.st_mode & shared) == shared && folder.st_uid != info.st_uid;
}

void RefusePlantedFile(const std::string& path, const struct stat& info) {
  if (S_ISREG(info.st_mode) && Planted(path, info)) {
    Fail("will not write another user's file in a folder anyone may write:", path, EACCES);
  }
}

}  // namespace wyq::file
