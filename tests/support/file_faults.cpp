// The system's file calls as the plan of suite/file_faults.h makes them.
// Each definition here takes the place of the C library's for the whole
// program (the executable comes first where the libraries' calls are bound)
// and calls the next one, the C library's or the sanitizer's, through
// dlsym(RTLD_NEXT).
#include "suite/file_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>

namespace suite::test::faults {
namespace {

// Guards g_plan, g_counted and g_failed. g_active is read without it, so that calls made while no
// plan is set skip both the path lookup and the lock.
std::mutex g_mutex;
Plan g_plan;
std::atomic<bool> g_active{false};
// Matching calls since the last Set. It goes on past fail_at, so one call at most fails per plan:
// with fail_at 3, calls 1 and 2 go through, call 3 fails, and call 4 goes through again.
long g_counted = 0;
bool g_failed = false;

// The next definition of `name` after this program's.
template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Only prefixes the working directory; "..", "." and symbolic links stay as written. OfDescriptor
// gives the kernel's resolved path instead, so a plan's folder has to be absolute and free of
// links to match both forms.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

std::string OfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  // readlink adds no terminating null, hence the length kept in n. A failure gives an empty path,
  // which Covers refuses.
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return {};
  std::string path(target, static_cast<std::size_t>(n));
  // The kernel adds this suffix once an open file has been unlinked; without it the file still
  // matches a plan under its former name.
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
    path.resize(path.size() - deleted.size());
  }
  return path;
}

std::string At(int dirfd, const char* path) {
  if (path == nullptr) return {};
  // As in the system calls, an absolute path ignores dirfd.
  if (path[0] == '/' || dirfd == AT_FDCWD) return Absolute(path);
  return OfDescriptor(dirfd) + "/" + path;
}

// Whether the plan is for this file (the lock held).
bool Covers(const std::string& absolute) {
  const std::string& under = g_plan.under;
  if (under.empty() || absolute.compare(0, under.size(), under) != 0) return false;
  // The match must end at a path component: "/tmp/a" covers "/tmp/a" and "/tmp/a/x" but not
  // "/tmp/ab". The last test serves "/" alone, the one folder that keeps its trailing slash in
  // Set.
  return absolute.size() == under.size() || absolute[under.size()] == '/' || under.back() == '/';
}

// Counts a call on `absolute` and answers whether it is the one to fail
// (errno then set).
bool Fails(Call call, const std::string& absolute) {
  if (!g_active.load(std::memory_order_acquire)) return false;
  const std::lock_guard<std::mutex> held(g_mutex);
  // Calls of another kind or on another file do not advance the count, and nothing is counted when
  // fail_at is zero or less.
  if (g_plan.fail_at <= 0 || (g_plan.calls & call) == 0 || !Covers(absolute)) return false;
  if (++g_counted != g_plan.fail_at) return false;
  // Raised before the real call is made, so a process ended here leaves the file as the earlier
  // calls left it. If the process survives the signal, the call fails with the planned errno.
  if (g_plan.end_signal != 0) ::raise(g_plan.end_signal);
  g_failed = true;
  errno = g_plan.fail_errno;
  return true;
}

// Tests g_active first to spare every read and write a readlink when no plan is set; Fails tests
// it again for the callers that come with a path.
bool FailsOn(Call call, int fd) {
  if (!g_active.load(std::memory_order_acquire)) return false;
  return Fails(call, OfDescriptor(fd));
}

// The lock error planned for this file; 0 for none.
int LockError(int fd) {
  if (!g_active.load(std::memory_order_acquire)) return 0;
  const std::string path = OfDescriptor(fd);
  const std::lock_guard<std::mutex> held(g_mutex);
  // Not counted: each flock on a covered file gets the error for as long as the plan stands.
  return Covers(path) ? g_plan.flock_errno : 0;
}

void Round(struct timespec& time, long seconds) {
  // Rounds down to a multiple: with 10 seconds, 1007 becomes 1000. The caller makes sure that
  // seconds is above zero.
  time.tv_sec -= time.tv_sec % seconds;
  time.tv_nsec = 0;
}

// What the planned file system shows of a file after a successful stat.
void Shown(const std::string& absolute, struct stat* info) {
  if (!g_active.load(std::memory_order_acquire) || info == nullptr) return;
  const std::lock_guard<std::mutex> held(g_mutex);
  if (!Covers(absolute)) return;
  if (g_plan.coarse_seconds > 0) {
    Round(info->st_atim, g_plan.coarse_seconds);
    Round(info->st_mtim, g_plan.coarse_seconds);
    Round(info->st_ctim, g_plan.coarse_seconds);
  }
  // The number depends on the name alone, so a file replaced by a rename shows the same inode as
  // the one before it. Setting the low bit keeps it from being zero. Directories and links keep
  // their real number.
  if (g_plan.inode_by_name && S_ISREG(info->st_mode)) {
    info->st_ino = static_cast<ino_t>(std::hash<std::string>{}(absolute) | 1u);
  }
}

}  // namespace

void Set(const Plan& plan) {
  const std::lock_guard<std::mutex> held(g_mutex);
  // The trailing slashes are then cut, as Covers looks for the slash just after the folder's name;
  // "/" itself stays.
  g_plan = plan;
  while (g_plan.under.size() > 1 && g_plan.under.back() == '/') g_plan.under.pop_back();
  g_counted = 0;
  g_failed = false;
  // Stored last, with release order, so that a thread that sees it true also sees the plan. An
  // empty folder turns the plan off.
  g_active.store(!g_plan.under.empty(), std::memory_order_release);
}

// Also resets the count and the failure flag: read CallsCounted and FailureMade before it.
void Clear() { Set(Plan{}); }

// A plan with fail_at set out of reach lets every call through and still counts them, which tells
// how many points of failure there are.
long CallsCounted() {
  const std::lock_guard<std::mutex> held(g_mutex);
  return g_counted;
}

bool FailureMade() {
  const std::lock_guard<std::mutex> held(g_mutex);
  return g_failed;
}

}  // namespace suite::test::faults

using namespace suite::test::faults;

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // The third argument exists only with these flags, and reading an absent one is undefined.
  // O_TMPFILE spans several bits, O_DIRECTORY among them, so the whole mask is compared.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  // Refused before the real call, so a planned failure neither creates nor truncates the file.
  if (Fails(kOpen, At(AT_FDCWD, path))) return -1;
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (Fails(kOpen, At(dirfd, path))) return -1;
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(dirfd, path, flags, mode);
}

int mkstemp(char* pattern) {
  // The name is still the unfilled pattern here, so a plan covers it through its folder, not
  // through the final name.
  if (Fails(kOpen, At(AT_FDCWD, pattern))) return -1;
  static const auto next = Next<int (*)(char*)>("mkstemp");
  return next(pattern);
}

int mkostemp(char* pattern, int flags) {
  if (Fails(kOpen, At(AT_FDCWD, pattern))) return -1;
  static const auto next = Next<int (*)(char*, int)>("mkostemp");
  return next(pattern, flags);
}

char* mkdtemp(char* pattern) {
  // Counted as an open like the files above, but failure is a null pointer here.
  if (Fails(kOpen, At(AT_FDCWD, pattern))) return nullptr;
  static const auto next = Next<char* (*)(char*)>("mkdtemp");
  return next(pattern);
}

ssize_t write(int fd, const void* bytes, size_t size) {
  // A planned failure writes no byte at all; partial writes are not imitated.
  if (FailsOn(kWrite, fd)) return -1;
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
  if (FailsOn(kWrite, fd)) return -1;
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return next(fd, bytes, size, offset);
}

ssize_t read(int fd, void* bytes, size_t size) {
  if (FailsOn(kRead, fd)) return -1;
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  return next(fd, bytes, size);
}

ssize_t pread(int fd, void* bytes, size_t size, off_t offset) {
  if (FailsOn(kRead, fd)) return -1;
  static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return next(fd, bytes, size, offset);
}

int fsync(int fd) {
  if (FailsOn(kSync, fd)) return -1;
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  if (FailsOn(kSync, fd)) return -1;
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(fd);
}

int close(int fd) {
  static const auto next = Next<int (*)(int)>("close");
  if (FailsOn(kClose, fd)) {
    // Linux lets the descriptor go even when close reports an error.
    const int error = errno;
    // The real close may change errno, so the planned error is put back after it.
    next(fd);
    errno = error;
    return -1;
  }
  return next(fd);
}

int rename(const char* from, const char* to) noexcept {
  // The destination decides: a file moved into the covered folder counts, one moved out of it does
  // not. On failure the source stays in place.
  if (Fails(kRename, At(AT_FDCWD, to))) return -1;
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromdir, const char* from, int todir, const char* to) noexcept {
  if (Fails(kRename, At(todir, to))) return -1;
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromdir, from, todir, to);
}

int renameat2(int fromdir, const char* from, int todir, const char* to, unsigned flags) noexcept {
  if (Fails(kRename, At(todir, to))) return -1;
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(fromdir, from, todir, to, flags);
}

int ftruncate(int fd, off_t size) noexcept {
  if (FailsOn(kTruncate, fd)) return -1;
  static const auto next = Next<int (*)(int, off_t)>("ftruncate");
  return next(fd, size);
}

int fchmod(int fd, mode_t mode) noexcept {
  if (FailsOn(kChmod, fd)) return -1;
  static const auto next = Next<int (*)(int, mode_t)>("fchmod");
  return next(fd, mode);
}

int flock(int fd, int operation) noexcept {
  if (const int error = LockError(fd); error != 0) {
    errno = error;
    return -1;
  }
  static const auto next = Next<int (*)(int, int)>("flock");
  return next(fd, operation);
}

int stat(const char* path, struct stat* info) noexcept {
  static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
  const int answer = next(path, info);
  // The real call comes first, since only a successful answer has times and an inode to alter.
  if (answer == 0 && g_active.load(std::memory_order_acquire)) Shown(At(AT_FDCWD, path), info);
  return answer;
}

int lstat(const char* path, struct stat* info) noexcept {
  static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  const int answer = next(path, info);
  if (answer == 0 && g_active.load(std::memory_order_acquire)) Shown(At(AT_FDCWD, path), info);
  return answer;
}

int fstat(int fd, struct stat* info) noexcept {
  static const auto next = Next<int (*)(int, struct stat*)>("fstat");
  const int answer = next(fd, info);
  if (answer == 0 && g_active.load(std::memory_order_acquire)) Shown(OfDescriptor(fd), info);
  return answer;
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags) noexcept {
  static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  const int answer = next(dirfd, path, info, flags);
  if (answer == 0 && g_active.load(std::memory_order_acquire)) {
    // With AT_EMPTY_PATH and an empty path the call is about dirfd itself; At would add a slash to
    // its name and change the inode computed from it.
    Shown((flags & AT_EMPTY_PATH) != 0 && path[0] == '\0' ? OfDescriptor(dirfd) : At(dirfd, path), info);
  }
  return answer;
}

}  // extern "C"
