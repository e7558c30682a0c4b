/*
 * Builds a report profile in the registry, exports it to a file and leaves the registry without
 * it. EcrireProfil writes the selection and one numbered domain per report, and EcrireElements
 * fills each with its elements, calling itself for chapters. Handles opened through Creer are
 * closed by the function that asked for them.
 */
#include "profil_fixture.h"

#include "vrdengine/profil_rapports.h"
#include "wyqmisc/profile_reg.h"

namespace vrd::test {
namespace {

using namespace vrdengine::profil;

int32_t Creer(IDataRegistry& reg, int32_t parent, const std::string& path) {
  int32_t handle = -1;
  reg.CreateDomain(parent, path.c_str(), &handle);
  return handle;
}

void EcrireElements(IDataRegistry& reg, int32_t parent, const std::vector<ElementProfil>& elements) {
  const int32_t liste = Creer(reg, parent, kElements);
  int n = 0;
  for (const ElementProfil& e : elements) {
    // Names follow position, E1, E2 and so on, starting again in each nested list, so equal titles
    // do not collide.
    const int32_t h = Creer(reg, liste, "E" + std::to_string(++n));
    reg.SetDataString(h, kTitre, e.titre.c_str());
    reg.SetDataBoolean(h, kPresenceUser, e.coche);
    if (e.modele_titre) reg.SetDataString(h, kModeleTitre, e.modele_titre);
    // The first match decides: a module name wins over both flags, and an element with none of
    // them is written as a chapter, even when its list is empty.
    if (!e.nom_dll.empty()) {
      reg.SetDataString(h, "Identifiant/NomDll", e.nom_dll.c_str());
      reg.SetDataInteger(h, "Identifiant/Numero", e.numero);
    } else if (e.sommaire) {
      reg.SetDataBoolean(h, kSommaire, true);
    } else if (e.page_utilisateur) {
      reg.SetDataBoolean(h, kPageUtilisateur, true);
    } else {
      EcrireElements(reg, h, e.elements);
    }
    reg.CloseDomain(h);
  }
  reg.CloseDomain(liste);
}

}  // namespace

bool EcrireProfil(IDataRegistry& reg, const std::string& file, const std::vector<RapportProfil>& rapports,
                  int32_t selection) {
  // Clears what an earlier profile left, which would otherwise be exported along with this one.
  reg.RemoveKey(DN_SETUP_HANDLE, kDossier);
  const int32_t dossier = Creer(reg, DN_SETUP_HANDLE, kDossier);
  reg.SetDataInteger(dossier, kSelectionRapport, selection);
  const int32_t liste = Creer(reg, dossier, kRapports);
  int n = 0;
  for (const RapportProfil& r : rapports) {
    const int32_t h = Creer(reg, liste, "R" + std::to_string(++n));
    reg.SetDataString(h, kNom, r.nom.c_str());
    EcrireElements(reg, h, r.elements);
    reg.CloseDomain(h);
  }
  reg.CloseDomain(liste);
  reg.CloseDomain(dossier);
  // The result is held until the key is removed, so a failed export cleans up too.
  const bool ok = TWqrProfileReg::ExportYwnstore(file.c_str(), kDossier);
  reg.RemoveKey(DN_SETUP_HANDLE, kDossier);
  return ok;
}

}  // namespace vrd::test
