// Bringing a profile file into the data registry around a dialog or a run.
#pragma once

#include <string>
#include <vector>

#include "wyqmisc/profile_reg.h"
#include "ywnstore.h"

namespace vrd {
class VrdImpl;
}

namespace vrd::detail {

// Fails with the assertion "Implémentation non instanciée" without one.
void check_impl(const VrdImpl* impl);
// Replaces "Edition/Dossier" with the profile's tree; fails when the registry
// or the file cannot be reached. Answers the names of the profile's reports.
std::vector<std::string> import_profile(const std::string& file);
// Before a report built by program is written into the registry: the
// profile tree an earlier run left in "Edition/Dossier" goes (put aside when
// the host holds a key of it), so that every output of the run, whichever
// way it reads the registry, finds that report as the only one. Fails when
// the tree can neither go nor be put aside.
void clear_for_manual_report();
// Writes "Edition/Dossier" back into the profile file; fails when it cannot.
// A report of `imported` (the names import_profile answered) that the
// registry no longer holds would be lost with the file's copy of it: the
// file is then kept as it is, and the export fails.
void export_profile(const std::string& file, const std::vector<std::string>& imported);

}  // namespace vrd::detail
