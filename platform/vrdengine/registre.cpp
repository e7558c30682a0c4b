/*
 * Wraps the registry's handle-based calls. Cle holds at most one open domain, closing it before
 * opening another and on destruction; the free functions read through a handle and turn a failed
 * call into the caller's fallback, or zero for a count. A negative handle means closed, so a
 * failed open passed on as parent makes the next open fail too.
 */
#include "registre.h"

#include <vector>

#include "wyqmisc/profile_reg.h"

namespace vrdengine::registre {

IDataRegistry* Ywnstore() { return TWqrProfileReg::Registry(); }

bool Cle::ouvrir(int32_t parent, const char* path) {
  // parent is a copied number: this object's own handle() passed here would name a domain that has
  // just been closed.
  fermer();
  if (parent < 0) return false;
  if (_store.OpenDomain(parent, path, &_handle) != YWN_OK) _handle = -1;
  return _handle >= 0;
}

bool Cle::creer(int32_t parent, const char* path) {
  fermer();
  if (parent < 0) return false;
  if (_store.CreateDomain(parent, path, &_handle) != YWN_OK) _handle = -1;
  return _handle >= 0;
}

bool Cle::ouvrir_enfant(int32_t parent, int32_t index) {
  fermer();
  if (parent < 0) return false;
  if (_store.OpenChildDomainAt(parent, "", index, &_handle) != YWN_OK) _handle = -1;
  return _handle >= 0;
}

void Cle::fermer() {
  if (_handle >= 0) _store.CloseDomain(_handle);
  _handle = -1;
}

std::string Texte(IDataRegistry& store, int32_t handle, const char* path, const std::string& defaut) {
  int32_t type = DR_NONE;
  if (store.GetTypeData(handle, path, &type) != YWN_OK || type != DR_STRING) return defaut;
  int32_t size = 0;
  if (store.GetSizeData(handle, path, &size) != YWN_OK || size < 0) return defaut;
  // One byte beyond the reported size leaves room for a terminator: size 5 gives 6 bytes. The
  // returned text ends at the first zero byte.
  std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
  if (store.GetDataString(handle, path, buffer.data(), static_cast<int32_t>(buffer.size())) != YWN_OK) return defaut;
  return std::string(buffer.data());
}

bool Booleen(IDataRegistry& store, int32_t handle, const char* path, bool defaut) {
  bool value = defaut;
  // Returns defaut rather than value, in case the failed call wrote to value.
  if (store.GetDataBoolean(handle, path, &value) != YWN_OK) return defaut;
  return value;
}

int32_t Entier(IDataRegistry& store, int32_t handle, const char* path, int32_t defaut) {
  int32_t value = defaut;
  if (store.GetDataInteger(handle, path, &value) != YWN_OK) return defaut;
  return value;
}

int32_t NombreEnfants(IDataRegistry& store, int32_t handle) {
  int32_t count = 0;
  if (store.GetNbChildDomains(handle, "", &count) != YWN_OK) return 0;
  return count;
}

}  // namespace vrdengine::registre
