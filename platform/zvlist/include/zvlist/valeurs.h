// The values of a form object, held by letter number: what a form's data or
// results object keeps, and moves to and from a letter list.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "zvlist/zvlist.h"

class TValeursLettres {
 public:
  virtual ~TValeursLettres() = default;

  void Set(int16_t numero, const std::string& texte) { valeurs_[numero] = texte; }
  // The value of a letter, null when the object holds none.
  const std::string* Get(int16_t numero) const;
  void Clear() { valeurs_.clear(); }
  size_t Count() const { return valeurs_.size(); }

  // Direction 1 (object to list): every letter of the list whose number the
  // object holds gets its value; the others are left as they are.
  // Direction 0 (list to object): every letter with a value is stored.
  void TransfertValeurs(structListeLettres* list, int32_t direction);
  // The same, except that direction 1 gives every letter of the list the
  // object's value, or none when the object holds none, so that one list
  // serves object after object.
  void TransfertToutesLettres(structListeLettres* list, int32_t direction);

 private:
  std::map<int16_t, std::string> valeurs_;
};
