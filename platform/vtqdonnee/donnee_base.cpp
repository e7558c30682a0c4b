#include "vtqdonnee/donnee_base.h"

void TDonneeBase::TransfertLettres(structListeLettres* list, int32_t direction) {
  if (direction != kChampVersTexte) {
    TransfertValeurs(list, direction);
    return;
  }
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    const std::string* valeur = Get(l->numero);
    ChangeTexteLettre(l, valeur != nullptr ? valeur->c_str() : nullptr);
  }
}
