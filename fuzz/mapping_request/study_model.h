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
  std::optional<std::string> type;  // one of kTypes' texts, or none
};

// The types the target gives letters of the studies it writes, with the
// table each names: "[i]" and "[i][j]" name one (a second index below -1
// too); any other text (a type of another meaning, an index past 32 bits, a
// second index of -1, whose form is "[i]") names none and leaves the letter
// outside any table (indexes -1).
struct TypeLettre {
  const char* texte;
  int32_t indice, indice2;
};
inline constexpr TypeLettre kTypes[] = {
    {"[0]", 0, -1},      {"[1]", 1, -1},     {"[0][1]", 0, 1},        {"[2][0]", 2, 0},     {"[-1][1]", -1, 1},
    {"montant", -1, -1}, {"[-1]", -1, -1},   {"[1][-1]", -1, -1},     {"[4294967296]", -1, -1}, {"[1] ", -1, -1},
    {"[1][-7]", 1, -7},
};
inline constexpr int kNombreTypes = sizeof kTypes / sizeof kTypes[0];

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
  bool marque = false;  // the study's mark: a file as the link writes it now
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
  int32_t indice2 = -1;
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
// them (the 2042 dictionary's numbers), into the tables their types name;
// when the study is not marked and none of the declaration's letters has a
// type (the format written before letters carried their table), each letter
// goes with those of its number, whatever their table. For each number and table (or number), the
// letters read with a value take the record's letters holding one (as many
// as read, the earliest first), and, when more are read, its empty letters
// too, the earliest first, given out in list order; the letters read without
// value take the empty letters left, then the letters left holding a value,
// the earliest first; the others are added at the end in the order read;
// the list then designates the place of the last letter read.
bool Importe(const EtudeQmx& etude, bool validation, Fiche& fiche);

// The study the export writes for that record, its letters aside: an export
// read back must give back the letters the record held before, which the
// target checks against the record itself.
EtudeQmx Exporte(const Fiche& fiche);

// The study written for that record in the format files had before letters
// carried their table, as an earlier release wrote it: its letters of a 2042
// name holding a value, in the list's order, each with its code alone.
EtudeQmx ExporteSansTypes(const Fiche& fiche);

// The letter the list designates after an export of that record is read
// back: the last one the export writes (a 2042 name and a value), or the one
// designated before when it writes none.
int DesigneeApresAllerRetour(const Fiche& fiche);

}  // namespace fuzz::mapping::lien
