#include "mappingqmx/FichierTexte.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace mappingqmx {
namespace {

bool EcrireTout(int fd, const std::string& contenu) {
  const char* data = contenu.data();
  size_t reste = contenu.size();
  while (reste > 0) {
    const ssize_t ecrits = ::write(fd, data, reste);
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) return false;
    data += ecrits;
    reste -= static_cast<size_t>(ecrits);
  }
  return true;
}

}  // namespace

bool LireFichier(const std::string& path, std::string& contenu) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream tampon;
  tampon << in.rdbuf();
  if (in.bad()) return false;
  contenu = std::move(tampon).str();
  return true;
}

bool EcrireFichier(const std::string& path, const std::string& contenu) {
  static std::atomic<unsigned> compteur{0};
  const std::string temporaire =
      path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(compteur++);
  const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ecrit = EcrireTout(fd, contenu);
  const bool ferme = ::close(fd) == 0;
  if (!ecrit || !ferme || std::rename(temporaire.c_str(), path.c_str()) != 0) {
    std::remove(temporaire.c_str());
    return false;
  }
  return true;
}

}  // namespace mappingqmx
