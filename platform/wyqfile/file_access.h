// Who may read and write a file: its owner and group, its permission bits
// and its access ACL. Read from the file a write replaces, or worked out for
// a new file, then given to the file that takes its place.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "wyqfile/atomic_file.h"

namespace wyq::file {

class FileAccess {
 public:
  // What the regular file at `path` grants (its links are not followed).
  // Throws Error.
  static FileAccess Of(const std::string& path);

  // What a file made in `folder` by a creation asking for the bits
  // `creation` gets: the folder's default ACL, when it has one, limited to
  // those bits (the umask then plays no part, as for any program's new
  // file); else those bits less the umask. Owner and group are the maker's.
  static FileAccess ForNewFile(const std::string& folder, mode_t creation);

  // A file of its owner alone: the bits of the owner, no ACL entry.
  static FileAccess OwnerOnly(mode_t ownerBits);

  // The same for its owner, and nothing for anyone else.
  FileAccess Private() const;
  // The same less what `narrowing` takes away (see wyqfile/atomic_file.h).
  FileAccess Narrowed(const Narrowing& narrowing) const;
  // What a file that grants this keeps when a write with `options` replaces
  // it: its owner's part alone for a private write, else all of it less
  // what the narrowing takes away.
  FileAccess KeptBy(const Options& options) const;

  // Whether it lets the user `user` write the file, as the system decides
  // (owner, named user, the groups, others; the mask applied), the user's
  // groups being those `memberOf` tells.
  template <typename MemberOf>
  bool LetsWrite(uid_t user, MemberOf memberOf) const {
    return Grants(user, [&memberOf](gid_t group) { return memberOf(group); }, 2);
  }

  // Whether the two grant the same to the same owner and group.
  bool Same(const FileAccess& other) const;
  uid_t owner() const { return owner_; }
  mode_t mode() const { return mode_; }  // the 0777 bits

  enum class Given {
    kExactly,     // the file now grants exactly it
    kNotAllowed,  // this process may not give it: the file is to be another
                  // user's, or of a group the process is not a member of
    kNotKept,     // the file system keeps permission bits of its own: it
                  // refuses or ignores a change of them, takes no ACL
  };
  // Gives it to the file open as `fd` (any access mode), which this process
  // owns unless it may give files away. Throws Error (for `name`) on any
  // other failure.
  Given GiveTo(int fd, const std::string& name) const;

  // Gives the file open as `fd`, a copy of this file's content that this
  // process made, no more than this file grants: its maker (who may read
  // and write this file) reads and writes it; this file's owner, its group,
  // named users and groups, and others get on it what they have on this
  // file (the copy's group is this file's where the maker may give it; a
  // file system without ACL entries gives the owner and named ones what
  // the copy's group and others get, never more). False, the copy's access
  // as it was, where it would grant someone more (a file system that keeps
  // permission bits of its own). Throws Error (for `name`) on any other
  // failure.
  bool GiveAsCopyTo(int fd, const std::string& name) const;

  // A text that Parse reads back as the same (owner, group, bits, ACL
  // entries), for a record kept on disk. Throws Error.
  std::string Text() const;
  // Reads a Text back; false when it is not one.
  static bool Parse(const std::string& text, FileAccess& access);

 private:
  bool Grants(uid_t user, const std::function<bool(gid_t)>& memberOf, mode_t bits) const;

  bool keepsOwner_ = false;  // false for a new file: its maker's
  uid_t owner_ = 0;
  gid_t group_ = 0;
  mode_t mode_ = 0;                // the 0777 bits
  std::shared_ptr<void> entries_;  // an ACL beyond those bits (acl_t), or null
};

}  // namespace wyq::file
