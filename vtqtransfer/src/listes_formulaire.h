// What the list sections of forms 2035 and 2072 share: whether a file's
// release needs its letters converted, and the walk of a list container's
// items through the binding's generated members.
#pragma once

#include <string>

#include "versions.h"

namespace vtqtransfer {

// True when letters read from a file of that release go through the form
// objects' conversion: a release given and other than the running one.
inline bool AConvertir(const std::string& version) { return !version.empty() && version != VersionCourante(); }

// The generated members of a list container over its items.
template <class Conteneur, class Element>
struct MembresListe {
  void (Conteneur::*ajoute)(Element&);
  int (Conteneur::*compte)() const;
  Element (Conteneur::*item)(int) const;
};

}  // namespace vtqtransfer
