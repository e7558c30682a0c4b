// A form's letter dictionary: the numbers and names of the form's letters,
// held as a table of data. Each form library (2042, 2044, ...) defines its
// table and one dictionary over it, and answers its GetNom / StringAsId calls
// through it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "zvlist/zvlist.h"

// One letter of a form: its number and its name without the form prefix.
// A table ends with an entry whose number is 0.
struct TDetailLettrage {
  int16_t numero;
  const char* nom;
};

class TDictionnaireLettrage {
 public:
  // `table` is static data that outlives the dictionary. Each lookup keeps
  // the first entry of its key: a number listed twice has the name of its
  // first entry, a name listed twice the number of its first entry.
  explicit TDictionnaireLettrage(const TDetailLettrage* table);

  // The table itself, ended by its 0 entry.
  const TDetailLettrage* Table() const { return table_; }

  // The name of a number, null when the number is not in the dictionary.
  const char* Nom(int16_t numero) const;
  // The number of a name (exact, case-sensitive), 0 when it is not there.
  int16_t Numero(const char* nom) const;
  // Writes the name into `buffer`, cut to size - 1 bytes and NUL-ended, and
  // answers non-zero when the number is known; 0 (buffer untouched) otherwise
  // or when there is no room.
  int32_t GetNom(int16_t numero, char* buffer, int32_t size) const;
  // Appends one letter without value per entry, in table order.
  void CreeListe(structListeLettres** list) const;

 private:
  const TDetailLettrage* table_;
  std::unordered_map<int16_t, const char*> noms_;
  std::unordered_map<std::string, int16_t> numeros_;
};
