// The version of an exported text: the value of the "version" attribute of
// the root element, wherever the serializer put it among the attributes.
#include <cctype>
#include <string>

#include "mappingqmx/servicemixte.h"

namespace mappingqmx {
namespace {

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The position of the root element's '<', npos when there is none: passes
// over the declaration, processing instructions, comments and the doctype.
size_t DebutRacine(const std::string& t) {
  size_t pos = 0;
  while ((pos = t.find('<', pos)) != std::string::npos) {
    if (t.compare(pos, 4, "<!--") == 0) {
      pos = t.find("-->", pos + 4);
      if (pos == std::string::npos) return pos;
      pos += 3;
    } else if (t.compare(pos, 2, "<?") == 0) {
      pos = t.find("?>", pos + 2);
      if (pos == std::string::npos) return pos;
      pos += 2;
    } else if (t.compare(pos, 2, "<!") == 0) {
      pos = t.find('>', pos + 2);
      if (pos == std::string::npos) return pos;
      pos += 1;
    } else {
      return pos;
    }
  }
  return pos;
}

}  // namespace

std::string RemplaceVersion(const std::string& texte, const std::string& version) {
  const size_t racine = DebutRacine(texte);
  if (racine == std::string::npos || texte.compare(racine + 1, 3, "qmx") != 0) return texte;
  size_t pos = racine + 4;
  if (pos >= texte.size() || !(EstBlanc(texte[pos]) || texte[pos] == '>' || texte[pos] == '/')) return texte;

  // Attributes of the start tag: name, '=', quoted value.
  while (pos < texte.size()) {
    while (pos < texte.size() && EstBlanc(texte[pos])) ++pos;
    if (pos >= texte.size() || texte[pos] == '>' || texte[pos] == '/') return texte;
    const size_t debutNom = pos;
    while (pos < texte.size() && !EstBlanc(texte[pos]) && texte[pos] != '=' && texte[pos] != '>') ++pos;
    const std::string nom = texte.substr(debutNom, pos - debutNom);
    while (pos < texte.size() && EstBlanc(texte[pos])) ++pos;
    if (pos >= texte.size() || texte[pos] != '=') return texte;
    ++pos;
    while (pos < texte.size() && EstBlanc(texte[pos])) ++pos;
    if (pos >= texte.size() || (texte[pos] != '"' && texte[pos] != '\'')) return texte;
    const char guillemet = texte[pos];
    const size_t debutValeur = pos + 1;
    const size_t finValeur = texte.find(guillemet, debutValeur);
    if (finValeur == std::string::npos) return texte;
    if (nom == "version") {
      return texte.substr(0, debutValeur) + version + texte.substr(finValeur);
    }
    pos = finValeur + 1;
  }
  return texte;
}

}  // namespace mappingqmx
