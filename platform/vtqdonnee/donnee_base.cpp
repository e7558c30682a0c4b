/*
 * Supplies the base letter transfer, which covers all letters whatever the index, and a conversion
 * recorded with the count it leaves.
 */
#include "vtqdonnee/donnee_base.h"

#include <typeinfo>

#include "ltr42/travaux_formulaires.h"

void TDonneeBase::Transfert(structListeLettres* list, TIndex, int32_t direction) {
  TransfertToutesLettres(list, direction);
}

void TDonneeBase::moulinette(const TMoulinetteInfo& info) {
  ConvertitListe(info);
  ltr42::travaux::EnregistreConversion(this, typeid(*this), info.versionDossier, info.miseAJourAutoEtatCivil,
                                       Count());
}
