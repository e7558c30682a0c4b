// The version of an exported text: the value that follows the first
// "qmx version=\"" of the text, up to the next double quote.
#include <string>

#include "mappingqmx/servicemixte.h"

namespace mappingqmx {

std::string RemplaceVersion(const std::string& texte, const std::string& version) {
  static const std::string kMarqueur = "qmx version=\"";
  const size_t marqueur = texte.find(kMarqueur);
  if (marqueur == std::string::npos) return texte;
  const size_t debut = marqueur + kMarqueur.size();
  const size_t fin = texte.find('"', debut);
  if (fin == std::string::npos) return texte;
  return texte.substr(0, debut) + version + texte.substr(fin);
}

}  // namespace mappingqmx
