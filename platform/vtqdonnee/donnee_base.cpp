#include "vtqdonnee/donnee_base.h"

void TDonneeBase::Transfert(structListeLettres* list, TIndex, int32_t direction) {
  TransfertToutesLettres(list, direction);
}

void TDonneeBase::moulinette(const TMoulinetteInfo& info) {
  ConvertitListe(info);
  ++conversions_;
  derniereConversion_ = info.versionDossier;
  valeursAvantConversion_ = Count();
}
