/*
 * Moves the four fields of a foreign income to or from a letter list, and builds the lists of
 * letters. CreeLettrageD2047 adds the numbers and TRevenu2047::Transfert matches them to fields,
 * so a new field needs its number in both.
 */
#include "vtqdonnee/declaration_2047.h"

namespace {

constexpr int16_t kGeneral[] = {2501, 2502, 2503};
constexpr int16_t kLibelle = 2520;
constexpr int16_t kPays = 2521;
constexpr int16_t kMontantRevenuEtranger = 2522;
constexpr int16_t kImpotEtranger = 2523;
constexpr int16_t kRevenu[] = {kLibelle, kPays, kMontantRevenuEtranger, kImpotEtranger};

}  // namespace

namespace dmqfiscal2047 {

void TRevenu2047::Init() {
  TDonneeBase::Init();
  libelle_.clear();
  pays_.clear();
  montantRevenuEtranger_ = 0;
  impotEtranger_ = 0;
}

void TRevenu2047::Transfert(structListeLettres* list, TIndex, int32_t direction) {
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    // On reading, a letter without a text leaves its field as it was, as does a letter missing
    // from the list.
    if (direction == kTexteVersChamp && l->texte == nullptr) continue;
    switch (l->numero) {
      case kLibelle: TransfertString(libelle_, l->texte, direction); break;
      case kPays: TransfertString(pays_, l->texte, direction); break;
      case kMontantRevenuEtranger: TransfertDouble(&montantRevenuEtranger_, l->texte, direction); break;
      case kImpotEtranger: TransfertDouble(&impotEtranger_, l->texte, direction); break;
      default: break;
    }
  }
}

}  // namespace dmqfiscal2047

void CreeLettrageD2047(structListeLettres** list, int32_t mode) {
  if (list == nullptr) return;
  // Mode 0 adds the general letters, which TRevenu2047::Transfert skips; any other mode adds an
  // income's four.
  if (mode == 0) {
    for (int16_t numero : kGeneral) AjouteLettre(list, numero, nullptr, 0, 0, 1, 0);
  } else {
    for (int16_t numero : kRevenu) AjouteLettre(list, numero, nullptr, 0, 0, 1, 0);
  }
}
