#include "qmxbridge/FichierRequete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qmxbridge {

namespace {

// Closes a descriptor on every path.
class Descripteur {
 public:
  explicit Descripteur(int fd) : fd_(fd) {}
  ~Descripteur() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FichierRequete LireFichierRequete(const std::string& path) {
  FichierRequete fichier;
  if (::access(path.c_str(), F_OK) != 0) return fichier;
  fichier.etat = FichierRequete::Illisible;
  const Descripteur fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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
  fichier.octets = lu.size();
  const auto nul = lu.find('\0');
  if (nul != std::string::npos) lu.resize(nul);
  fichier.texte = std::move(lu);
  return fichier;
}

}  // namespace qmxbridge
