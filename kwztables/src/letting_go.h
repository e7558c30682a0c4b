// Letting go of the objects that a server's values hold, once the server no
// longer holds them.
#pragma once

#include <vector>

#include "kwztables/valeur.h"

namespace kwz {

// Moves the values of code 12 out of `values`, leaving them empty, and gives
// them: what letting go of the values would release.
template <typename Values>
std::vector<TValeur> DetachObjects(Values& values) {
  std::vector<TValeur> objects;
  for (TValeur& v : values) {
    if (v.GetType() == TValeur::kInterface) objects.push_back(static_cast<TValeur&&>(v));
  }
  return objects;
}

// Lets go of `objects`, one after the other. A server of this library that
// goes meanwhile hands its own values here too: on one thread they are let
// go of after those already waiting, by the outermost call, so that a chain
// of servers nested to any depth goes without a call per level.
void LetGo(std::vector<TValeur>&& objects);

}  // namespace kwz
