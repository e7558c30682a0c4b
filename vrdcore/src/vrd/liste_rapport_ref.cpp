#include "vrd/liste_rapport_ref.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "guarded_call.h"
#include "profile_copy.h"
#include "run_keys.h"
#include "wyqmisc/profile_reg.h"
#include "ywnstore.h"

namespace vrd {
namespace {

using detail::RegistryKey;

const char* const kUnitListeRapportRef = "src/vrd/liste_rapport_ref";

IDataRegistry& registry() {
  IDataRegistry* store = nullptr;
  detail::LoadYwnstore(&store);
  if (store == nullptr) throw std::runtime_error("DataRegistry non accessible.");
  return *store;
}

// The registry keys down to "SelectionRapport", open while the object lives.
struct SelectionKeys {
  explicit SelectionKeys(IDataRegistry& store) : edition(store), dossier(store), selection(store) {
    opened = edition.open(DN_SETUP_HANDLE, detail::kEdition) && dossier.open(edition.handle(), detail::kDossier) &&
             selection.open(dossier.handle(), detail::kSelectionRapport);
  }
  // Members are destroyed in reverse order: the innermost key closes first.
  RegistryKey edition;
  RegistryKey dossier;
  RegistryKey selection;
  bool opened = false;
};

// The reference selection while a load has not read one from its file (the
// file not there, or not read: its lock refused, the system failing the
// read): no selection index, so it is never written back over the one the
// file holds.
constexpr int32_t kReferenceNonLue = INT32_MIN;

// The imported tree does not stay in the registry, however the run ends.
struct ImportedTreeRemoved {
  IDataRegistry& store;
  ~ImportedTreeRemoved() { store.RemoveKey(DN_SETUP_HANDLE, detail::kEditionDossier); }
};

}  // namespace

ListeRapportRef::~ListeRapportRef() {
  // Without a profile file there is nothing to write back into.
  if (_modifie && !get_rapports().get_file().empty())
    detail::guarded_call(VRD_WHERE(kUnitListeRapportRef), "ListeRapportRef::~ListeRapportRef",
                         [this] { write_selection(); });
}

bool ListeRapportRef::load(const std::string& file) {
  return detail::guarded_call(VRD_WHERE(kUnitListeRapportRef), "ListeRapportRef::load", [&] {
    rapports().set_file(file);
    _selection_defaut = kReferenceNonLue;
    IDataRegistry& store = registry();
    detail::RunKeys run;
    run.replace();
    // A profile that is not there or that the registry cannot read leaves no
    // selection to read: no failure. One whose lock is refused (another
    // process writes it, or what a write in place killed left cannot be put
    // back) is not read, and the load fails with the reason.
    if (!detail::clear_key(store, DN_SETUP_HANDLE, detail::kEdition, detail::kDossier))
      throw std::runtime_error("Impossible d'importer le profil " + file);
    const ImportedTreeRemoved removed{store};
    std::string refused;
    if (!TWqrProfileReg::ImportYwnstore(file.c_str(), detail::kEdition, refused) && !refused.empty())
      throw std::runtime_error("Impossible d'importer le profil " + file + " : " + refused);
    SelectionKeys keys(store);
    if (keys.opened) {
      store.SelectDefaultValue();
      store.GetDataInteger(keys.dossier.handle(), detail::kSelectionRapport, &_selection_defaut);
      store.SelectValue();
      store.GetDataInteger(keys.dossier.handle(), detail::kSelectionRapport, &_selection);
    }
  });
}

void ListeRapportRef::select_rapport(int32_t index) {
  detail::guarded_call(VRD_WHERE(kUnitListeRapportRef), "ListeRapportRef::select_rapport", [&] {
    rapports().set_current_index(static_cast<unsigned>(index));
    _selection = index;
    _modifie = true;
  });
}

std::string ListeRapportRef::get_nom_rapport(int32_t index) {
  std::string nom;
  detail::guarded_call(VRD_WHERE(kUnitListeRapportRef), "ListeRapportRef::get_nom_rapport",
                       [&] { nom = rapports()[static_cast<unsigned>(index)].get_name(); });
  return nom;
}

void ListeRapportRef::write_selection() {
  IDataRegistry& store = registry();
  const std::string& file = get_rapports().get_file();
  detail::RunKeys run;
  run.replace();
  // The choice that cannot reach the profile is told, never dropped unsaid.
  detail::ProfileCopy profile;
  std::string refused;
  const bool imported =
      detail::clear_key(store, DN_SETUP_HANDLE, detail::kEdition, detail::kDossier) && profile.read(file, refused);
  const ImportedTreeRemoved removed{store};
  if (!imported)
    throw std::runtime_error("Impossible d'importer le profil " + file + (refused.empty() ? "" : " : " + refused));
  {
    SelectionKeys keys(store);
    if (keys.opened) {
      store.SelectDefaultValue();
      // One the load did not read stays as the file holds it (0 where the
      // file holds none, as a list that was never loaded writes).
      int32_t reference = 0;
      if (_selection_defaut != kReferenceNonLue ||
          store.GetDataInteger(keys.dossier.handle(), detail::kSelectionRapport, &reference) != YWN_OK)
        store.SetDataInteger(keys.dossier.handle(), detail::kSelectionRapport,
                             _selection_defaut != kReferenceNonLue ? _selection_defaut : reference);
      store.SelectValue();
      store.SetDataInteger(keys.dossier.handle(), detail::kSelectionRapport, _selection);
    }
  }
  // Written only when the selection differs from the file's.
  profile.save();
}

}  // namespace vrd
