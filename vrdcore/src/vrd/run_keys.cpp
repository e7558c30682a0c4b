#include "run_keys.h"

#include <vector>

#include "vrdengine/lecture_ywnstore.h"
#include "ywnstore.h"

namespace vrd::detail {
namespace {

// The runs going on, in every facade and report list of the process.
int g_runs = 0;

// The registry without disturbing the first error it keeps for the host: a
// key looked for and not found is no error of the host's.
class Registry {
 public:
  Registry() {
    LoadYwnstore(&_store);
    _clean = _store != nullptr && _store->GetFirstError() == YWN_OK;
  }
  ~Registry() {
    if (_clean) _store->ResetFirstError();
  }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  IDataRegistry* get() const { return _store; }

 private:
  IDataRegistry* _store = nullptr;
  bool _clean = false;
};

// The name under "Edition" of what the run at `depth` keeps aside.
std::string AsideName(const char* what, int depth) {
  return std::string(kDossier) + " (" + what + " " + std::to_string(depth) + ")";
}

// How many trees held by the host may wait under one key for it to let go.
constexpr int kMaxAside = 64;

// The path of `key` under `parent` (empty: the key the handle designates).
std::string InPath(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "/" + key;
}

// The name the n-th tree held by the host is put aside under.
std::string HeldName(const char* name, int n) { return std::string(name) + " (tenu " + std::to_string(n) + ")"; }

}  // namespace

void sweep_aside(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name) {
  const bool clean = store.GetFirstError() == YWN_OK;
  // The children are listed, not looked for one name after the other: the
  // registry logs every key looked for and missing.
  const std::string prefix = std::string(name) + " (tenu ";
  const char* path = parent.empty() ? nullptr : parent.c_str();
  std::vector<std::string> aside;
  int32_t count = 0;
  if (store.GetNbChildDomains(handle, path, &count) != YWN_OK) count = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t child = -1;
    if (store.OpenChildDomainAt(handle, path, i, &child) != YWN_OK) continue;
    char text[256] = {};
    if (store.GetDomainName(child, text, sizeof text) == YWN_OK && std::string(text).rfind(prefix, 0) == 0)
      aside.emplace_back(text);
    store.CloseDomain(child);
  }
  // The registry refuses to remove a tree while a key of it is open.
  for (const std::string& tree : aside) store.RemoveKey(handle, InPath(parent, tree).c_str());
  if (clean) store.ResetFirstError();
}

bool clear_key(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name) {
  // A key looked for and not found, or held, is no error of the host's.
  const bool clean = store.GetFirstError() == YWN_OK;
  sweep_aside(store, handle, parent, name);
  const std::string target = InPath(parent, name);
  bool cleared = store.ExistKey(handle, target.c_str()) != YWN_OK || store.RemoveKey(handle, target.c_str()) == YWN_OK;
  for (int n = 1; !cleared && n <= kMaxAside; ++n) {
    const std::string aside = HeldName(name, n);
    if (store.ExistKey(handle, InPath(parent, aside).c_str()) == YWN_OK) continue;  // still held
    cleared = store.RenameKey(handle, target.c_str(), aside.c_str()) == YWN_OK;
    break;
  }
  if (clean) store.ResetFirstError();
  return cleared;
}

RunKeys::RunKeys() : _depth(++g_runs) {}

void RunKeys::replace() {
  if (_depth == 1 || _replaced) return;
  _replaced = true;
  _dossier = TGestionLectureYwnstoreEdition::DossierEnPlace();
  const Registry registry;
  IDataRegistry* store = registry.get();
  if (store == nullptr || store->ExistKey(DN_SETUP_HANDLE, kEditionDossier) != YWN_OK) return;
  const std::string aside = AsideName("englobant", _depth);
  if (store->RenameKey(DN_SETUP_HANDLE, kEditionDossier, aside.c_str()) == YWN_OK) _aside = aside;
}

RunKeys::~RunKeys() {
  --g_runs;
  if (!_replaced && g_runs > 0) return;
  const Registry registry;
  IDataRegistry* store = registry.get();
  if (store == nullptr) return;
  if (_replaced) {
    // What the inner run left goes; left open by someone, it is put out of
    // the way all the same.
    clear_key(*store, DN_SETUP_HANDLE, kEdition, kDossier);
    if (!_aside.empty()) store->RenameKey(DN_SETUP_HANDLE, (std::string(kEdition) + "/" + _aside).c_str(), kDossier);
    // The enclosing run's windows find their tree again (or none, as they
    // left it).
    TGestionLectureYwnstoreEdition::DossierRendu(_dossier);
  }
  if (g_runs == 0) {
    // The last run over: trees put aside for the host that it let go of
    // since go now rather than at the next run.
    sweep_aside(*store, DN_SETUP_HANDLE, kEdition, kDossier);
    sweep_aside(*store, DN_SETUP_HANDLE, kEditionDossier, kRapportTemporaire);
  }
}

}  // namespace vrd::detail
