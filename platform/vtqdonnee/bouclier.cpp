/*
 * Hands list creation to DictionnaireBF and letter transfers to the given TBouclier, ignoring a
 * null one.
 */
#include "vtqdonnee/bouclier.h"

#include "vtqdonnee/formulaires.h"

void CreeLettrageBF(structListeLettres** list, int32_t) { DictionnaireBF().CreeListe(list); }

void TransfertBF(structListeLettres* list, TBouclier* bouclier, int16_t direction) {
  if (bouclier != nullptr) bouclier->TransfertLettres(list, direction);
}
