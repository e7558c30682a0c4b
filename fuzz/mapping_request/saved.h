// A saved response read back by the binding and compared with the model of
// the run that saved it.
#pragma once

#include <string>

#include "mapping_request/request.h"
#include "mapping_request/world.h"

namespace fuzz::mapping {

// `creation`: the output root was saved (the input root otherwise);
// `retrograde`: the text was migrated back to 2.2.
void VerifieSauvegarde(const std::string& texte, const Run& run, bool creation, bool retrograde,
                       const Requete& requete);

}  // namespace fuzz::mapping
