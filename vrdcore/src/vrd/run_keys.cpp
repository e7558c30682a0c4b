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

}  // namespace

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
  // What the inner run left goes; left open by someone, it is renamed out of
  // the way all the same.
  if (store->ExistKey(DN_SETUP_HANDLE, kEditionDossier) == YWN_OK &&
      store->RemoveKey(DN_SETUP_HANDLE, kEditionDossier) != YWN_OK)
    store->RenameKey(DN_SETUP_HANDLE, kEditionDossier, AsideName("imbriqué", _depth).c_str());
  if (!_aside.empty())
    store->RenameKey(DN_SETUP_HANDLE, (std::string(kEdition) + "/" + _aside).c_str(), kDossier);
}

}  // namespace vrd::detail
