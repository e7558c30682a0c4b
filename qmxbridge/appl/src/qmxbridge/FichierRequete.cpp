#include "qmxbridge/FichierRequete.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/read_file.h"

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

// A relative path is taken from the working folder: false, with the reason,
// when the process's is gone (a batch job whose folder was cleaned), where
// nothing can be found, rather than a file said to be absent.
bool DossierDeTravail(const std::string& path, std::string& raison) {
  if (path.front() == '/') return true;
  char* dossier = ::getcwd(nullptr, 0);
  if (dossier != nullptr) {
    std::free(dossier);
    return true;
  }
  const int code = errno;
  raison = "cannot tell the working folder of " + path + ": " + wyq::system::Reason(code);
  return false;
}

}  // namespace

FichierRequete LireFichierRequete(const std::string& path) {
  FichierRequete fichier;
  if (path.empty()) return fichier;
  fichier.etat = FichierRequete::Illisible;
  if (!DossierDeTravail(path, fichier.raison)) return fichier;
  try {
    fichier.contenu = wyq::file::ReadWhole(path);
  } catch (const wyq::file::Error& e) {
    if (e.code() == ENOENT) {
      fichier.etat = FichierRequete::Absent;
    } else {
      fichier.raison = e.what();
    }
    return fichier;
  } catch (const std::system_error& e) {
    // The process's own lock of the file's table of locks.
    fichier.raison = e.what();
    return fichier;
  }
  fichier.etat = FichierRequete::Lu;
  fichier.vide = SansDonnees(fichier.contenu);
  return fichier;
}

}  // namespace qmxbridge
