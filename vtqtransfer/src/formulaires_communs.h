// What the form sections share: the household they work on, the release
// test of the file being read, and the letter list of one item.
#pragma once

#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

#include "altova/exception.h"
#include "altova/schema_types.h"
#include "versions.h"
#include "vtqdonnee/donnee_vestra.h"
#include "zvlist/zvlist.h"

namespace vtqtransfer {

// Form 2042's index among the letter dictionaries (dictionnaires_formulaires.h).
inline constexpr int kFormulaire2042 = 1;

// The yes/no setting (no by default) that has letters without a value written too.
inline constexpr int32_t kItemLettresVides = 49;

// The current tax household, null when the study has none at that index.
inline TDonneeIR* FoyerCourant(TDonneeVestra& donnee) {
  return donnee.getDonneeIR(donnee.GetParamVestra()->getIndiceDonneeIR());
}

// A file of another release than the running one: its letters are converted.
inline bool EstAncienneVersion(const std::string& version) {
  return !version.empty() && version != VersionCourante();
}

// An `id` long enough to be a GUID.
inline bool EstGuid(const std::string& id) { return id.size() > 1; }

// A number written into a letter is read back as a number: an infinity or a
// NaN, which no reader takes for one, refuses the export instead
// (altova::CXmlException), naming the value (`quoi`).
inline void VerifieNombreFini(double valeur, const std::string& quoi) {
  if (std::isfinite(valeur)) return;
  throw altova::CXmlException(0, quoi + " (« " + (std::isnan(valeur) ? "NaN" : valeur > 0 ? "+infini" : "-infini") +
                                     " ») n'est pas un nombre que le texte puisse porter");
}

// "du foyer fiscal n° 2": the current household, counted from 1.
inline std::string DuFoyerCourant(TDonneeVestra& donnee) {
  return "du foyer fiscal n° " + std::to_string(donnee.GetParamVestra()->getIndiceDonneeIR() + 1);
}

// A text the host keeps in a string of its own, as the host reads it: up to
// its first NUL. The text carries no more of it.
inline std::string TexteHote(const std::string& texte) { return texte.c_str(); }

// The ids of one list's items: each position is written into one stream,
// whose text becomes the item's id, and the stream is emptied.
class IdsDesItems {
 public:
  IdsDesItems() { flux_.imbue(std::locale::classic()); }
  altova::CSchemaString Id(size_t position) {
    flux_ << position;
    altova::CSchemaString id(flux_.str());
    flux_.str("");
    return id;
  }

 private:
  std::ostringstream flux_;
};

// The decimal text of an item's position.
inline altova::CSchemaString IdPosition(size_t position) { return altova::CSchemaString(std::to_string(position)); }

}  // namespace vtqtransfer
