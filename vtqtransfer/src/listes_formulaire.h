// What the list sections of forms 2035 and 2072 share: the walk of a list
// container's items through the binding's generated members.
#pragma once

namespace vtqtransfer {

// The generated members of a list container over its items.
template <class Conteneur, class Element>
struct MembresListe {
  void (Conteneur::*ajoute)(Element&);
  int (Conteneur::*compte)() const;
  Element (Conteneur::*item)(int) const;
};

}  // namespace vtqtransfer
