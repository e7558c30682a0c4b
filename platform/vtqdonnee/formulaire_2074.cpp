/*
 * Adds empty securities to the 2074 declaration and builds its letter lists. The type of a
 * security alone decides which list it joins, in valeurs_ or in titres_.
 */
#include "vtqdonnee/formulaire_2074.h"

#include <iterator>

namespace {
// The form's own letters, in the order of its dictionary.
constexpr int16_t kLettresFormulaire2074[] = {
    3600, 3601, 3602, 3603, 3815, 3816, 3190, 3191, 3192, 3193, 3194, 3195, 3708, 3949, 3950, 3951,
    3912, 3910, 3946, 3954, 4062, 4063, 4064, 4065, 4066, 4067, 4068, 4069, 4070, 4071, 4072, 4073,
    4074, 4151, 4152, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4109, 4110,
    4111, 4138, 4129, 4120, 4121, 4122, 4123, 4124, 4125, 4126, 4127, 4128, 4139, 4140, 4141, 4142,
    4143, 4144, 4145, 4146, 4147, 4148, 4113, 4114, 4115, 4116, 4117, 4118, 4119};
constexpr int16_t kLettresCession[] = {3700, 3701, 3702};
}  // namespace

// The new entry goes at the end of its list with default values. The list names do not echo the
// types, so follow the cases: TITRE_DIRECT goes to getVMCalculIFMixte, TITRE_INDIRECT to
// getVMCalculContribuable.
void TDeclaration2074::Ajoute_Un_Titre(TTables_2074::TYPE_TITRE type) {
  switch (type) {
    case TTables_2074::TITRE_INTERMEDIAIRE: valeurs_.getVMCalculIF().emplace_back(); break;
    case TTables_2074::TITRE_INDIRECT: valeurs_.getVMCalculContribuable().emplace_back(); break;
    case TTables_2074::TITRE_DIRECT: valeurs_.getVMCalculIFMixte().emplace_back(); break;
    case TTables_2074::TITRE_PEA: titres_.getPEA().emplace_back(); break;
    case TTables_2074::TITRE_FCIMT: titres_.getFCIMT().emplace_back(); break;
  }
}

// Mode 0 takes the form's own letters, any other mode the three of a cession; a null list pointer
// is ignored.
void CreeLettrageD2074(structListeLettres** list, int32_t mode) {
  if (list == nullptr) return;
  const int16_t* debut = mode == 0 ? std::begin(kLettresFormulaire2074) : std::begin(kLettresCession);
  const int16_t* fin = mode == 0 ? std::end(kLettresFormulaire2074) : std::end(kLettresCession);
  for (const int16_t* n = debut; n != fin; ++n) AjouteLettre(list, *n, nullptr, 0, 0, 1, 0);
}
