#include "vtqdonnee/donnee_2035.h"
#include "vtqdonnee/donnee_2072.h"

namespace {

// Direction 1 gives every letter the object's value or none; 0 stores the
// letters that have a value.
void transfert(TValeursLettres& objet, structListeLettres* list, int32_t direction) {
  if (direction != kChampVersTexte) {
    objet.TransfertValeurs(list, direction);
    return;
  }
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    const std::string* value = objet.Get(l->numero);
    ChangeTexteLettre(l, value != nullptr ? value->c_str() : nullptr);
  }
}

}  // namespace

void TItem2035::TransfertLettres(structListeLettres* list, int32_t direction) { transfert(*this, list, direction); }

void TCreerLettrage_2035::Execute(structListeLettres** list, bool) { Dictionnaire2035().CreeListe(list); }

namespace dmqfiscal2072 {

void TDonneeBase2072::Transfert(structListeLettres* list, TIndex, int32_t direction) {
  transfert(*this, list, direction);
}

void TDonneeBase2072::moulinette(const TMoulinetteInfo& info) {
  ++conversions_;
  derniereConversion_ = info.versionDossier;
  valeursAvantConversion_ = Count();
}

}  // namespace dmqfiscal2072

void TCreerLettrage_2072::Execute(structListeLettres** list, bool) { Dictionnaire2072().CreeListe(list); }
