// What the stand-ins of the host's form objects recorded of the work the
// exchange asked of them (ltr42/travaux_formulaires.h): the release
// conversions, the study's coherence pass and its carrying forward of
// results. A test forgets what came before (ltr42::travaux::Oublie) before
// the run it looks at.
#pragma once

#include <string>
#include <vector>

#include "ltr42/travaux_formulaires.h"

namespace vtqtransfer::test {

using ltr42::travaux::Genre;

// The conversions asked of the object at that address.
inline int Conversions(const void* objet) {
  return static_cast<int>(ltr42::travaux::Nombre(Genre::Conversion, objet));
}

// The conversions asked of objects of class T: a collection holds copies of
// the objects the exchange converted, at other addresses.
template <class T>
std::vector<ltr42::travaux::Travail> ConversionsDe() {
  std::vector<ltr42::travaux::Travail> found;
  for (const ltr42::travaux::Travail& t : ltr42::travaux::Travaux()) {
    if (t.genre == Genre::Conversion && t.type == typeid(T).name()) found.push_back(t);
  }
  return found;
}
template <class T>
int NombreDeConversionsDe() {
  return static_cast<int>(ConversionsDe<T>().size());
}

// The release the last conversion of the object at that address was given;
// empty when it was never converted.
inline std::string DerniereVersion(const void* objet) {
  const ltr42::travaux::Travail* t = ltr42::travaux::DerniereConversion(objet);
  return t != nullptr ? t->version : std::string();
}

inline int Coherences(const void* etude) {
  return static_cast<int>(ltr42::travaux::Nombre(Genre::Coherence, etude));
}
inline int MisesAJourReports(const void* etude) {
  return static_cast<int>(ltr42::travaux::Nombre(Genre::MiseAJourReports, etude));
}

}  // namespace vtqtransfer::test
