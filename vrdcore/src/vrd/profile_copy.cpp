#include "profile_copy.h"

#include <stdexcept>

#include "profile_merge.h"
#include "run_keys.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqmisc/profile_reg.h"
#include "ywnstore.h"

namespace vrd::detail {
namespace {

// The key of the setup domain a profile file is read into, and a merged
// tree written from, beside the run's own tree; removed afterwards.
constexpr const char* kAside = "VrdFusionProfil";
const std::string kAsideDossier = std::string(kAside) + "/" + kDossier;

IDataRegistry& Store(const QuietRegistry& registry) {
  if (registry.get() == nullptr) throw std::runtime_error("DataRegistry non accessible.");
  return *registry.get();
}

// Writes `tree` (a "Dossier" with its subtree) into `file`.
bool Export(IDataRegistry& store, const std::string& file, const TreeCopy& tree) {
  if (!clear_key(store, DN_SETUP_HANDLE, std::string(), kAside)) return false;
  int32_t aside = -1;
  if (store.CreateDomain(DN_SETUP_HANDLE, kAside, &aside) != YWN_OK) return false;
  const bool built = WriteKeys(store, aside, tree);
  store.CloseDomain(aside);
  const bool written = built && TWqrProfileReg::ExportYwnstore(file.c_str(), kAsideDossier.c_str());
  store.RemoveKey(DN_SETUP_HANDLE, kAside);
  return written;
}

}  // namespace

TreeCopy ProfileCopy::InPlace() {
  const QuietRegistry registry;
  return CopyKey(Store(registry), DN_SETUP_HANDLE, kEditionDossier).value_or(TreeCopy());
}

std::optional<TreeCopy> ProfileCopy::InFile(const std::string& file) {
  const QuietRegistry registry;
  IDataRegistry& store = Store(registry);
  if (!clear_key(store, DN_SETUP_HANDLE, std::string(), kAside)) return std::nullopt;
  std::optional<TreeCopy> tree;
  if (TWqrProfileReg::ImportYwnstore(file.c_str(), kAside))
    tree = CopyKey(store, DN_SETUP_HANDLE, kAsideDossier.c_str()).value_or(TreeCopy());
  store.RemoveKey(DN_SETUP_HANDLE, kAside);
  return tree;
}

bool ProfileCopy::read(const std::string& file, std::string& refused) {
  _file = file;
  _read.reset();
  // Read under the file's lock: never half-written by another process.
  if (!TWqrProfileReg::ImportYwnstore(file.c_str(), kEdition, refused)) return false;
  _read = InPlace();
  _dossier = TGestionLectureYwnstoreEdition::DossierEnPlace();
  return true;
}

void ProfileCopy::save() const {
  if (!_read) return;
  const std::string refused = "Impossible d'exporter le profil " + _file;
  if (TGestionLectureYwnstoreEdition::DossierEnPlace() != _dossier)
    throw std::runtime_error(refused + " : son dossier n'est plus en place dans le registre.");
  const TreeCopy mine = InPlace();
  if (mine == *_read) return;
  if (mine.empty()) throw std::runtime_error(refused);
  const QuietRegistry registry;
  IDataRegistry& store = Store(registry);
  try {
    // No other process writes the file from its read here to the write.
    const wyq::file::FileLock lock(_file);
    const std::optional<TreeCopy> theirs = InFile(_file);
    // A file that holds no profile now (emptied, overwritten by something
    // else) is not one the run can put its changes onto.
    if (!theirs || (theirs->empty() && !_read->empty()))
      throw std::runtime_error(refused + " : il ne peut plus être lu.");
    // What the run changed, put onto what the file holds: nothing to write
    // when the run only wrote again what it read.
    const TreeCopy merged = MergeChanges(*_read, mine, *theirs);
    if (merged == *theirs) return;
    const bool written = merged == mine ? TWqrProfileReg::ExportYwnstore(_file.c_str(), kEditionDossier)
                                        : !merged.empty() && Export(store, _file, merged);
    if (!written) throw std::runtime_error(refused);
  } catch (const wyq::file::Error& e) {
    throw std::runtime_error(refused + " : " + e.what());
  }
}

}  // namespace vrd::detail
