// A report's elements as the data registry holds them, one line each.
#pragma once

#include <string>
#include <vector>

#include "vrdengine/profil_rapports.h"
#include "ywnkeeper/data_registry.h"

namespace vrdscreens::test {

// "titre" of each element under the "Elements" key of `parent`, and of the
// elements under it, "(non coché)" after an unticked one, indented by depth.
inline std::vector<std::string> LignesElements(IDataRegistry& reg, int32_t parent, const std::string& indent = "") {
  using namespace vrdengine::profil;
  std::vector<std::string> lignes;
  int32_t elements = -1;
  if (reg.OpenDomain(parent, kElements, &elements) != YWN_OK) return lignes;
  for (int32_t i = 0;; ++i) {
    int32_t h = -1;
    if (reg.OpenChildDomainAt(elements, "", i, &h) != YWN_OK) break;
    char titre[256] = {};
    reg.GetDataString(h, kTitre, titre, sizeof titre);
    bool coche = true;
    reg.GetDataBoolean(h, kPresenceUser, &coche);
    lignes.push_back(indent + titre + (coche ? "" : " (non coché)"));
    const std::vector<std::string> dessous = LignesElements(reg, h, indent + "  ");
    lignes.insert(lignes.end(), dessous.begin(), dessous.end());
    reg.CloseDomain(h);
  }
  reg.CloseDomain(elements);
  return lignes;
}

}  // namespace vrdscreens::test
