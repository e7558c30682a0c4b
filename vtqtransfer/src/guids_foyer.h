// The GUIDs under which a tax household's declarations are written. A form
// without a GUID gets one the first time it is asked for, and keeps it: the
// households list their declarations by these GUIDs before the declarations
// walk writes the declarations themselves. A GUID is a text of the host's,
// which ends at its first NUL; one of less than two characters counts as
// none: the readers do not take an id that short as the form's GUID.
#pragma once

#include <string>

#include "formulaires_communs.h"
#include "wyqmisc/wyqmisc.h"

class TDonneeIR;
class TDonneeVestra;

namespace vtqtransfer {

// The form object's GUID, generated and stored back when it has none.
template <class Formulaire>
std::string GuidDuFormulaire(Formulaire& formulaire) {
  std::string guid = formulaire.getGuid().c_str();
  if (!EstGuid(guid)) {
    guid = KLB::GenerateStringGUID();
    formulaire.setGuid(guid);
  }
  return guid;
}

// The shields of both years travel as one declaration, under the year-N
// GUID; a GUID made for it goes to the year N-1 shield too when that one has
// none either.
std::string GuidDesBoucliers(TDonneeIR& foyer);

struct GuidsFoyer {
  std::string d2042, d2044, d2047, d2074, bouclier;
};

// The five, in the order the household lists them.
GuidsFoyer GuidsDuFoyer(TDonneeIR& foyer);

// Before a study's households and declarations are written: every form the
// declarations walk writes gets a GUID of its own, as the text carries it. A
// form without one, or holding one that a form before it in the walk holds
// (a household the host copied, one GUID given to two forms), gets a new
// one, as a form without a GUID does; the year N-1 shield that went with
// the year-N one follows it.
void DonneGuidsPropres(TDonneeVestra& donnee);

}  // namespace vtqtransfer
