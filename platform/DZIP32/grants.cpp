/*
 * Reads who may use a file from its status and its POSIX ACL. The public functions fetch both by
 * path or by descriptor, or only the default ACL of a folder, and hand them to one reader, which
 * starts from the mode bits and lets the ACL's entries replace them. Where the file system keeps
 * no ACL, the mode bits alone count; other failures are thrown.
 */
#include "grants.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <type_traits>

#include "failure.h"

namespace dzip32 {
namespace {

struct AclFree {
  void operator()(void* held) const { ::acl_free(held); }
};
using HeldAcl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

unsigned BitsOf(acl_entry_t entry) {
  acl_permset_t set = nullptr;
  if (::acl_get_permset(entry, &set) != 0) return 0;
  return (::acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
         (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
}

// A file system that keeps no ACL: the permission bits say it all.
bool NoAcls(int code) { return code == ENOTSUP || code == ENOSYS; }

Grants Read(const struct stat& info, acl_t acl) {
  Grants grants;
  grants.owner = info.st_uid;
  grants.group = info.st_gid;
  grants.ownerBits = (info.st_mode >> 6) & 7;
  grants.groupBits = (info.st_mode >> 3) & 7;
  grants.otherBits = info.st_mode & 7;
  if (acl == nullptr) return grants;
  // The mask may come after the entries it limits, so it is applied only once the loop is over. 7
  // takes nothing away, for an ACL without a mask entry. A group entry of 5 under a mask of 4 ends
  // as 4; the bits of the owner and of others are not masked.
  unsigned mask = 7;
  acl_entry_t entry = nullptr;
  for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (::acl_get_tag_type(entry, &tag) != 0) continue;
    const unsigned bits = BitsOf(entry);
    if (tag == ACL_USER_OBJ) grants.ownerBits = bits;
    // With a mask in the ACL, the mode's group bits show that mask, so the group's own entry must
    // replace them.
    if (tag == ACL_GROUP_OBJ) grants.groupBits = bits;
    if (tag == ACL_OTHER) grants.otherBits = bits;
    if (tag == ACL_MASK) mask = bits;
    if (tag == ACL_USER || tag == ACL_GROUP) {
      const std::unique_ptr<void, AclFree> id(::acl_get_qualifier(entry));
      if (id == nullptr) continue;
      if (tag == ACL_USER) grants.users.emplace_back(*static_cast<const uid_t*>(id.get()), bits);
      if (tag == ACL_GROUP) grants.groups.emplace_back(*static_cast<const gid_t*>(id.get()), bits);
    }
  }
  grants.groupBits &= mask;
  for (auto& user : grants.users) user.second &= mask;
  for (auto& group : grants.groups) group.second &= mask;
  return grants;
}

}  // namespace

Grants Grants::OfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Fail("cannot examine", path, errno);
  const HeldAcl acl(::acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
  if (acl == nullptr && !NoAcls(errno)) Fail("cannot read the ACL of", path, errno);
  return Read(info, acl.get());
}

Grants Grants::OfFile(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail("cannot examine", path, errno);
  const HeldAcl acl(::acl_get_fd(fd));
  if (acl == nullptr && !NoAcls(errno)) Fail("cannot read the ACL of", path, errno);
  return Read(info, acl.get());
}

bool Grants::OfDefaultAcl(const std::string& folder, Grants& grants) {
  const HeldAcl acl(::acl_get_file(folder.c_str(), ACL_TYPE_DEFAULT));
  if (acl == nullptr && !NoAcls(errno)) Fail("cannot read the default ACL of", folder, errno);
  // For a folder without a default ACL, libacl gives an ACL of no entries rather than null.
  if (acl == nullptr || ::acl_entries(acl.get()) <= 0) return false;
  const struct stat none {};
  grants = Read(none, acl.get());
  return true;
}

}  // namespace dzip32
