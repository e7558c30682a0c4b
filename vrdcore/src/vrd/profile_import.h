// Bringing a profile file into the data registry around a dialog or a run.
#pragma once

#include <string>

#include "wyqmisc/profile_reg.h"
#include "ywnstore.h"

namespace vrd {
class VrdImpl;
}

namespace vrd::detail {

// Fails with the assertion "Implémentation non instanciée" without one.
void check_impl(const VrdImpl* impl);
// Replaces "Edition/Dossier" with the profile's tree; fails when the registry
// or the file cannot be reached.
void import_profile(const std::string& file);
// Writes "Edition/Dossier" back into the profile file; fails when it cannot.
void export_profile(const std::string& file);

}  // namespace vrd::detail
