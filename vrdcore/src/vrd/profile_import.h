// Bringing a profile file into the data registry around a dialog or a run.
#pragma once

#include <string>
#include <vector>

#include "profile_copy.h"
#include "wyqmisc/profile_reg.h"
#include "ywnstore.h"

namespace vrd {
class VrdImpl;
}

namespace vrd::detail {

// Fails with the assertion "Implémentation non instanciée" without one.
void check_impl(const VrdImpl* impl);

// The profile a dialog or a run works on, and the names of its reports.
struct ImportedProfile {
  std::string file;
  ProfileCopy copy;
  std::vector<std::string> reports;
};

// Replaces "Edition/Dossier" with the profile's tree; fails when the registry
// or the file cannot be reached.
ImportedProfile import_profile(const std::string& file);
// Before a report built by program is written into the registry: the
// profile tree an earlier run left in "Edition/Dossier" goes (put aside when
// the host holds a key of it), so that every output of the run, whichever
// way it reads the registry, finds that report as the only one. Fails when
// the tree can neither go nor be put aside.
void clear_for_manual_report();
// Writes back into the profile file what the dialog or the run changed in
// "Edition/Dossier" (nothing when it changed nothing), keeping what another
// process saved there meanwhile; fails when it cannot, the file left as it
// is, and tells the user when `shown` (the run showed a window, where the
// user made the change). A report the profile had that the registry no
// longer holds would be lost with the file's copy of it: the file is then
// kept as it is, and the export fails.
void export_profile(const ImportedProfile& profile, bool shown);

}  // namespace vrd::detail
