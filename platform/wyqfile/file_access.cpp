#include "file_access.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "failure.h"

namespace wyq::file {
namespace {

std::shared_ptr<void> HeldAcl(acl_t acl) {
  return std::shared_ptr<void>(acl, [](void* held) { ::acl_free(held); });
}

// The process umask, read without changing it where the kernel tells it.
mode_t CurrentUmask() {
  // Read by a descriptor that a program another thread starts meanwhile
  // does not inherit.
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char text[4096];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    text[got > 0 ? got : 0] = '\0';
    if (const char* line = std::strstr(text, "\nUmask:")) return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8));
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
    access.entries_ = HeldAcl(acl);
  } else {
    ::acl_free(acl);
  }
  return access;
}

bool FileAccess::Grants(uid_t user, const std::function<bool(gid_t)>& memberOf, mode_t bits) const {
  if (user == owner_) return ((mode_ >> 6) & bits) == bits;
  // Without an ACL, the permission bits; with one, its entries, the mask
  // limiting all but the owner's and the others'.
  mode_t mask = 7;
  mode_t groupObj = (mode_ >> 3) & 7;
  bool named = false;
  mode_t namedBits = 0;
  bool inGroup = false;
  mode_t groupBits = 0;  // of the named groups the user is a member of
  if (entries_ != nullptr) {
    EachEntry(static_cast<acl_t>(entries_.get()), [&](acl_tag_t tag, acl_entry_t entry) {
      if (tag == ACL_MASK) mask = BitsOf(entry);
      if (tag == ACL_GROUP_OBJ) groupObj = BitsOf(entry);
      if (tag != ACL_USER && tag != ACL_GROUP) return;
      void* qualifier = ::acl_get_qualifier(entry);
      if (qualifier == nullptr) return;
      const bool isUser = tag == ACL_USER;
      const id_t id = isUser ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
      ::acl_free(qualifier);
      if (isUser && id == user) {
        named = true;
        namedBits = BitsOf(entry);
      } else if (!isUser && memberOf(static_cast<gid_t>(id))) {
        inGroup = true;
        groupBits |= BitsOf(entry);
      }
    });
  }
  if (named) return (namedBits & mask & bits) == bits;
  if (memberOf(group_)) {
    inGroup = true;
    groupBits |= groupObj;
  }
  return inGroup ? (groupBits & mask & bits) == bits : (mode_ & bits) == bits;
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
    access.entries_ = HeldAcl(acl);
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

FileAccess FileAccess::Narrowed(const Narrowing& narrowing) const {
  FileAccess access = *this;
  if (narrowing.empty()) return access;
  if (entries_ == nullptr) {
    if (narrowing.group) access.mode_ &= ~mode_t{070};
    if (narrowing.others) access.mode_ &= ~mode_t{07};
    return access;
  }
  // A copy of its own: this one's entries are left as they are.
  acl_t acl = ::acl_dup(static_cast<acl_t>(entries_.get()));
  if (acl == nullptr) throw std::bad_alloc();
  access.entries_ = HeldAcl(acl);
  const auto named = [](acl_entry_t entry, acl_tag_t tag, const Narrowing& taken) {
    void* qualifier = ::acl_get_qualifier(entry);
    if (qualifier == nullptr) return false;
    const bool found = tag == ACL_USER ? std::find(taken.users.begin(), taken.users.end(),
                                                   *static_cast<const uid_t*>(qualifier)) != taken.users.end()
                                       : std::find(taken.groups.begin(), taken.groups.end(),
                                                   *static_cast<const gid_t*>(qualifier)) != taken.groups.end();
    ::acl_free(qualifier);
    return found;
  };
  // The entries taken away grant nothing; the mask keeps only what the
  // entries it limits still have.
  mode_t limited = 0;
  acl_entry_t mask = nullptr;
  EachEntry(acl, [&](acl_tag_t tag, acl_entry_t entry) {
    const bool taken = (tag == ACL_OTHER && narrowing.others) || (tag == ACL_GROUP_OBJ && narrowing.group) ||
                       ((tag == ACL_USER || tag == ACL_GROUP) && named(entry, tag, narrowing));
    if (taken) Limit(entry, 0);
    if (tag == ACL_GROUP_OBJ || tag == ACL_USER || tag == ACL_GROUP) limited |= BitsOf(entry);
    if (tag == ACL_MASK) mask = entry;
  });
  if (mask != nullptr) Limit(mask, limited);
  // Its bits, as the system shows them with the entries.
  mode_t mode = 0;
  EachEntry(acl, [&](acl_tag_t tag, acl_entry_t entry) {
    if (tag == ACL_USER_OBJ) mode |= BitsOf(entry) << 6;
    if (tag == (mask != nullptr ? ACL_MASK : ACL_GROUP_OBJ)) mode |= BitsOf(entry) << 3;
    if (tag == ACL_OTHER) mode |= BitsOf(entry);
  });
  access.mode_ = mode;
  return access;
}

FileAccess FileAccess::KeptBy(const Options& options) const {
  return options.access == Access::Private ? Private() : Narrowed(options.narrowing);
}

bool FileAccess::Same(const FileAccess& other) const {
  if (keepsOwner_ != other.keepsOwner_ || owner_ != other.owner_ || group_ != other.group_ || mode_ != other.mode_ ||
      (entries_ == nullptr) != (other.entries_ == nullptr)) {
    return false;
  }
  return entries_ == nullptr ||
         ::acl_cmp(static_cast<acl_t>(entries_.get()), static_cast<acl_t>(other.entries_.get())) == 0;
}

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

bool FileAccess::GiveAsCopyTo(int fd, const std::string& name) const {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail("cannot examine", name, errno);
  // The file's group, which a member of it may give.
  if (info.st_gid != group_ && ::fchown(fd, static_cast<uid_t>(-1), group_) == 0 && ::fstat(fd, &info) != 0) {
    Fail("cannot examine", name, errno);
  }
  const bool itsGroup = info.st_gid == group_;
  // What each one has on the file, its mask applied; read and write at
  // most: the copy is never run.
  struct Named {
    acl_tag_t tag;
    id_t id;
    mode_t bits;
  };
  std::vector<Named> named;
  const mode_t ownerBits = (mode_ >> 6) & 6;
  const mode_t otherBits = mode_ & 6;
  mode_t groupBits = (mode_ >> 3) & 6;
  if (entries_ != nullptr) {
    mode_t mask = 7;
    EachEntry(static_cast<acl_t>(entries_.get()), [&](acl_tag_t tag, acl_entry_t entry) {
      if (tag == ACL_MASK) mask = BitsOf(entry);
      if (tag == ACL_GROUP_OBJ) groupBits = BitsOf(entry);
      if (tag != ACL_USER && tag != ACL_GROUP) return;
      void* qualifier = ::acl_get_qualifier(entry);
      if (qualifier == nullptr) return;
      const id_t id = tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
      ::acl_free(qualifier);
      named.push_back({tag, id, BitsOf(entry)});
    });
    groupBits &= mask & 6;
    for (Named& one : named) one.bits &= mask & 6;
  }
  const uid_t maker = ::geteuid();
  // The copy's owner is its maker; its group entry is for its group.
  const auto add = [&named](acl_tag_t tag, id_t id, mode_t bits) {
    for (Named& one : named) {
      if (one.tag == tag && one.id == id) {
        one.bits |= bits;
        return;
      }
    }
    named.push_back({tag, id, bits});
  };
  if (owner_ != maker) add(ACL_USER, owner_, ownerBits);
  if (!itsGroup) add(ACL_GROUP, group_, groupBits);
  const mode_t groupObj = itsGroup ? groupBits : otherBits;
  std::vector<Named> entries;
  for (const Named& one : named) {
    if (!(one.tag == ACL_USER && one.id == maker) && !(one.tag == ACL_GROUP && itsGroup && one.id == group_)) {
      entries.push_back(one);
    }
  }
  const mode_t bits = 0600 | (groupObj << 3) | otherBits;
  bool set = false;
  if (!entries.empty()) {
    acl_t acl = ::acl_init(static_cast<int>(entries.size() + 4));
    if (acl == nullptr) Fail("cannot make an ACL for", name, errno);
    const std::shared_ptr<void> held = HeldAcl(acl);
    const auto entry = [&acl](acl_tag_t tag, const id_t* id, mode_t allowed) {
      acl_entry_t made = nullptr;
      acl_permset_t set = nullptr;
      if (::acl_create_entry(&acl, &made) != 0 || ::acl_set_tag_type(made, tag) != 0 ||
          (id != nullptr && ::acl_set_qualifier(made, id) != 0) || ::acl_get_permset(made, &set) != 0 ||
          ::acl_clear_perms(set) != 0 || ((allowed & 4) != 0 && ::acl_add_perm(set, ACL_READ) != 0) ||
          ((allowed & 2) != 0 && ::acl_add_perm(set, ACL_WRITE) != 0) || ::acl_set_permset(made, set) != 0) {
        return false;
      }
      return true;
    };
    bool built = entry(ACL_USER_OBJ, nullptr, 6) && entry(ACL_GROUP_OBJ, nullptr, groupObj) &&
                 entry(ACL_OTHER, nullptr, otherBits);
    for (const Named& one : entries) built = built && entry(one.tag, &one.id, one.bits);
    if (!built || ::acl_calc_mask(&acl) != 0) Fail("cannot make an ACL for", name, errno);
    if (::acl_set_fd(fd, acl) == 0) {
      set = true;
    } else if (errno != EPERM && !Unsupported(errno)) {
      Fail("cannot set the ACL of", name, errno);
    }
  }
  // Without entries (or where the file system takes none): the bits alone,
  // which give the named ones nothing more than the group and others get.
  if (!set) {
    if ((info.st_mode & 0777) != bits && ::fchmod(fd, bits) != 0 && errno != EPERM && !Unsupported(errno)) {
      Fail("cannot set the permissions of", name, errno);
    }
    if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != EPERM && !Unsupported(errno)) {
      Fail("cannot remove the ACL of", name, errno);
    }
    if (::fstat(fd, &info) != 0) Fail("cannot examine", name, errno);
    // A file system that keeps bits of its own: no more than asked.
    if ((info.st_mode & 077 & ~bits) != 0) return false;
    if (::fgetxattr(fd, kAccessAcl, nullptr, 0) >= 0) return false;
  }
  return true;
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
    read.entries_ = HeldAcl(acl);
  }
  access = std::move(read);
  return true;
}

}  // namespace wyq::file
