/*
 * Holds the reports in order and gives them out by index; both access operators go through the
 * same bounds check, so a bad index throws AssertionError before the container is touched.
 */
#include "vrd/liste_rapport.h"

#include "assertion.h"

namespace vrd {
namespace {
const char* const kUnitListeRapport = "src/vrd/liste_rapport";
}

void ListeRapport::push_back(std::unique_ptr<Rapport>& rapport) { _liste.push_back(std::move(rapport)); }

unsigned ListeRapport::size() const { return static_cast<unsigned>(_liste.size()); }

void ListeRapport::check_index(unsigned index) const {
  // One comparison covers negative indexes too: the -1 that a caller casts to unsigned becomes
  // 4294967295 and fails. On an empty list every index fails.
  VRD_CHECK(index < size(), kUnitListeRapport, 2, "Indice hors limite", {{"index", index}});
}

Rapport& ListeRapport::operator[](unsigned index) {
  check_index(index);
  return _liste[index];
}

const Rapport& ListeRapport::operator[](unsigned index) const {
  check_index(index);
  return _liste[index];
}

}  // namespace vrd
