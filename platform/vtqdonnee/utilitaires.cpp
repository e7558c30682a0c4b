/*
 * Maps one release code to its label and keeps the yes/no settings in one process-wide map.
 */
#include "vtqdonnee/utilitaires.h"

#include <map>

namespace {
// Built on the first call, so usable during static initialisation.
std::map<int32_t, bool>& items() {
  static std::map<int32_t, bool> i;
  return i;
}
}  // namespace

std::string getNumeroVersion(const std::string& code) { return code == "L2012" ? "2012.2" : std::string(); }

bool LectureItemOuiNonDefautNon(int32_t item) {
  const auto found = items().find(item);
  return found != items().end() && found->second;
}

void EcritureItemOuiNon(int32_t item, bool oui) { items()[item] = oui; }
void EffaceItemsOuiNon() { items().clear(); }
