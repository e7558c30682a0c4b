// The model of the study link: the QMX studies the target writes for the
// import, the host's record as an import must leave it, and the study an
// export writes for a record. Written from the reading and writing rules of
// the link, apart from it: it never calls the link.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fuzz::mapping::lien {

struct LettreQmx {
  std::optional<std::string> code;
  std::string texte;
};

struct DeclarationQmx {
  std::optional<std::string> id;
  std::optional<std::string> modele;  // the code of its modele ("" a modele without code), none: no modele
  std::optional<std::string> foyer;   // its foyer_fiscal_id
  std::vector<LettreQmx> lettres;     // of its formulaire_principal
};

struct PersonneId {
  std::optional<std::string> role;
  std::string texte;
};

// A QMX study as the target writes it: each flag says whether the element is
// there.
struct EtudeQmx {
  std::string racine = "qmx";
  bool etudes = true;
  bool etude = true;
  std::optional<std::string> id;
  bool fiscalite = true;
  bool declarations = true;
  std::vector<DeclarationQmx> decls;
  bool foyers = true;
  bool foyer = true;
  std::optional<std::string> idFoyer;
  std::vector<PersonneId> personnes;  // none: no personne_ids
  bool coupe = false;                 // the text stops in the middle

  std::string Texte() const;
};

// A letter of the host's 2042 list. `noeud` is the letter's address once
// known (a letter the import adds is known after the first look at it).
struct LettreHote {
  const void* noeud = nullptr;
  int16_t numero = 0;
  std::optional<std::string> texte;
  int32_t indice = -1;
};

using Champ = std::array<char, 21>;

// The fields of the record that the link reads or writes, as bytes, and its
// 2042 list.
struct Fiche {
  uint8_t lireFoyerFiscal = 0;
  uint8_t clientTrouve = 0;
  Champ idClient{}, idEtude{}, idClientCopie{}, idFoyerFiscal{}, idDeclaration{};
  std::vector<LettreHote> lettres;
  int designee = -1;  // the letter the list's pointer designates (-1: no list)
};

// The text of a field: up to its first NUL or its 21 bytes.
std::string TexteDe(const Champ& champ);

// What importing that study must give: true with the record as it becomes,
// or false and the record as it was. Texts are read as their letters name
// them (the 2042 dictionary's numbers).
bool Importe(const EtudeQmx& etude, bool validation, Fiche& fiche);

// The study the export writes for that record.
EtudeQmx Exporte(const Fiche& fiche);

}  // namespace fuzz::mapping::lien
