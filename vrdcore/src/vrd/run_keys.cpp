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

// How many trees held by the host may wait under one key for it to let go,
// and how many names a run tries for the tree it puts aside.
constexpr int kMaxAside = 64;

// The names under "Edition" that the run at `depth` puts the enclosing run's
// tree aside under: the n-th it tries.
const std::string kEnclosing = std::string(kDossier) + " (englobant ";
std::string EnclosingName(int depth, int n) {
  return kEnclosing + std::to_string(depth) + (n == 1 ? std::string() : "-" + std::to_string(n)) + ")";
}

// The path of `key` under `parent` (empty: the key the handle designates).
std::string InPath(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "/" + key;
}

// The name the n-th tree held by the host is put aside under.
std::string HeldName(const char* name, int n) { return std::string(name) + " (tenu " + std::to_string(n) + ")"; }

// Removes the children of `parent` whose names begin with `prefix` and that
// no one holds: the registry refuses to remove a tree while a key of it is
// open, so what the host or a run holds stays.
void RemoveUnheld(IDataRegistry& store, int32_t handle, const std::string& parent, const std::string& prefix) {
  const bool clean = store.GetFirstError() == YWN_OK;
  // The children are listed, not looked for one name after the other: the
  // registry logs every key looked for and missing.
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
  for (const std::string& tree : aside) store.RemoveKey(handle, InPath(parent, tree).c_str());
  if (clean) store.ResetFirstError();
}

}  // namespace

void sweep_aside(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name) {
  RemoveUnheld(store, handle, parent, std::string(name) + " (tenu ");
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
  // Trees left under the names enclosing trees are put aside under, that
  // no run keeps (each keeps its own open) and no one holds, go first.
  RemoveUnheld(*store, DN_SETUP_HANDLE, kEdition, kEnclosing);
  // The enclosing tree is held open while it is aside: its handle finds it
  // again whatever it is named meanwhile, and nothing removes it.
  int32_t tree = -1;
  if (store->OpenDomain(DN_SETUP_HANDLE, kEditionDossier, &tree) != YWN_OK) return;
  for (int n = 1; n <= kMaxAside; ++n) {
    // The registry refuses a name another key there holds.
    const int32_t code = store->RenameKey(tree, nullptr, EnclosingName(_depth, n).c_str());
    if (code == YWN_OK) {
      _aside = tree;
      return;
    }
    if (code != YWN_KEY_EXISTS) break;
  }
  store->CloseDomain(tree);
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
    if (_aside >= 0) {
      // The very tree put aside, whatever the host named it meanwhile.
      store->RenameKey(_aside, nullptr, kDossier);
      store->CloseDomain(_aside);
    }
    // The enclosing run's windows find their tree again (or none, as they
    // left it).
    TGestionLectureYwnstoreEdition::DossierRendu(_dossier);
  }
  if (g_runs == 0) {
    // The last run over: trees put aside for the host that it let go of
    // since go now rather than at the next run, and so do trees left under
    // the names enclosing trees are put aside under (no run keeps one now).
    sweep_aside(*store, DN_SETUP_HANDLE, kEdition, kDossier);
    sweep_aside(*store, DN_SETUP_HANDLE, kEditionDossier, kRapportTemporaire);
    RemoveUnheld(*store, DN_SETUP_HANDLE, kEdition, kEnclosing);
  }
}

}  // namespace vrd::detail
