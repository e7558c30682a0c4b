#include "run_keys.h"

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

}  // namespace

bool clear_key(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name) {
  // A key looked for and not found, or held, is no error of the host's.
  const bool clean = store.GetFirstError() == YWN_OK;
  const auto path = [&parent](const std::string& key) { return parent.empty() ? key : parent + "/" + key; };
  const std::string target = path(name);
  bool cleared = store.ExistKey(handle, target.c_str()) != YWN_OK || store.RemoveKey(handle, target.c_str()) == YWN_OK;
  for (int n = 1; !cleared && n <= kMaxAside; ++n) {
    const std::string aside = std::string(name) + " (tenu " + std::to_string(n) + ")";
    const std::string where = path(aside);
    if (store.ExistKey(handle, where.c_str()) == YWN_OK && store.RemoveKey(handle, where.c_str()) != YWN_OK) continue;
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
  const Registry registry;
  IDataRegistry* store = registry.get();
  if (store == nullptr || store->ExistKey(DN_SETUP_HANDLE, kEditionDossier) != YWN_OK) return;
  const std::string aside = AsideName("englobant", _depth);
  if (store->RenameKey(DN_SETUP_HANDLE, kEditionDossier, aside.c_str()) == YWN_OK) _aside = aside;
}

RunKeys::~RunKeys() {
  --g_runs;
  if (!_replaced) return;
  const Registry registry;
  IDataRegistry* store = registry.get();
  if (store == nullptr) return;
  // What the inner run left goes; left open by someone, it is put out of the
  // way all the same.
  clear_key(*store, DN_SETUP_HANDLE, kEdition, kDossier);
  if (!_aside.empty())
    store->RenameKey(DN_SETUP_HANDLE, (std::string(kEdition) + "/" + _aside).c_str(), kDossier);
}

}  // namespace vrd::detail
