/*
 * Searches the added libraries in name order; the first match wins, a miss leaves text untouched.
 */
#include "vtqdonnee/info_barem.h"

bool TRessourceManager::Load(int id, std::string& text) const {
  for (const std::string& library : libraries_) {
    const auto found = texts_.find({library, id});
    if (found != texts_.end()) {
      text = found->second;
      return true;
    }
  }
  return false;
}
