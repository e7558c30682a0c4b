#include "vtqdonnee/annexes_2725.h"

#include <cstdint>
#include <iterator>

namespace {
constexpr int16_t kLettresFormulaire2725[] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3020, 3021, 3022};
constexpr int16_t kLettresElement2725[] = {3100, 3101, dmqfiscal2725::kLettreCategorie, 3103, 3104};
constexpr int32_t kCategoriesFixes[] = {1, 18, 21};
}  // namespace

namespace dmqfiscal2725 {

int32_t TDonneeAnnexe4::getCategorie() const {
  const std::string* texte = Get(kLettreCategorie);
  return texte != nullptr ? static_cast<int32_t>(LitEntierLettre(texte->c_str(), INT32_MIN, INT32_MAX)) : 0;
}

// The category is kept as its text and read as a number: under strict
// reading a list whose category is none is refused (LitEntierLettre), before
// the element takes it and after the element has given it.
void TDonneeAnnexe4::Transfert(structListeLettres* list, TIndex index, int32_t direction) {
  const auto verifieCategorie = [list] {
    for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
      if (l->numero == kLettreCategorie) LitEntierLettre(l->texte, INT32_MIN, INT32_MAX);
    }
  };
  if (direction == kTexteVersChamp) verifieCategorie();
  TDonneeBase::Transfert(list, index, direction);
  if (direction == kChampVersTexte) verifieCategorie();
}

void TDonneeAnnexe4ISF::InitListe() {
  elements_.clear();
  index_ = 0;
  for (int32_t categorie : kCategoriesFixes) {
    TDonneeAnnexe4 element;
    element.Set(kLettreCategorie, std::to_string(categorie));
    elements_.push_back(element);
  }
}

int TDonneeAnnexe4ISF::getElementCateg(int32_t categorie) {
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].getCategorie() == categorie) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace dmqfiscal2725

void CreeLettrageDISF(structListeLettres** list, int32_t mode) {
  if (list == nullptr) return;
  const int16_t* debut = mode == 0 ? std::begin(kLettresFormulaire2725) : std::begin(kLettresElement2725);
  const int16_t* fin = mode == 0 ? std::end(kLettresFormulaire2725) : std::end(kLettresElement2725);
  for (const int16_t* n = debut; n != fin; ++n) AjouteLettre(list, *n, nullptr, 0, 0, 1, 0);
}
