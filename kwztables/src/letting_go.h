// Letting go of the objects that a server's values hold, once the server no
// longer holds them.
#pragma once

#include <utility>
#include <vector>

#include "kwztables/valeur.h"

namespace kwz {

// The value of an entry: an array's entry is its value, a map's the second
// of its pair.
inline TValeur& ValueOf(TValeur& entry) { return entry; }
template <typename Key>
TValeur& ValueOf(std::pair<const Key, TValeur>& entry) {
  return entry.second;
}

// Moves the values of code 12 out of `entries`, leaving them empty, and
// gives them: what letting go of the entries would release.
template <typename Entries>
std::vector<TValeur> DetachObjects(Entries& entries) {
  std::vector<TValeur> objects;
  for (auto& entry : entries) {
    TValeur& v = ValueOf(entry);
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
