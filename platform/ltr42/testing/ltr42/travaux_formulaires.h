// What the stand-ins of the host's form objects record of the work they are
// asked to do and that leaves no trace in the objects (the release
// conversions, the study's coherence pass and its carrying forward of
// results), for the tests that check that the suite asks for it. Not part of
// the objects' interface: this folder is given to test programs only, and
// nothing of it is installed.
//
// Each thread records its own, without any lock, the latest entries only: a
// thread that works for ever keeps no more than kGardees of them.
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace ltr42::travaux {

constexpr size_t kGardees = 4096;

enum class Genre { Conversion, Coherence, MiseAJourReports };

struct Travail {
  Genre genre;
  const void* objet;  // the object asked, at its address then
  std::string type;   // its class, as typeid names it
  // For a conversion: the release it was given, whether the civil status
  // follows the tax data, and how many values the object held then.
  std::string version;
  bool miseAJourAuto = false;
  size_t valeursAvant = 0;
};

// The work recorded on this thread since the last Oublie, oldest first.
const std::vector<Travail>& Travaux();
void Oublie();
// Append an entry (the stand-ins call them); none when memory runs out: the
// work asked goes on without it.
void EnregistreConversion(const void* objet, const std::type_info& type, const std::string& version,
                          bool miseAJourAuto, size_t valeursAvant) noexcept;
void EnregistreTravail(Genre genre, const void* objet, const std::type_info& type) noexcept;

// How many entries of that kind name the object at that address.
size_t Nombre(Genre genre, const void* objet);
// How many entries of that kind name an object of class T (copies of the
// object asked included, which a collection holds at another address).
template <class T>
size_t NombreDuType(Genre genre) {
  size_t n = 0;
  for (const Travail& t : Travaux()) n += t.genre == genre && t.type == typeid(T).name() ? 1 : 0;
  return n;
}
// The last conversion of the object at that address; null when none.
const Travail* DerniereConversion(const void* objet);

}  // namespace ltr42::travaux
