#include "vtqdonnee/donnee_base.h"

void TDonneeBase::TransfertLettres(structListeLettres* list, int32_t direction) {
  TransfertToutesLettres(list, direction);
}
