/*
 * Builds the letter lists of three advice blocks, each from its own table of letter numbers, and
 * moves values between such a list and its block through one shared transfer.
 */
#include "ltr42/conseil.h"

namespace {

// The letters of each block. 9901 to 9903 are working letters of the
// advice screens that the 2042 dictionary does not name.
constexpr int16_t kLettresPERP[] = {62, 63, 9901, 0};
constexpr int16_t kLettresMadelin[] = {24, 25, 9902, 0};
constexpr int16_t kLettresVELDOR[] = {40, 41, 45, 46, 9903, 0};

// The tables are walked up to their closing 0, so a table without one would be read past its end.
void creeListeConseil(structListeLettres** list, const int16_t* numeros) {
  for (; *numeros != 0; ++numeros) AjouteLettre(list, *numeros, nullptr, 0, 0, 1, 0);
}

// The null test stands before the member call, which needs a block; a null list is passed on as it
// is.
void transfert(structListeLettres* list, TValeursLettres* block, int32_t direction) {
  if (block != nullptr) block->TransfertValeurs(list, direction);
}

}  // namespace

void CreeLettragePERP(structListeLettres** list, int32_t) { creeListeConseil(list, kLettresPERP); }
void TransfertPERP(structListeLettres* list, TDataPERP* block, int32_t direction) {
  transfert(list, block, direction);
}
void CreeLettrageMadelin(structListeLettres** list, int32_t) { creeListeConseil(list, kLettresMadelin); }
void TransfertMadelin(structListeLettres* list, TDataMadelin* block, int32_t direction) {
  transfert(list, block, direction);
}
void CreeLettrageVELDOR(structListeLettres** list, int32_t) { creeListeConseil(list, kLettresVELDOR); }
void TransfertConseilValMob(structListeLettres* list, TConseilValMob* block, int32_t direction) {
  transfert(list, block, direction);
}
