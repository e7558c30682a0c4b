#include "wyqmisc/profile_reg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "wyq/loader.h"
#include "ywnkeeper/data_registry.h"
#include "wyqfile/atomic_file.h"

IDataRegistry* TWqrProfileReg::Registry() {
  IDataRegistry* store = nullptr;
  wyq::loader::Handle library = wyq::loader::Load("ywnkeeper.dll");
  if (library == nullptr) return nullptr;
  auto get = reinterpret_cast<GetYwnstoreFunction>(wyq::loader::Symbol(library, "GetYwnstore"));
  if (get != nullptr) get(&store);
  return store;
}

namespace {

bool valid(const char* file, const char* key) { return file != nullptr && *file != '\0' && key != nullptr; }

}  // namespace

bool TWqrProfileReg::ImportYwnstore(const char* file, const char* key) {
  IDataRegistry* store = Registry();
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
  IDataRegistry* store = Registry();
  if (store == nullptr || !valid(file, key)) return false;
  // The registry writes the temporary file by its name; it lands on `file`
  // only when the whole export succeeded.
  try {
    wyq::file::AtomicFile out(file);
    if (store->Export(DN_SETUP_HANDLE, key, out.path().c_str(), 0) != YWN_OK) return false;
    out.Commit();
    return true;
  } catch (const wyq::file::Error&) {
    return false;
  }
}
