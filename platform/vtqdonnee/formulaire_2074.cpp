#include "vtqdonnee/formulaire_2074.h"

#include <iterator>

namespace {
constexpr int16_t kLettresFormulaire[] = {3600, 3601, 3912, 3949, 4062};
constexpr int16_t kLettresCession[] = {3700, 3701, 3702};
}  // namespace

void TDeclaration2074::Ajoute_Un_Titre(TTables_2074::TYPE_TITRE type) {
  switch (type) {
    case TTables_2074::TITRE_INTERMEDIAIRE: valeurs_.getVMCalculIF().emplace_back(); break;
    case TTables_2074::TITRE_INDIRECT: valeurs_.getVMCalculContribuable().emplace_back(); break;
    case TTables_2074::TITRE_DIRECT: valeurs_.getVMCalculIFMixte().emplace_back(); break;
    case TTables_2074::TITRE_PEA: titres_.getPEA().emplace_back(); break;
    case TTables_2074::TITRE_FCIMT: titres_.getFCIMT().emplace_back(); break;
  }
}

void CreeLettrageD2074(structListeLettres** list, int32_t mode) {
  if (list == nullptr) return;
  const int16_t* debut = mode == 0 ? std::begin(kLettresFormulaire) : std::begin(kLettresCession);
  const int16_t* fin = mode == 0 ? std::end(kLettresFormulaire) : std::end(kLettresCession);
  for (const int16_t* n = debut; n != fin; ++n) AjouteLettre(list, *n, nullptr, 0, 0, 1, 0);
}
