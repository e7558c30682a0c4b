/*
 * Builds a tree of folders owned by user A or root, each with a file of A's, then has a writer run
 * as user B over each file and compares its state before and after. The constructor, which needs
 * root, makes one folder per case and records in targets_ whether B's write must succeed; Faults
 * goes through that list and turns each departure into a line of text. The destructor removes the
 * tree.
 */
#include "suite/shared_targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "suite/files.h"
#include "suite/other_users.h"

namespace suite::test {
namespace {

// Shares no group with A or B and has no ACL entry, so shows what a file grants to others.
const TestUser kUserC{61003, 61003, {}};

// A folder as the targets need it.
void MakeFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
  if (::mkdir(path.c_str(), 0700) != 0 || ::chown(path.c_str(), owner, group) != 0 ||
      ::chmod(path.c_str(), mode) != 0) {
    std::abort();
  }
}

// A's file as a plain program run by A makes it there ("old"), then given
// `group` and, unless it keeps what the folder gave it, `mode`.
void MakeFile(const std::string& path, gid_t group, mode_t mode, bool asTheFolderGives) {
  const int made = RunAs(kUserA, [&] {
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    return fd >= 0 && ::write(fd, "old", 3) == 3 && ::close(fd) == 0 ? 0 : 1;
  });
  if (made != 0 || ::chown(path.c_str(), kUserA.uid, group) != 0) std::abort();
  // On a file with an ACL the group bits are the mask, so a chmod would change what the inherited
  // entries grant.
  if (!asTheFolderGives && ::chmod(path.c_str(), mode) != 0) std::abort();
}

// Who may open the file, for reading and for writing: A, B, someone else.
std::string WhoMayOpen(const std::string& path) {
  std::string who;
  // Two letters for each user: a 0664 file of the group that A and B share gives "rwrwr-".
  for (const TestUser& user : {kUserA, kUserB, kUserC}) {
    who += MayOpen(user, path, O_RDONLY) ? "r" : "-";
    who += MayOpen(user, path, O_WRONLY) ? "w" : "-";
  }
  return who;
}

}  // namespace

SharedTargets::SharedTargets(const std::string& extension) : extension_(extension) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/shared_targets.XXXXXX";
  // mkdtemp makes the folder 0700, which would keep A, B and C from everything below it.
  if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), 0755) != 0) std::abort();
  base_ = pattern;
  const auto add = [&](const std::string& name, bool writable) {
    targets_.push_back({name, base_ + "/" + name, base_ + "/" + name + "/report" + extension, writable});
    // Answers a copy, since a later push_back may move the elements of targets_.
    return targets_.back();
  };
  const char* shared = "u::rwx,u:61001:rwx,u:61002:rwx,g::---,m::rwx,o::---";
  const Target acl = add("ACL-shared folder", true);
  MakeFolder(acl.folder, kUserA.uid, kNobodysGroup, 0770);
  if (SetAcl(acl.folder, shared) && SetAcl(acl.folder, shared, true)) {
    MakeFile(acl.file, kUserA.gid, 0, true);
    const Target named = add("ACL entry on the file", true);
    MakeFolder(named.folder, kUserA.uid, kUserA.gid, 0755);
    MakeFile(named.file, kUserA.gid, 0640, false);
    // The mask now shows as the group bits, so the mode reads 0660 rather than 0640, though the
    // owning group still may only read.
    SetAcl(named.file, "u::rw-,u:61002:rw-,g::r--,m::rw-,o::---");
  } else {
    targets_.pop_back();  // the file system takes no ACL
  }
  const Target group = add("group file in A's folder", true);
  MakeFolder(group.folder, kUserA.uid, kUserA.gid, 0755);
  MakeFile(group.file, kSharedGroup, 0664, false);
  // In a sticky folder B may not remove A's file or rename another over it, but the 0666 bits let
  // B write into it in place.
  const Target sticky = add("0666 file in its owner's sticky folder", true);
  MakeFolder(sticky.folder, kUserA.uid, kUserA.gid, 01777);
  MakeFile(sticky.file, kUserA.gid, 0666, false);
  const Target locked = add("0644 file in a sticky folder", false);
  MakeFolder(locked.folder, 0, 0, 01777);
  MakeFile(locked.file, kUserA.gid, 0644, false);
  // Differs from the 0666 case above only in the folder's owner, root instead of A.
  const Target planted = add("0666 file in another's sticky folder", false);
  MakeFolder(planted.folder, 0, 0, 01777);
  MakeFile(planted.file, kUserA.gid, 0666, false);
}

SharedTargets::~SharedTargets() {
  std::error_code ignored;
  std::filesystem::remove_all(base_, ignored);
}

std::vector<std::string> SharedTargets::Faults(const std::function<bool(const std::string& path)>& write,
                                               const std::function<bool(const std::string& content)>& written) const {
  std::vector<std::string> faults;
  const auto fault = [&](const Target& target, const std::string& what) {
    faults.push_back(target.name + ": " + what);
  };
  for (const Target& target : targets_) {
    const Grants before = GrantsOf(target.file);
    const std::string mayOpen = WhoMayOpen(target.file);
    // Made anew for each target, so a file left in it is reported against the right one.
    const std::string root = PrivateFolderOf(kUserB, "shared_targets_root");
    const int answer = RunAs(
        kUserB, [&] { return write(target.file) ? 0 : 1; }, root);
    // 0 and 1 are the writer's own answers; above them come 125 when it threw, and 126 or 127 from
    // RunAs.
    if (answer > 1) fault(target, "the writer did not end (" + std::to_string(answer) + ")");
    if (answer == 0 && !target.writable) fault(target, "reported as written");
    if (answer == 1 && target.writable) fault(target, "refused");
    const std::string content = ReadWholeFile(target.file);
    if (target.writable && !written(content)) fault(target, "not written: \"" + content.substr(0, 40) + "\"");
    if (!target.writable && content != "old") fault(target, "changed");
    const Grants after = GrantsOf(target.file);
    if (!(after == before)) {
      std::ostringstream text;
      text << "grants " << after << " instead of " << before;
      fault(target, text.str());
    }
    const std::string mayOpenAfter = WhoMayOpen(target.file);
    if (mayOpenAfter != mayOpen) fault(target, "A, B and C may open it " + mayOpenAfter + ", not " + mayOpen);
    const std::vector<std::string> names = {"report" + extension_};
    if (AllFolderEntries(target.folder) != names) fault(target, "other files left in its folder");
    if (!AllFolderEntries(root).empty()) fault(target, "files left in B's temporary folder");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  return faults;
}

}  // namespace suite::test
