#include "file_access.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "failure.h"

namespace wyq::file {
namespace {

std::shared_ptr<void> Held(acl_t acl) {
  return std::shared_ptr<void>(acl, [](void* held) { ::acl_free(held); });
}

// The process umask, read without changing it where the kernel tells it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The rwx bits of an ACL entry.
mode_t BitsOf(acl_entry_t entry) {
  acl_permset_t set = nullptr;
  if (::acl_get_permset(entry, &set) != 0) return 0;
  return (::acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0) |
         (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0);
}

// Keeps of an ACL entry's bits only those in `allowed`; answers what is left.
mode_t Limit(acl_entry_t entry, mode_t allowed) {
  acl_permset_t set = nullptr;
  if (::acl_get_permset(entry, &set) != 0) return 0;
  if ((allowed & 4) == 0) ::acl_delete_perm(set, ACL_READ);
  if ((allowed & 2) == 0) ::acl_delete_perm(set, ACL_WRITE);
  if ((allowed & 1) == 0) ::acl_delete_perm(set, ACL_EXECUTE);
  ::acl_set_permset(entry, set);
  return BitsOf(entry);
}

template <typename Visit>
void EachEntry(acl_t acl, Visit visit) {
  acl_entry_t entry = nullptr;
  for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (::acl_get_tag_type(entry, &tag) == 0) visit(tag, entry);
  }
}

bool Unsupported(int code) { return code == ENOTSUP || code == ENOSYS; }

// The extended attribute that holds a file's access ACL; the system keeps it
// only for entries beyond the permission bits.
constexpr const char* kAccessAcl = "system.posix_acl_access";

}  // namespace

FileAccess FileAccess::Of(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) Fail("cannot examine", path, errno);
  if (!S_ISREG(info.st_mode)) Fail("is not a regular file:", path, EINVAL);
  FileAccess access;
  access.keepsOwner_ = true;
  access.owner_ = info.st_uid;
  access.group_ = info.st_gid;
  access.mode_ = info.st_mode & 0777;
  if (::lgetxattr(path.c_str(), kAccessAcl, nullptr, 0) < 0) {
    if (errno != ENODATA && !Unsupported(errno)) Fail("cannot read the ACL of", path, errno);
    return access;
  }
  acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) Fail("cannot read the ACL of", path, errno);
  // Entries beyond the permission bits (named users and groups, a mask).
  if (::acl_equiv_mode(acl, nullptr) == 1) {
    access.entries_ = Held(acl);
  } else {
    ::acl_free(acl);
  }
  return access;
}

FileAccess FileAccess::ForNewFile(const std::string& folder, mode_t creation) {
  FileAccess access;
  acl_t acl = ::acl_get_file(folder.c_str(), ACL_TYPE_DEFAULT);
  if (acl == nullptr || ::acl_entries(acl) <= 0) {
    if (acl != nullptr) ::acl_free(acl);
    access.mode_ = creation & ~CurrentUmask() & 0777;
    return access;
  }
  // As the system makes a file there: the owner's entry limited to the
  // owner's bits asked for, the mask (the group's entry when there is no
  // mask) to the group's, the others' entry to the others'.
  bool masked = false;
  EachEntry(acl, [&](acl_tag_t tag, acl_entry_t) { masked = masked || tag == ACL_MASK; });
  mode_t mode = 0;
  EachEntry(acl, [&](acl_tag_t tag, acl_entry_t entry) {
    if (tag == ACL_USER_OBJ) mode |= Limit(entry, (creation >> 6) & 7) << 6;
    if (tag == (masked ? ACL_MASK : ACL_GROUP_OBJ)) mode |= Limit(entry, (creation >> 3) & 7) << 3;
    if (tag == ACL_OTHER) mode |= Limit(entry, creation & 7);
  });
  access.mode_ = mode;
  if (::acl_equiv_mode(acl, nullptr) == 1) {
    access.entries_ = Held(acl);
  } else {
    ::acl_free(acl);
  }
  return access;
}

FileAccess FileAccess::OwnerOnly(mode_t ownerBits) {
  FileAccess access;
  access.mode_ = ownerBits & 0700;
  return access;
}

FileAccess FileAccess::Private() const {
  FileAccess access = *this;
  access.mode_ &= 0700;
  access.entries_.reset();
  return access;
}

bool FileAccess::GrantsOthers() const { return entries_ != nullptr || (mode_ & 077) != 0; }

FileAccess::Given FileAccess::GiveTo(int fd, const std::string& name) const {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail("cannot examine", name, errno);
  if (keepsOwner_ && (info.st_uid != owner_ || info.st_gid != group_)) {
    if (::fchown(fd, owner_, group_) != 0) {
      if (errno == EPERM) return Given::kNotAllowed;
      Fail("cannot give the owner and group of", name, errno);
    }
  }
  // Refused by the file system (a file of this process's own that it may
  // not change, a call the file system lacks), or a failure.
  const auto refused = [&](const char* doing) {
    if (errno == EPERM || Unsupported(errno)) return true;
    Fail(doing, name, errno);
  };
  if (entries_ != nullptr) {
    if (::acl_set_fd(fd, static_cast<acl_t>(entries_.get())) != 0 && refused("cannot set the ACL of")) {
      return Given::kNotKept;
    }
  } else {
    // Bits the file has already are not asked again: a file system that
    // lacks the call (FUSE without chmod) keeps them.
    if ((info.st_mode & 07777) != mode_ && ::fchmod(fd, mode_) != 0 && refused("cannot set the permissions of")) {
      return Given::kNotKept;
    }
    // Entries the file took from its folder's default ACL go.
    if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && !Unsupported(errno)) {
      if (errno == EPERM) return Given::kNotKept;
      Fail("cannot remove the ACL of", name, errno);
    }
  }
  // The file grants exactly what was asked.
  if (::fstat(fd, &info) != 0) Fail("cannot examine", name, errno);
  if (keepsOwner_ && (info.st_uid != owner_ || info.st_gid != group_)) return Given::kNotAllowed;
  if ((info.st_mode & 0777) != mode_) return Given::kNotKept;
  if (entries_ == nullptr) return Given::kExactly;
  acl_t now = ::acl_get_fd(fd);
  const bool same = now != nullptr && ::acl_cmp(now, static_cast<acl_t>(entries_.get())) == 0;
  if (now != nullptr) ::acl_free(now);
  return same ? Given::kExactly : Given::kNotKept;
}

std::string FileAccess::Text() const {
  std::string text = std::to_string(keepsOwner_ ? 1 : 0) + " " + std::to_string(owner_) + " " +
                     std::to_string(group_) + " " + std::to_string(mode_) + "\n";
  if (entries_ == nullptr) return text;
  char* entries = ::acl_to_any_text(static_cast<acl_t>(entries_.get()), nullptr, ',', TEXT_NUMERIC_IDS);
  if (entries == nullptr) Fail("cannot write down an ACL", "", errno);
  text += entries;
  ::acl_free(entries);
  return text;
}

bool FileAccess::Parse(const std::string& text, FileAccess& access) {
  const auto line = text.find('\n');
  if (line == std::string::npos) return false;
  // Four decimal numbers, one space apart.
  unsigned long numbers[4] = {};
  const char* at = text.c_str();
  for (unsigned long& number : numbers) {
    if (*at < '0' || *at > '9') return false;
    char* end = nullptr;
    errno = 0;
    number = std::strtoul(at, &end, 10);
    if (errno != 0) return false;
    at = end;
    if (*at != (&number == &numbers[3] ? '\n' : ' ')) return false;
    ++at;
  }
  if (numbers[0] > 1 || numbers[3] > 0777) return false;
  FileAccess read;
  read.keepsOwner_ = numbers[0] == 1;
  read.owner_ = static_cast<uid_t>(numbers[1]);
  read.group_ = static_cast<gid_t>(numbers[2]);
  read.mode_ = static_cast<mode_t>(numbers[3]);
  if (read.owner_ != numbers[1] || read.group_ != numbers[2]) return false;
  const std::string entries = text.substr(line + 1);
  if (!entries.empty()) {
    acl_t acl = ::acl_from_text(entries.c_str());
    if (acl == nullptr) return false;
    read.entries_ = Held(acl);
  }
  access = std::move(read);
  return true;
}

}  // namespace wyq::file
