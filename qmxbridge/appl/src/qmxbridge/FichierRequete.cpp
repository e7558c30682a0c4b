#include "qmxbridge/FichierRequete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "wyqfile/descriptor.h"

namespace qmxbridge {

namespace {

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only a byte order mark and white space, in the encoding the mark gives
// (UTF-16: each space a pair of bytes, its zero on the mark's side).
bool SansDonnees(const std::string& octets) {
  const auto commence = [&](const char* marque) { return octets.compare(0, 2, marque) == 0; };
  if (octets.size() >= 2 && (commence("\xFF\xFE") || commence("\xFE\xFF"))) {
    if (octets.size() % 2 != 0) return false;
    const std::size_t zero = octets[0] == '\xFF' ? 1 : 0;  // little-endian: the zero comes second
    for (std::size_t i = 2; i < octets.size(); i += 2) {
      if (octets[i + zero] != '\0' || !EstBlanc(octets[i + 1 - zero])) return false;
    }
    return true;
  }
  const std::size_t debut = octets.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (std::size_t i = debut; i < octets.size(); ++i) {
    if (!EstBlanc(octets[i])) return false;
  }
  return true;
}

}  // namespace

FichierRequete LireFichierRequete(const std::string& path) {
  FichierRequete fichier;
  if (::access(path.c_str(), F_OK) != 0) return fichier;
  fichier.etat = FichierRequete::Illisible;
  const wyq::file::Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return fichier;
  std::string lu;
  char bloc[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd.get(), bloc, sizeof bloc);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fichier;
    }
    lu.append(bloc, static_cast<std::size_t>(n));
  }
  fichier.etat = FichierRequete::Lu;
  fichier.vide = SansDonnees(lu);
  fichier.contenu = std::move(lu);
  return fichier;
}

}  // namespace qmxbridge
