// Access to the process-wide data registry of ywnkeeper, loaded by name.
#pragma once

#include <cstdint>

#include "vrdengine/profil_rapports.h"
#include "ywnkeeper/data_registry.h"

namespace vrd::detail {

// Loads the registry library "ywnkeeper.dll" by name (found beside this
// library first; loaded again at each call, never unloaded) and asks its
// GetYwnstore for the registry. The pointer is null when the library, its
// entry point or the host's registry is missing. The registry is borrowed:
// its owner is ywnkeeper.
void LoadYwnstore(IDataRegistry** registry);

// The registry for work of the report component's own, which leaves the
// first error the registry keeps for the host as it found it: a key looked
// for and not found is no error of the host's. Null when it cannot be bound.
class QuietRegistry {
 public:
  QuietRegistry() {
    LoadYwnstore(&_store);
    _clean = _store != nullptr && _store->GetFirstError() == YWN_OK;
  }
  ~QuietRegistry() {
    if (_clean && _store != nullptr) _store->ResetFirstError();
  }
  QuietRegistry(const QuietRegistry&) = delete;
  QuietRegistry& operator=(const QuietRegistry&) = delete;

  IDataRegistry* get() const { return _store; }

 private:
  IDataRegistry* _store = nullptr;
  bool _clean = false;
};

// An open key of the registry, closed when the object goes out of scope.
class RegistryKey {
 public:
  explicit RegistryKey(IDataRegistry& store) : _store(store) {}
  ~RegistryKey() { close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens `path` under `parent`; true when the key opened.
  bool open(int32_t parent, const char* path) {
    close();
    return _store.OpenDomain(parent, path, &_handle) == YWN_OK && _handle >= 0;
  }
  // Opens `path` under `parent`, creating it when missing.
  bool open_or_create(int32_t parent, const char* path) {
    return open(parent, path) || create(parent, path);
  }
  // Creates `path` under `parent` and opens it; true when it was created.
  bool create(int32_t parent, const char* path) {
    close();
    _store.CreateDomain(parent, path, &_handle);
    return _handle >= 0;
  }
  void close() {
    if (_handle >= 0) _store.CloseDomain(_handle);
    _handle = -1;
  }
  int32_t handle() const { return _handle; }

 private:
  IDataRegistry& _store;
  int32_t _handle = -1;
};

// The keys of the report component under the setup domain, as the report
// engine reads them.
inline constexpr const char* kEdition = vrdengine::profil::kEdition;
inline constexpr const char* kDossier = "Dossier";  // under kEdition
inline constexpr const char* kEditionDossier = vrdengine::profil::kDossier;
inline constexpr const char* kSelectionRapport = vrdengine::profil::kSelectionRapport;
inline constexpr const char* kRapportTemporaire = vrdengine::profil::kRapportTemporaire;

}  // namespace vrd::detail
