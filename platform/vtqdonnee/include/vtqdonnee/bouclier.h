// The tax shield of a tax household for one year.
#pragma once

#include <cstdint>

#include "vtqdonnee/donnee_base.h"

class TBouclier : public TDonneeBaseGuid {};

// Builds the empty shield list (every letter of the shield dictionary).
void CreeLettrageBF(structListeLettres** list, int32_t mode);
// Direction 1: the shield's values to the list; 0: the list to the shield.
// A null shield does nothing.
void TransfertBF(structListeLettres* list, TBouclier* bouclier, int16_t direction);
