// Preloaded into an example's run by its tests: every read of a file named
// etude.qmx fails with EIO once the file is open, as a disk that fails under
// the file would; every other read goes through.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read suivante = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  char lien[64];
  char cible[4096];
  std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
  const int erreur = errno;
  const ssize_t n = ::readlink(lien, cible, sizeof cible);
  errno = erreur;
  constexpr char kNom[] = "/etude.qmx";
  constexpr size_t kLongueur = sizeof kNom - 1;
  if (n >= static_cast<ssize_t>(kLongueur) && std::memcmp(cible + n - kLongueur, kNom, kLongueur) == 0) {
    errno = EIO;
    return -1;
  }
  return suivante(fd, buffer, count);
}
