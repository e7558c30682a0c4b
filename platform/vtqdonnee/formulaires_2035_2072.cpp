#include "vtqdonnee/donnee_2035.h"
#include "vtqdonnee/donnee_2072.h"

void TCreerLettrage_2035::Execute(structListeLettres** list, bool) { Dictionnaire2035().CreeListe(list); }

namespace dmqfiscal2072 {

void TDonneeBase2072::Transfert(structListeLettres* list, TIndex, int32_t direction) {
  TransfertToutesLettres(list, direction);
}

void TDonneeBase2072::moulinette(const TMoulinetteInfo& info) {
  ConvertitListe(info);
  ++conversions_;
  derniereConversion_ = info.versionDossier;
  valeursAvantConversion_ = Count();
}

}  // namespace dmqfiscal2072

void TCreerLettrage_2072::Execute(structListeLettres** list, bool) { Dictionnaire2072().CreeListe(list); }
