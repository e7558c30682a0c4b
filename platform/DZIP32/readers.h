// Those who may read an archive: each of them must be let read every file
// the archive packs.
//
// A reader is a user, the members of a group, or anyone. Whether the system
// lets a reader use a file is worked out as the system decides it (the
// owner's entry for the owner, a named user's entry for him; for anyone
// else the group entries he matches, any of which may let him, or the
// others' entry when he matches none), and answered yes only when it lets
// him for sure. A user's groups come from the group database; a user it
// does not know may match any group entry, and a member of a group may also
// own the file, be named by it or belong to other groups: for them only
// entries that let every such case count. Root reads everything, and so
// does the user who makes the archive, who reads each file he packs.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "grants.h"

namespace dzip32 {

class Readers {
 public:
  // Those whom the file `grants` describes lets read it.
  static Readers Of(const Grants& grants);
  // Those whom a new file made in `folder` may let read it when it grants no
  // bit outside `atMost` (0666, 0660): those its default ACL names, where it
  // has one; else the members of the group the file gets (the folder's, when
  // it is set-group-ID) and anyone, as far as `atMost` lets them, whatever
  // the umask takes away. Throws wyq::file::Error.
  static Readers OfNewFile(const std::string& folder, unsigned atMost);

  // Whether every one of them may use the file `grants` describes for `bit`
  // (4 read, 1 search); when one may not, `who` names him.
  bool MayAll(const Grants& grants, unsigned bit, std::string* who = nullptr) const;

  // The entry of the file read from that lets a reader read it: a user (its
  // owner, or one its ACL names), the members of a group (its own group, or
  // one its ACL names), or anyone (its others' bits).
  enum class Entry { kOwner, kNamedUser, kGroup, kNamedGroup, kOthers };
  struct Reader {
    Entry entry;
    unsigned id;  // the user's or the group's
  };
  const std::vector<Reader>& all() const { return readers_; }
  // Whether `reader` may use the file `grants` describes for `bit`.
  bool May(const Reader& reader, const Grants& grants, unsigned bit) const;

 private:
  // Who `reader` is, as a text.
  static std::string Name(const Reader& reader);
  void add(Entry entry, unsigned id);
  bool userMay(const Grants& grants, uid_t user, unsigned bit) const;

  std::vector<Reader> readers_;
  // A user's groups, as the group database answered (none when it does not
  // know him), asked once.
  mutable std::map<uid_t, std::optional<std::vector<gid_t>>> groupsOf_;
};

}  // namespace dzip32
