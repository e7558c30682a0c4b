// The GUIDs under which a tax household's declarations are written. The
// households list them before the declarations walk writes the declarations,
// so both take them from here: a form without a GUID gets one the first time
// either asks, and keeps it.
#pragma once

#include <string>

class TDonneeIR;

namespace vtqtransfer {

struct GuidsFoyer {
  std::string d2042, d2044, d2047, d2074, bouclier;
};

// The shields of both years travel as one declaration, under the year-N GUID.
GuidsFoyer GuidsDuFoyer(TDonneeIR& foyer);

}  // namespace vtqtransfer
