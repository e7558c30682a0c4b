// The report engine's access to the data registry of ywnkeeper, loaded by
// name: open keys closed by scope, and typed reads with a fallback.
#pragma once

#include <cstdint>
#include <string>

#include "ywnkeeper/data_registry.h"

namespace vrdengine::registre {

// The registry, null when the library, its entry point or the host's
// registry is missing.
IDataRegistry* Ywnstore();

// An open key, closed when the object goes out of scope.
class Cle {
 public:
  explicit Cle(IDataRegistry& store) : _store(store) {}
  ~Cle() { fermer(); }
  Cle(const Cle&) = delete;
  Cle& operator=(const Cle&) = delete;
  bool ouvrir(int32_t parent, const char* path);
  bool creer(int32_t parent, const char* path);
  bool ouvrir_ou_creer(int32_t parent, const char* path) { return ouvrir(parent, path) || creer(parent, path); }
  // The index-th child key of `parent`, in order.
  bool ouvrir_enfant(int32_t parent, int32_t index);
  void fermer();
  int32_t handle() const { return _handle; }

 private:
  IDataRegistry& _store;
  int32_t _handle = -1;
};

std::string Texte(IDataRegistry& store, int32_t handle, const char* path, const std::string& defaut = {});
bool Booleen(IDataRegistry& store, int32_t handle, const char* path, bool defaut);
int32_t Entier(IDataRegistry& store, int32_t handle, const char* path, int32_t defaut);
// The number of child keys of the key of `handle`.
int32_t NombreEnfants(IDataRegistry& store, int32_t handle);

}  // namespace vrdengine::registre
