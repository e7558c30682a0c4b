/*
 * Keeps one text per letter number and moves these texts to and from a list of letters. Both
 * transfers walk the chain from its first letter, whichever one is passed.
 */
#include "zvlist/valeurs.h"

const std::string* TValeursLettres::Get(int16_t numero) const {
  const auto found = valeurs_.find(numero);
  return found == valeurs_.end() ? nullptr : &found->second;
}

void TValeursLettres::TransfertValeurs(structListeLettres* list, int32_t direction) {
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (direction == kChampVersTexte) {
      if (const std::string* value = Get(l->numero)) ChangeTexteLettre(l, value->c_str());
    } else if (l->texte != nullptr) {
      // When a number occurs twice, the later text wins; a letter without text leaves the stored
      // value alone.
      valeurs_[l->numero] = l->texte;
    }
  }
}

void TValeursLettres::TransfertToutesLettres(structListeLettres* list, int32_t direction) {
  if (direction != kChampVersTexte) {
    TransfertValeurs(list, direction);
    return;
  }
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    const std::string* valeur = Get(l->numero);
    // Unlike TransfertValeurs, a letter with no stored value loses its text.
    ChangeTexteLettre(l, valeur != nullptr ? valeur->c_str() : nullptr);
  }
}
