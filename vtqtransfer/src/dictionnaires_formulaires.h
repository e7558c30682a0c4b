// The letter dictionaries of the forms whose sections are letter lists, by
// form index, with the prefix that makes a full letter name.
#pragma once

#include <cstdint>
#include <string>

#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_2725.h"
#include "vtqdonnee/formulaires.h"

namespace vtqtransfer {

struct DictionnaireFormulaire {
  int32_t (*nom)(int16_t numero, char* buffer, int32_t size);
  int16_t (*numero)(const char* nom);
  const char* prefixe;
};

// By form index: 2035, 2042, 2044, 2047, 2072, 2074, wealth tax, tax shield.
// Each unit holds its own copy (as the functions below that read it): an
// inline variable whose address is taken is a unique symbol, which keeps the
// library loaded after dlclose.
static constexpr DictionnaireFormulaire kDictionnairesFormulaires[] = {
    {Lettrage2035_GetNom, StringAsId35, "ID35_"}, {Lettrage2042_GetNom, StringAsId42, "ID42_"},
    {Lettrage2044_GetNom, StringAsId44, "ID44_"}, {Lettrage2047_GetNom, StringAsId47, "ID47_"},
    {Lettrage2072_GetNom, StringAsId72, "ID72_"}, {Lettrage2074_GetNom, StringAsId74, "ID74_"},
    {LettrageISF_GetNom, StringAsIdISF, "IDISF_"}, {LettrageBF_GetNom, StringAsIdBF, "IDBF_"},
};

// The dictionary of a form index, null outside 0 to 7.
static inline const DictionnaireFormulaire* DictionnaireParIndice(int formulaire) {
  constexpr int kNombre = static_cast<int>(sizeof kDictionnairesFormulaires / sizeof kDictionnairesFormulaires[0]);
  return formulaire >= 0 && formulaire < kNombre ? &kDictionnairesFormulaires[formulaire] : nullptr;
}

// The dictionary whose prefix begins a full letter name, null when none does.
static inline const DictionnaireFormulaire* DictionnaireParPrefixe(const std::string& nomComplet) {
  for (const DictionnaireFormulaire& dictionnaire : kDictionnairesFormulaires) {
    if (nomComplet.rfind(dictionnaire.prefixe, 0) == 0) return &dictionnaire;
  }
  return nullptr;
}

}  // namespace vtqtransfer
