/*
 * Lists who may read a file and checks whether another file lets them all do the same. The list is
 * built from a file's grants, or from what a new file in a folder would get; the check then tries
 * each reader against other grants and names the first one refused. A user is judged in the
 * system's own order. For groups and for others, whose members are not known, the answer is yes
 * only if it holds for whoever they may be.
 */
#include "readers.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "failure.h"

namespace dzip32 {
namespace {

// The groups of `user` in the group database (his own group with them);
// none when the database does not know him.
std::optional<std::vector<gid_t>> GroupsInDatabase(uid_t user) {
  std::vector<char> buffer(16384);
  passwd entry {};
  passwd* found = nullptr;
  int rc = 0;
  // The buffer doubles from 16 KiB up to 4 MiB while the entry does not fit. It must live until
  // the groups are fetched, since the entry's name points into it.
  while ((rc = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 22)) {
    buffer.resize(buffer.size() * 2);
  }
  if (rc != 0 || found == nullptr) return std::nullopt;
  std::vector<gid_t> groups(64);
  int count = static_cast<int>(groups.size());
  // A negative result means the array was too small, and the count then tells the size needed. The
  // count is set anew before each try because the call overwrites it.
  while (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
    if (groups.size() >= (1u << 16)) return std::nullopt;
    groups.resize(std::max(groups.size() * 2, static_cast<size_t>(count)));
    count = static_cast<int>(groups.size());
  }
  groups.resize(static_cast<size_t>(count));
  return groups;
}

// Whether every group entry of the file lets its members use it for `bit`.
bool EveryGroupLets(const Grants& grants, unsigned bit) {
  return (grants.groupBits & bit) != 0 &&
         std::all_of(grants.groups.begin(), grants.groups.end(), [&](const auto& g) { return (g.second & bit) != 0; });
}

// Whether the file's owner and the users it names may all use it for `bit`.
bool OwnerAndNamedUsersMay(const Grants& grants, unsigned bit) {
  // User 0 is passed over here and below: root reads and searches whatever these bits say.
  if (grants.owner != 0 && (grants.ownerBits & bit) == 0) return false;
  return std::all_of(grants.users.begin(), grants.users.end(),
                     [&](const auto& u) { return u.first == 0 || (u.second & bit) != 0; });
}

// Whether any member of `group` may use the file for `bit`: he may own it,
// be named by it, or belong to other groups besides.
bool MembersMay(const Grants& grants, gid_t group, unsigned bit) {
  // The system looks at the owner and the named users before any group, so a member who is one of
  // them could be refused despite his group's grant.
  if (!OwnerAndNamedUsersMay(grants, bit)) return false;
  if (grants.group == group && (grants.groupBits & bit) != 0) return true;
  for (const auto& [named, bits] : grants.groups) {
    if (named == group && (bits & bit) != 0) return true;
  }
  // Without a grant of its own, the group's members fall under others, unless another group entry
  // matches them first; so all of these must let them.
  return EveryGroupLets(grants, bit) && (grants.otherBits & bit) != 0;
}

bool AnyoneMay(const Grants& grants, unsigned bit) {
  return OwnerAndNamedUsersMay(grants, bit) && EveryGroupLets(grants, bit) && (grants.otherBits & bit) != 0;
}

}  // namespace

Readers Readers::Of(const Grants& grants) {
  Readers readers;
  if ((grants.ownerBits & 4) != 0) readers.add(Entry::kOwner, grants.owner);
  for (const auto& [user, bits] : grants.users) {
    if ((bits & 4) != 0) readers.add(Entry::kNamedUser, user);
  }
  if ((grants.groupBits & 4) != 0) readers.add(Entry::kGroup, grants.group);
  for (const auto& [group, bits] : grants.groups) {
    if ((bits & 4) != 0) readers.add(Entry::kNamedGroup, group);
  }
  if ((grants.otherBits & 4) != 0) readers.add(Entry::kOthers, 0);
  return readers;
}

Readers Readers::OfNewFile(const std::string& folder, unsigned atMost) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) Fail("cannot examine", folder, errno);
  // In a set-group-ID folder a new file takes the folder's group, elsewhere the group of the
  // process.
  const gid_t group = (info.st_mode & S_ISGID) != 0 ? info.st_gid : ::getegid();
  Grants made;
  if (!Grants::OfDefaultAcl(folder, made)) {
    // Without a default ACL only the creation mode limits the file: 0640 leaves the group 4 and
    // others 0. The umask is not consulted, so the list may hold more readers than the file will
    // have.
    made.groupBits = 7;
    made.otherBits = 7;
  }
  made.owner = ::geteuid();
  made.group = group;
  const unsigned groupAtMost = (atMost >> 3) & 7, otherAtMost = atMost & 7;
  made.groupBits &= groupAtMost;
  for (auto& user : made.users) user.second &= groupAtMost;
  for (auto& named : made.groups) named.second &= groupAtMost;
  made.otherBits &= otherAtMost;
  return Of(made);
}

void Readers::add(Entry entry, unsigned id) {
  const bool user = entry == Entry::kOwner || entry == Entry::kNamedUser;
  // Root and the user running this process are left out, so they are never checked. A group
  // numbered 0 is kept.
  if (user && (id == 0 || id == ::geteuid())) return;
  readers_.push_back({entry, id});
}

bool Readers::userMay(const Grants& grants, uid_t user, unsigned bit) const {
  // The first class that matches decides, even when it refuses: an owner with bits 0 may not read
  // a file that others may.
  if (user == grants.owner) return (grants.ownerBits & bit) != 0;
  for (const auto& [named, bits] : grants.users) {
    if (named == user) return (bits & bit) != 0;
  }
  auto known = groupsOf_.find(user);
  // The groups are looked up once for each user and kept, an unknown user's missing answer
  // included.
  if (known == groupsOf_.end()) known = groupsOf_.emplace(user, GroupsInDatabase(user)).first;
  // With his groups unknown he might match any group entry or none, so all of them and others must
  // allow it.
  if (!known->second) return EveryGroupLets(grants, bit) && (grants.otherBits & bit) != 0;
  const std::vector<gid_t>& groups = *known->second;
  const auto in = [&](gid_t group) { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
  bool matched = false, let = false;
  if (in(grants.group)) {
    matched = true;
    let = (grants.groupBits & bit) != 0;
  }
  for (const auto& [named, bits] : grants.groups) {
    if (in(named)) {
      matched = true;
      let = let || (bits & bit) != 0;
    }
  }
  // One matching group that lets him is enough. If groups match but none lets him, the bits of
  // others do not help: a member of a group with 0 is refused even where others have 4.
  return matched ? let : (grants.otherBits & bit) != 0;
}

bool Readers::May(const Reader& reader, const Grants& grants, unsigned bit) const {
  switch (reader.entry) {
    case Entry::kOwner:
    case Entry::kNamedUser: return userMay(grants, reader.id, bit);
    case Entry::kGroup:
    case Entry::kNamedGroup: return MembersMay(grants, reader.id, bit);
    case Entry::kOthers: return AnyoneMay(grants, bit);
  }
  return false;
}

std::string Readers::Name(const Reader& reader) {
  switch (reader.entry) {
    case Entry::kOwner:
    case Entry::kNamedUser: return "user " + std::to_string(reader.id);
    case Entry::kGroup:
    case Entry::kNamedGroup: return "the members of group " + std::to_string(reader.id);
    case Entry::kOthers: return "anyone";
  }
  return {};
}

// Stops at the first reader refused and writes his name only then; an empty list passes.
bool Readers::MayAll(const Grants& grants, unsigned bit, std::string* who) const {
  for (const Reader& reader : readers_) {
    if (May(reader, grants, bit)) continue;
    if (who != nullptr) *who = Name(reader);
    return false;
  }
  return true;
}

}  // namespace dzip32
