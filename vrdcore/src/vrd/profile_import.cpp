#include "profile_import.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "run_keys.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/logger.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::detail {
namespace {

// Takes "Edition/Dossier" out of the way of the run's own report: removed,
// or put aside when the host holds a key of it. Fails when it cannot.
void clear_edition_tree(IDataRegistry& store, const std::string& what) {
  if (!clear_key(store, DN_SETUP_HANDLE, kEdition, kDossier))
    throw std::runtime_error("Impossible de mettre en place " + what + " : traitement refusé.");
}

// Fails when a report of the profile is no longer in the registry.
void check_reports(const ImportedProfile& profile) {
  std::vector<std::string> present = TGestionLectureYwnstoreEdition::NomsRapports(kEditionDossier);
  for (const std::string& nom : profile.reports) {
    const auto found = std::find(present.begin(), present.end(), nom);
    if (found == present.end())
      throw std::runtime_error("Impossible d'exporter le profil " + profile.file + " : le rapport " + nom +
                               " n'est plus dans le registre.");
    present.erase(found);
  }
}

}  // namespace

ImportedProfile import_profile(const std::string& file) {
  IDataRegistry* store = nullptr;
  LoadYwnstore(&store);
  if (store == nullptr) throw std::runtime_error("DataRegistry is untraceable");
  // The run works on its own profile only, never on a tree the host holds.
  clear_edition_tree(*store, "le profil " + file);
  TGestionLectureYwnstoreEdition::NouveauDossier();
  ImportedProfile profile;
  profile.file = file;
  // What a half-read profile would show is not the host's report: the run is
  // refused, for the reason the file's lock was refused when it was.
  std::string refused;
  if (!profile.copy.read(file, refused))
    throw std::runtime_error("Impossible d'importer le profil " + file + " : " +
                             (refused.empty() ? std::string("traitement refusé.") : refused));
  profile.reports = TGestionLectureYwnstoreEdition::NomsRapports(kEditionDossier);
  return profile;
}

void clear_for_manual_report() {
  IDataRegistry* store = nullptr;
  LoadYwnstore(&store);
  // Without a registry the report's visit says so.
  if (store == nullptr) return;
  clear_edition_tree(*store, "le rapport");
  TGestionLectureYwnstoreEdition::NouveauDossier();
}

void export_profile(const ImportedProfile& profile, bool shown) {
  try {
    check_reports(profile);
    profile.copy.save();
  } catch (const std::exception&) {
    if (shown) WYQ_STATEMENT("Les modifications du profil " + profile.file + " n'ont pas pu être enregistrées.", 2, "");
    throw;
  }
}

}  // namespace vrd::detail
