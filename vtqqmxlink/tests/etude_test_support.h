// Test support: host records, temporary folders, and a compact dump of a QMX
// text as one line per element.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cqmx_type.h"
#include "altova/text_codec.h"
#include "ltr42/ltr42.h"
#include "mappingqmx/EtudeFiscale.h"

namespace linktest {

// A host record that owns its two letter lists.
struct Etude : structEtudeFiscale {
  Etude() = default;
  Etude(const Etude&) = delete;
  Etude& operator=(const Etude&) = delete;
  ~Etude() {
    LibereLettre(&lettrage2042);
    LibereLettre(&resultats);
  }
  // Appends a letter of that name (0 for a number outside the dictionary)
  // to the 2042 input list or to the results.
  void Ajoute2042(int16_t numero, const char* texte) { AjouteLettre(&lettrage2042, numero, texte, 0, 0, 1, 1); }
  void AjouteResultat(int16_t numero, const char* texte) {
    AjouteLettre(&resultats, numero, texte, 0, 0, 1, 1);
    lettrageResultat = VaPremiereLettre(resultats);
  }
  // Gives the record what an export read back into it needs: the household
  // read, and the study, client, household and declaration ids.
  void Identifie() {
    lireFoyerFiscal = 1;
    Texte(idEtude, "ETUDE");
    Texte(idClient, "CLIENT");
    Texte(idFoyerFiscal, "FOYER");
    Texte(idDeclaration, "DECL");
  }
  template <size_t N>
  static void Texte(char (&champ)[N], const std::string& texte) {
    std::memset(champ, 0, N);
    std::memcpy(champ, texte.data(), std::min(texte.size(), N - 1));
  }
  structListeLettres* resultats = nullptr;
};

inline int16_t Numero(const char* nom) { return StringAsId42(nom); }

// (number, text) of each letter of a list, from its first.
inline std::vector<std::pair<int16_t, std::string>> Lettres(structListeLettres* liste) {
  std::vector<std::pair<int16_t, std::string>> out;
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    out.emplace_back(l->numero, l->texte != nullptr ? l->texte : "<null>");
  }
  return out;
}

// A folder of its own under the system's temporary folder, removed at the end.
class Dossier {
 public:
  Dossier() {
    std::string modele = (std::filesystem::temp_directory_path() / "vtqqmxlink_XXXXXX").string();
    if (::mkdtemp(modele.data()) != nullptr) chemin_ = modele;
  }
  ~Dossier() {
    std::error_code ignored;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, ignored);
  }
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  std::string Fichier(const std::string& nom) const { return chemin_ + "/" + nom; }
  const std::string& Chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

namespace detail {

inline std::string Texte(const XMLCh* units) { return altova::text::FromUtf16(units); }

inline void Dump(const xercesc::DOMElement* e, const std::string& parent, std::vector<std::string>& lines) {
  const std::string path = parent + "/" + Texte(e->getTagName());
  std::string line = path;
  // Attributes sorted by name: the dump does not depend on the serializer's order.
  std::vector<std::pair<std::string, std::string>> attributes;
  const xercesc::DOMNamedNodeMap* map = e->getAttributes();
  for (XMLSize_t i = 0; i < map->getLength(); ++i) {
    attributes.emplace_back(Texte(map->item(i)->getNodeName()), Texte(map->item(i)->getNodeValue()));
  }
  std::sort(attributes.begin(), attributes.end());
  for (const auto& [name, value] : attributes) line += " @" + name + "=" + value;
  std::string text;
  for (const xercesc::DOMNode* c = e->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
    if (c->getNodeType() == xercesc::DOMNode::TEXT_NODE) text += Texte(c->getNodeValue());
  }
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) line += " \"" + text + "\"";
  lines.push_back(line);
  for (const xercesc::DOMNode* c = e->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
    if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
      Dump(static_cast<const xercesc::DOMElement*>(c), path, lines);
    }
  }
}

}  // namespace detail

// One line per element in document order: its path, its attributes sorted by
// name, and its text when it has one: `/qmx/etudes/etude @id=E1`.
inline std::vector<std::string> Dump(const std::string& qmx) {
  QMX_mapping::CQMX_mappingDoc doc;
  QMX_mapping::Cqmx_type root(doc.LoadFromString(qmx));
  std::vector<std::string> lines;
  detail::Dump(static_cast<const xercesc::DOMElement*>(root.GetDOMNode()), "", lines);
  return lines;
}

}  // namespace linktest
