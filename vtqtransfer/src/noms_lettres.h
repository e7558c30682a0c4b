// The name lookup of the program's own letter tables (client, study, study
// complement).
#pragma once

#include <cstdint>
#include <cstring>

#include "zvlist/zvlist.h"

namespace vtqtransfer {

// Letter names are read into a buffer of that size.
inline constexpr int32_t kTailleNom = 80;

// Copies the name of letter `numero` of `table` into `buffer`: at most
// `taille` characters, the rest of them NULs, then a NUL at index `taille`,
// so the buffer holds taille + 1 characters. 1 when the table knows the
// number; 0, the buffer untouched, otherwise.
inline int NomLettreTable(const TLettrageType* table, int16_t numero, char* buffer, int32_t taille) {
  const char* nom = GetNomLettrageType(numero, table);
  if (nom == nullptr || buffer == nullptr || taille < 0) return 0;
  std::strncpy(buffer, nom, static_cast<size_t>(taille));
  buffer[taille] = '\0';
  return 1;
}

}  // namespace vtqtransfer
