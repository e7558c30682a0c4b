/*
 * Turns an errno value into a short French reason: the switch holds the codes with a text of their
 * own, and any other code goes on to wyq::system::Reason.
 */
#include "system_cause.h"

#include <cerrno>

#include "wyq/system_text.h"

namespace vrd {

std::string SystemCause(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return "accès refusé";
    case EROFS: return "disque en lecture seule";
    case ENOSPC: return "disque plein";
    case EDQUOT: return "quota disque dépassé";
    // On Linux EAGAIN is the same number, so it gets this text too and a second label for it would
    // not compile.
    case EWOULDBLOCK: return "tenu par un autre programme";
    case ENOENT: return "introuvable";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case ELOOP: return "trop de liens symboliques";
    case ENAMETOOLONG: return "nom trop long";
    case EIO: return "erreur d'entrée-sortie";
    case ENOMEM: return "mémoire insuffisante";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    default: break;
  }
  // The system's own description, in the C locale whatever the host's.
  return wyq::system::Reason(code);
}

}  // namespace vrd
