// Preloaded into an example's run by its tests: the process's descriptors
// run out. From the first open of the file that EXAMPLES_DESCRIPTORS_FROM
// names (that open counted), EXAMPLES_DESCRIPTORS_LEFT opens go through and
// every later one fails with EMFILE, as in a process whose descriptors are
// all taken but as many: open, openat, fopen, opendir. (A limit on the
// process's descriptors would not do: the libraries it loads take more of
// them at once as they start than the run takes afterwards.)
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> g_counted{-1};  // opens since the named one, -1 before it

// Whether an open of `path` is to fail: counts it once the named file was
// opened.
bool OutOfDescriptors(const char* path) {
  static const char* const from = std::getenv("EXAMPLES_DESCRIPTORS_FROM");
  static const char* const given = std::getenv("EXAMPLES_DESCRIPTORS_LEFT");
  static const long left = given != nullptr ? std::atol(given) : 0;
  if (from == nullptr) return false;
  long counted = g_counted.load();
  if (counted < 0) {
    if (path == nullptr || std::strcmp(path, from) != 0) return false;
    g_counted.compare_exchange_strong(counted, 0);
  }
  if (g_counted.fetch_add(1) < left) return false;
  errno = EMFILE;
  return true;
}

template <class Call>
Call Next(const char* name) {
  return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list& rest) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (OutOfDescriptors(path)) return -1;
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (OutOfDescriptors(path)) return -1;
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (OutOfDescriptors(path)) return -1;
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (OutOfDescriptors(path)) return -1;
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(folder, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
  if (OutOfDescriptors(path)) return nullptr;
  static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
  return next(path, how);
}

FILE* fopen64(const char* path, const char* how) {
  if (OutOfDescriptors(path)) return nullptr;
  static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
  return next(path, how);
}

DIR* opendir(const char* path) {
  if (OutOfDescriptors(path)) return nullptr;
  static const auto next = Next<DIR* (*)(const char*)>("opendir");
  return next(path);
}

}  // extern "C"
