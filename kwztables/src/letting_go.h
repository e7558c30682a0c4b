// Letting go of the objects that a server's values hold, once the server no
// longer holds them.
#pragma once

#include <new>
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
// gives them: what letting go of the entries would release. Throws
// std::bad_alloc, `entries` untouched, when there is no memory to hold them.
template <typename Entries>
std::vector<TValeur> DetachObjects(Entries& entries) {
  size_t count = 0;
  for (auto& entry : entries) count += ValueOf(entry).GetType() == TValeur::kInterface ? 1 : 0;
  std::vector<TValeur> objects;
  objects.reserve(count);  // the one allocation: nothing moves before it
  for (auto& entry : entries) {
    TValeur& v = ValueOf(entry);
    if (v.GetType() == TValeur::kInterface) objects.push_back(static_cast<TValeur&&>(v));
  }
  return objects;
}

// Lets go of `objects`, one after the other. A server of this library that
// goes meanwhile hands its own values here too: on one thread they are let
// go of after those already waiting, by the outermost call, so that a chain
// of servers nested to any depth goes without a call per level. Never
// throws: an object there is no memory to keep waiting is let go of at once.
void LetGo(std::vector<TValeur>&& objects) noexcept;

// The values of code 12 of `entries`, taken out to be let go of once the
// entries are gone (DetachObjects). Never throws: where there is no memory
// to take them out, each is let go of in its place, one after the other,
// and none is given.
template <typename Entries>
std::vector<TValeur> ObjectsOrLetGo(Entries& entries) noexcept {
  try {
    return DetachObjects(entries);
  } catch (const std::bad_alloc&) {
  }
  for (auto& entry : entries) {
    TValeur& v = ValueOf(entry);
    if (v.GetType() == TValeur::kInterface) {
      const TValeur going(static_cast<TValeur&&>(v));
    }
  }
  return {};
}

}  // namespace kwz
