/*
 * Answers name and number lookups from two hash maps filled once from the table, while CreeListe
 * walks the table itself to keep its order.
 */
#include "zvlist/dictionnaire.h"

#include <algorithm>
#include <cstring>

TDictionnaireLettrage::TDictionnaireLettrage(const TDetailLettrage* table) : table_(table) {
  for (const TDetailLettrage* e = table; e != nullptr && e->numero != 0; ++e) {
    // An entry without a name is left out of both lookups, yet CreeListe still adds its letter.
    if (e->nom == nullptr) continue;
    // emplace leaves an existing key alone, so the first entry wins.
    noms_.emplace(e->numero, e->nom);
    numeros_.emplace(e->nom, e->numero);
  }
}

const char* TDictionnaireLettrage::Nom(int16_t numero) const {
  const auto found = noms_.find(numero);
  return found == noms_.end() ? nullptr : found->second;
}

int16_t TDictionnaireLettrage::Numero(const char* nom) const {
  // The lookup builds a std::string key, which must not come from null.
  if (nom == nullptr) return 0;
  const auto found = numeros_.find(nom);
  return found == numeros_.end() ? 0 : found->second;
}

int32_t TDictionnaireLettrage::GetNom(int16_t numero, char* buffer, int32_t size) const {
  const char* nom = Nom(numero);
  if (nom == nullptr || buffer == nullptr || size <= 0) return 0;
  // With size 4, "ABCDE" is cut to "ABC" and its NUL.
  const size_t length = std::min(std::strlen(nom), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, nom, length);
  buffer[length] = '\0';
  return 1;
}

void TDictionnaireLettrage::CreeListe(structListeLettres** list) const {
  for (const TDetailLettrage* e = table_; e != nullptr && e->numero != 0; ++e) {
    AjouteLettre(list, e->numero, nullptr, 0, 0, 1, 0);
  }
}
