// Profile files as a host writes them: report types with their chapters and
// documents under "Edition/Dossier" (layout of vrdengine/profil_rapports.h),
// saved with the profile functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ywnkeeper/data_registry.h"

namespace vrd::test {

// The document module the profiles of the tests name.
inline constexpr const char* kModule = "vrddocumentstest.dll";

struct ElementProfil {
  std::string titre;
  std::string nom_dll;  // empty for a chapter, the table of contents or a user page
  int32_t numero = 0;
  std::vector<ElementProfil> elements;  // a chapter's elements
  bool coche = true;
  const char* modele_titre = nullptr;  // "TITRE_ISOLE", ...; none when null
  bool sommaire = false;               // the table of contents
  bool page_utilisateur = false;       // a page the user added
};

inline ElementProfil Doc(std::string titre, std::string nom_dll, int32_t numero, bool coche = true,
                         const char* modele_titre = nullptr) {
  ElementProfil e;
  e.titre = std::move(titre);
  e.nom_dll = std::move(nom_dll);
  e.numero = numero;
  e.coche = coche;
  e.modele_titre = modele_titre;
  return e;
}

// The report's table of contents.
inline ElementProfil Sommaire(std::string titre) {
  ElementProfil e;
  e.titre = std::move(titre);
  e.sommaire = true;
  return e;
}

// A page the user added, showing its title.
inline ElementProfil PageUtilisateur(std::string titre) {
  ElementProfil e;
  e.titre = std::move(titre);
  e.page_utilisateur = true;
  return e;
}

inline ElementProfil Chap(std::string titre, std::vector<ElementProfil> elements) {
  ElementProfil e;
  e.titre = std::move(titre);
  e.elements = std::move(elements);
  return e;
}

struct RapportProfil {
  std::string nom;
  std::vector<ElementProfil> elements;
};

// Writes the reports and the selection under "Edition/Dossier", exports it
// to `file` and removes "Edition/Dossier" again; false when the export failed.
bool EcrireProfil(IDataRegistry& reg, const std::string& file, const std::vector<RapportProfil>& rapports,
                  int32_t selection = 0);

}  // namespace vrd::test
