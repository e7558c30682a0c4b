// The host's income-tax study record, as the study mapping link reads and
// writes it. The host owns the record; the link only touches these fields,
// during one call. Texts are Windows-1252, NUL-ended when shorter than their
// field, but not always NUL-ended: read them through TexteChamp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "zvlist/zvlist.h"

struct structEtudeFiscale {
  // The form-2042 input letters; the export walks them from their first
  // letter, the import appends to them.
  structListeLettres* lettrage2042 = nullptr;
  // The computed result letters, walked by the export from this letter on.
  structListeLettres* lettrageResultat = nullptr;
  // 1 "MME", 2 "MLLE", any other value "M".
  int32_t civilitePersonne = 0;
  char nomPersonne[82] = {};
  char prenomPersonne[54] = {};
  struct {
    int32_t jour;
    int32_t mois;
    int32_t annee;
  } dateNaissance = {0, 0, 0};
  // Non-zero: the import reads the tax household and the declaration.
  uint8_t lireFoyerFiscal = 0;
  // Set to 1 by the import when it found the household's client.
  uint8_t clientTrouve = 0;
  char idClient[21] = {};
  char idEtude[21] = {};
  char idClientCopie[21] = {};
  char idFoyerFiscal[21] = {};
  char idDeclaration[21] = {};
};

namespace mappingqmx {

// Identifiers are copied with at most this many characters.
constexpr size_t kLongueurIdentifiant = 20;

// The text of a field, up to its NUL or to the end of the field.
template <size_t N>
std::string TexteChamp(const char (&champ)[N]) {
  return std::string(champ, strnlen(champ, N));
}

// Writes an identifier into a field of 21 bytes: at most 20 characters, the
// rest of the 20 filled with NUL bytes; the 21st byte is left as it was.
template <size_t N>
void CopieIdentifiant(char (&champ)[N], const std::string& texte) {
  static_assert(N > kLongueurIdentifiant, "an identifier field holds 20 characters and one more byte");
  const size_t longueur = std::min(strnlen(texte.c_str(), texte.size()), kLongueurIdentifiant);
  std::memcpy(champ, texte.data(), longueur);
  std::memset(champ + longueur, 0, kLongueurIdentifiant - longueur);
}

}  // namespace mappingqmx
