// The adviser's blocks of a study record that travel as letter lists named in
// the form-2042 dictionary: the PERP and Madelin retirement-savings advice,
// and the securities advice (whose builder and transfer stand in for the
// securities form library's).
#pragma once

#include <cstdint>

#include "zvlist/valeurs.h"
#include "zvlist/zvlist.h"

struct TDataPERP : TValeursLettres {};
struct TDataMadelin : TValeursLettres {};
struct TConseilValMob : TValeursLettres {};

// Builders: append one letter without value per letter of the block, in
// order. Transfers: direction 1 block to list, 0 list to block; a null list
// or block does nothing.
void CreeLettragePERP(structListeLettres** list, int32_t mode);
void TransfertPERP(structListeLettres* list, TDataPERP* block, int32_t direction);
void CreeLettrageMadelin(structListeLettres** list, int32_t mode);
void TransfertMadelin(structListeLettres* list, TDataMadelin* block, int32_t direction);
void CreeLettrageVELDOR(structListeLettres** list, int32_t mode);
void TransfertConseilValMob(structListeLettres* list, TConseilValMob* block, int32_t direction);
