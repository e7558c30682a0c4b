// Files that several users share, for the tests that run as root: work done
// in a child process that became another user, and what a file grants
// (owner, group, permission bits, access ACL), recorded before a write to be
// compared with what it grants afterwards. The users and groups are numeric
// ids that need no entry in the password file.
#pragma once

#include <sys/types.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace suite::test {

struct TestUser {
  uid_t uid;
  gid_t gid;                  // the user's own group
  std::vector<gid_t> groups;  // the groups the user is a member of besides
};

// Two users, a group that both are members of, and a group neither is.
inline constexpr gid_t kSharedGroup = 61010;
inline constexpr gid_t kNobodysGroup = 61020;
inline const TestUser kUserA{61001, 61001, {kSharedGroup}};
inline const TestUser kUserB{61002, 61002, {kSharedGroup}};

// True when the tests may become other users (they run as root).
bool MayBecomeOtherUsers();

// Runs `work` in a child process that became `user` (its groups, then its
// group and its id) with umask 022, and answers what `work` returned (0 to
// 125), or 126 when the child could not become the user, 127 when it did not
// end by itself. The child's temporary files go to `temporaryRoot` ($TMPDIR,
// $XDG_RUNTIME_DIR unset) when it is given. The child ends with _exit: no
// destructor of the parent's objects runs in it.
int RunAs(const TestUser& user, const std::function<int()>& work, const std::string& temporaryRoot = "");

// The same, without waiting: answers the child's pid (-1 when it could not
// be made), for EndOf.
pid_t StartAs(const TestUser& user, const std::function<int()>& work, const std::string& temporaryRoot = "");

// Waits for a child StartAs made: what `work` returned, 126 when it could
// not become the user, or 128 plus the number of the signal that ended it.
int EndOf(pid_t child);

// A folder that belongs to `user` (mode 0700), for RunAs's `temporaryRoot`.
std::string PrivateFolderOf(const TestUser& user, const std::string& name);

// Whether `user` may open `path` with `flags` (O_RDONLY, O_WRONLY).
bool MayOpen(const TestUser& user, const std::string& path, int flags);

// What a file grants: owner, group, permission bits (the 07777 bits) and
// its access ACL in long text form ("user::rw-\nuser:61002:rw-\n..."; the
// three entries its bits give when it has no ACL of its own).
struct Grants {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  std::string acl;
  bool operator==(const Grants& other) const {
    return owner == other.owner && group == other.group && mode == other.mode && acl == other.acl;
  }
};
std::ostream& operator<<(std::ostream& out, const Grants& grants);
Grants GrantsOf(const std::string& path);

// Sets the access ACL of `path`, or its default ACL (a folder), from long or
// short text ("u::rwx,u:61001:rwx,g::---,m::rwx,o::---"). False when the
// file system takes no ACL; any other failure stops the program.
bool SetAcl(const std::string& path, const std::string& text, bool folderDefault = false);

}  // namespace suite::test
