// Files of one user that a second user writes over, for a writer's tests run
// as root: user A's file in a folder the two share through ACL entries (its
// group granted nothing, a default ACL too), A's file of their common group
// in A's folder (which B may not write), A's 0666 file in her sticky folder,
// A's file with an ACL entry of its own for B; A's 0644 file in a sticky
// folder, which B may not write, and A's 0666 file in root's sticky folder
// anyone may write, which B must not write (as the system refuses to open
// another user's file there to create it). A writer run by B must replace
// the first four, after which the file has the same owner, group,
// permission bits and ACL entries and whoever could read or write it still
// can, and refuse the last two, leaving them as they were; nothing may be
// left beside the files or in B's temporary folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "suite/other_users.h"

namespace suite::test {

class SharedTargets {
 public:
  // Every name ends with `extension` (".pdf"), for writers that mind it.
  explicit SharedTargets(const std::string& extension);
  ~SharedTargets();
  SharedTargets(const SharedTargets&) = delete;
  SharedTargets& operator=(const SharedTargets&) = delete;

  // Runs `write` (the writer's public path over the file named, answering
  // whether the writer reported success) as user B over each file; answers
  // the faults found, one line each, none when all is as it should be.
  // `written` tells whether a file holds what the writer writes.
  std::vector<std::string> Faults(const std::function<bool(const std::string& path)>& write,
                                  const std::function<bool(const std::string& content)>& written) const;

 private:
  struct Target {
    std::string name;
    std::string folder;
    std::string file;
    bool writable;
  };
  std::string extension_;
  std::string base_;
  std::vector<Target> targets_;
};

}  // namespace suite::test
