#include "kept_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "copy_over.h"
#include "failure.h"
#include "kept_roots.h"
#include "locks.h"
#include "paths.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"

namespace wyq::file {
namespace {

constexpr size_t kMaxBase = 100;  // of the file's name in its folder's name
constexpr std::size_t kMaxPointer = 1 << 16;

// The start of the name of a folder of a write of the file named `base`.
std::string FolderNameOf(const std::string& base) { return base.substr(0, kMaxBase) + "."; }

// The writer in a write's folder name ("<file>.<writer>.<suffix>"); empty
// for a name that is not one.
std::string WriterIn(const std::string& name) {
  const auto last = name.rfind('.');
  if (last == std::string::npos || last == 0 || name.size() - last != 7) return {};
  const auto before = name.rfind('.', last - 1);
  if (before == std::string::npos || before + 1 == last) return {};
  return name.substr(before + 1, last - before - 1);
}

std::string Suffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string suffix;
  for (const unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

// Removes the user's kept folder `root` when nothing is in it; a writer that
// meets it removed makes it again.
void RemoveRootIfEmpty(const std::string& root) noexcept { ::rmdir(root.c_str()); }

// The names in the user's kept folder `root` (open as `fd`) that begin with
// `start`. Throws Error.
std::vector<std::string> NamesIn(int fd, const std::string& root, const std::string& start) {
  std::vector<std::string> names;
  const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    const int code = errno;
    if (listing >= 0) ::close(listing);
    Fail("cannot list the folder", root, code);
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name.compare(0, start.size(), start) == 0) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

bool Holds(int folder, const char* name) { return ::faccessat(folder, name, F_OK, AT_SYMLINK_NOFOLLOW) == 0; }

// The file a write folder says it writes; empty when it says none.
std::string FileWrittenIn(int folder) {
  const Descriptor fd(::openat(folder, kFileWritten, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return {};
  try {
    const std::string named = ReadRest(fd.get(), kFileWritten, kMaxPointer);
    return !named.empty() && named.front() == '/' && named.find('\0') == std::string::npos ? named : std::string();
  } catch (const Error&) {
    return {};
  }
}

// Opens the write folder `name` of `root` (open as `root`) and locks it
// when its writer is gone: whether it is. A writer makes its folder, then
// locks it, then says where the old content lies; where the file system
// takes no lock, or nothing is said yet, only one whose process ended is
// gone.
bool OpenGone(int root, const std::string& name, GoneWrite& gone) {
  const std::string writer = WriterIn(name);
  if (writer.empty() || WriterOf(writer) == Writer::kElsewhere) return false;
  gone.lock.reset(::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (gone.lock.get() < 0) return false;
  const int code = Flock(gone.lock.get(), LOCK_EX | LOCK_NB);
  if (code != 0 && !LocksRefused(code)) return false;
  const bool said = Holds(gone.lock.get(), kJournalHere) || Holds(gone.lock.get(), kFileWritten) ||
                    Holds(gone.lock.get(), "record");
  return (code == 0 && said) || WriterOf(writer) == Writer::kGone;
}

// Makes the folder `name` + a suffix of one write of `target` in the kept
// folder `root` and locks it: its path, and in `*lock` the descriptor of
// its lock; empty, with the reason in `*code`, when `root` cannot be used.
std::string MakeIn(const std::string& root, const std::string& name, const std::string& target, int* lock, int* code) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    int opened = -1;
    try {
      opened = OpenKeptRoot(root, true);
    } catch (const Error& e) {
      FailKeeping(target, root, e.code());
    }
    if (opened < 0) {
      *code = errno;
      return {};
    }
    const Descriptor held(opened);
    std::string made;
    int madeCode = EEXIST;
    for (int tries = 0; tries < 100 && madeCode == EEXIST; ++tries) {
      const std::string candidate = name + Suffix();
      madeCode = ::mkdirat(held.get(), candidate.c_str(), 0700) == 0 ? 0 : errno;
      if (madeCode == 0) made = candidate;
    }
    if (madeCode == ENOENT) continue;  // the kept folder removed meanwhile, being empty
    if (madeCode != 0) FailKeeping(target, root, madeCode);
    Descriptor folder(::openat(held.get(), made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int lockCode = folder.get() < 0 ? errno : Flock(folder.get(), LOCK_EX | LOCK_NB);
    if (lockCode != 0 && !(folder.get() >= 0 && LocksRefused(lockCode))) {
      ::unlinkat(held.get(), made.c_str(), AT_REMOVEDIR);
      FailKeeping(target, root, lockCode);
    }
    if (lockCode != 0) SayLocksRefused(root, lockCode);
    *lock = folder.release();
    return root + "/" + made;
  }
  *code = EAGAIN;
  return {};
}

}  // namespace

std::string MakeWriteFolder(const std::string& target, int* lock) {
  const std::string name = FolderNameOf(BaseOf(target)) + WriterName() + ".";
  std::string firstRoot;
  int firstCode = 0;
  bool taken = false;  // a name held by something else
  // The write's folder in `root`, which goes again when made for nothing.
  const auto makeIn = [&](const std::string& root, int* code) {
    try {
      return MakeIn(root, name, target, lock, code);
    } catch (const Error&) {
      RemoveRootIfEmpty(root);
      throw;
    }
  };
  for (const std::string& root : KeptRoots()) {
    int code = 0;
    const std::string folder = makeIn(root, &code);
    if (!folder.empty()) return folder;
    taken = taken || code == EEXIST;
    if (firstRoot.empty()) {
      firstRoot = root;
      firstCode = code;
    }
  }
  if (taken) {
    std::string root;
    try {
      root = MakeOwnKeptRoot();
    } catch (const Error& e) {
      FailKeeping(target, e.path(), e.code());
    }
    int code = 0;
    const std::string folder = makeIn(root, &code);
    if (!folder.empty()) return folder;
    RemoveRootIfEmpty(root);
    FailKeeping(target, root, code);
  }
  FailKeeping(target, firstRoot, firstCode);
}

void FailKeeping(const std::string& target, const std::string& where, int code) {
  throw Error("cannot write " + target + ": " + (code != 0 ? wyq::system::Reason(code) : "unknown error") + " in " +
                  where + ", where its content is kept until the new one is whole",
              target, code);
}

void SayFileWritten(const std::string& folder, const std::string& target) {
  const std::string name = folder + "/" + kFileWritten;
  const Descriptor fd(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) FailKeeping(target, folder, errno);
  try {
    WriteAll(fd.get(), name, target);
  } catch (const Error& e) {
    FailKeeping(target, folder, e.code());
  }
}

void RemoveWriteFolder(const std::string& folder) noexcept {
  RemoveTree(folder);
  // The user's kept folder, without allocating.
  char root[PATH_MAX];
  const size_t cut = folder.find_last_of('/');
  if (cut == std::string::npos || cut == 0 || cut >= sizeof root) return;
  std::memcpy(root, folder.data(), cut);
  root[cut] = '\0';
  ::rmdir(root);
}

void EachGoneWrite(const std::string& base, const std::function<void(GoneWrite&)>& visit) {
  const std::string start = base.empty() ? std::string() : FolderNameOf(base);
  for (const std::string& root : KeptRoots()) {
    const Descriptor held(OpenKeptRoot(root, false));
    if (held.get() < 0) continue;
    for (const std::string& name : NamesIn(held.get(), root, start)) {
      GoneWrite gone;
      if (!OpenGone(held.get(), name, gone)) continue;
      gone.path = root + "/" + name;
      gone.file = FileWrittenIn(gone.lock.get());
      gone.givenUp = Holds(gone.lock.get(), kGivenUp);
      gone.earlier = Holds(gone.lock.get(), "record") || Holds(gone.lock.get(), "old");
      visit(gone);
    }
    RemoveRootIfEmpty(root);
  }
}

void MarkGivenUp(const std::string& folder) noexcept {
  try {
    const int marker = ::open((folder + "/" + kGivenUp).c_str(), O_CREAT | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (marker >= 0) ::close(marker);
  } catch (...) {
    // No memory to name it: the sweeps try it again.
  }
}

}  // namespace wyq::file
