// What a file grants, read from the file itself: its owner and group, the
// permission bits of its owner, group and others, and the users and groups
// its ACL names. The group's bits and the named entries are those the ACL's
// mask leaves them, the ones the system goes by.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace dzip32 {

struct Grants {
  uid_t owner = 0;
  gid_t group = 0;
  unsigned ownerBits = 0;  // 4 read, 2 write, 1 execute or search
  unsigned groupBits = 0;
  unsigned otherBits = 0;
  std::vector<std::pair<uid_t, unsigned>> users;
  std::vector<std::pair<gid_t, unsigned>> groups;

  // The file at `path`, its links followed; the file open as `fd`. Throw
  // wyq::file::Error naming `path`.
  static Grants OfPath(const std::string& path);
  static Grants OfFile(int fd, const std::string& path);
  // What the default ACL of `folder` gives a file made there (its owner and
  // group left to the caller); false when the folder has none. Throws
  // wyq::file::Error.
  static bool OfDefaultAcl(const std::string& folder, Grants& grants);
};

}  // namespace dzip32
