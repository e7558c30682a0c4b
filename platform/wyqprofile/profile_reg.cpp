#include "wyqmisc/profile_reg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "wyq/loader.h"
#include "ywnkeeper/data_registry.h"

namespace {

IDataRegistry* registry() {
  IDataRegistry* store = nullptr;
  wyq::loader::Handle library = wyq::loader::Load("ywnkeeper.dll");
  if (library == nullptr) return nullptr;
  auto get = reinterpret_cast<GetYwnstoreFunction>(wyq::loader::Symbol(library, "GetYwnstore"));
  if (get != nullptr) get(&store);
  return store;
}

bool valid(const char* file, const char* key) { return file != nullptr && *file != '\0' && key != nullptr; }

}  // namespace

bool TWqrProfileReg::ImportYwnstore(const char* file, const char* key) {
  IDataRegistry* store = registry();
  if (store == nullptr || !valid(file, key)) return false;
  int32_t handle = -1;
  if (store->OpenDomain(DN_SETUP_HANDLE, key, &handle) != YWN_OK &&
      store->CreateDomain(DN_SETUP_HANDLE, key, &handle) != YWN_OK) {
    return false;
  }
  store->CloseDomain(handle);
  return store->Import(DN_SETUP_HANDLE, key, file, 0) == YWN_OK;
}

bool TWqrProfileReg::ExportYwnstore(const char* file, const char* key) {
  IDataRegistry* store = registry();
  if (store == nullptr || !valid(file, key)) return false;
  std::string temporary = std::string(file) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  ::close(fd);
  if (store->Export(DN_SETUP_HANDLE, key, temporary.c_str(), 0) != YWN_OK ||
      std::rename(temporary.c_str(), file) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
