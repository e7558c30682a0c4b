#include "wyqmisc/profile_reg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "wyq/loader.h"
#include "ywnkeeper/data_registry.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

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
  std::string refused;
  return ImportYwnstore(file, key, refused);
}

bool TWqrProfileReg::ImportYwnstore(const char* file, const char* key, std::string& refused) {
  refused.clear();
  IDataRegistry* store = Registry();
  if (store == nullptr || !valid(file, key)) return false;
  try {
    // The registry takes the same lock again for its read: held here, its
    // refusal comes with its reason.
    const wyq::file::FileLock lock(file, wyq::file::FileLock::Kind::Shared);
    // Into the key as it is, unopened: the list it heads keeps the item its
    // user chose should the import fail (opening it goes back to the first).
    const int32_t read = store->Import(DN_SETUP_HANDLE, key, file, 0);
    if (read != YWN_KEY_MISSING) return read == YWN_OK;
    int32_t handle = -1;
    if (store->CreateDomain(DN_SETUP_HANDLE, key, &handle) != YWN_OK) return false;
    store->CloseDomain(handle);
    if (store->Import(DN_SETUP_HANDLE, key, file, 0) == YWN_OK) return true;
    store->RemoveKey(DN_SETUP_HANDLE, key);
    return false;
  } catch (const wyq::file::Error& e) {
    // No file there, nor its folder: a file that cannot be read, as when
    // only the file is missing.
    if (e.code() != ENOENT && e.code() != ENOTDIR) refused = e.what();
    return false;
  }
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
