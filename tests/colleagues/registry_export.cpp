// The registry's text export of a firm's key, 3000 text keys whose values
// carry the content's mark ("AAAA0042"), read back by the registry's import.
#include <string>
#include <vector>

#include "product_files.h"
#include "ywnkeeper/data_registry.h"

namespace colleagues {
// Named: the test program compiles its files together.
namespace registry_export {

constexpr int kKeys = 3000;

std::string KeyName(int i) { return "Cle" + Numbered(i); }
std::string Value(char mark, int i) { return std::string(4, mark) + Numbered(i); }

bool Write(const std::string& path, char mark) {
  IDataRegistry* registry = ProcessRegistry();
  int32_t handle = -1;
  if (registry == nullptr || registry->CreateDomain(DN_SETUP_HANDLE, "Cabinet", &handle) != YWN_OK) return false;
  bool set = true;
  for (int i = 0; i < kKeys; ++i) {
    set = set && registry->SetDataString(handle, KeyName(i).c_str(), Value(mark, i).c_str()) == YWN_OK;
  }
  registry->CloseDomain(handle);
  const bool written = set && registry->Export(DN_SETUP_HANDLE, "Cabinet", path.c_str(), 0) == YWN_OK;
  registry->RemoveKey(DN_SETUP_HANDLE, "Cabinet");
  return written;
}

// The import's answer code, and each key's value ("?" for a key missing).
Answer Read(const std::string& path, const std::string&) {
  Answer answer;
  IDataRegistry* registry = ProcessRegistry();
  int32_t handle = -1;
  if (registry == nullptr || registry->CreateDomain(DN_SETUP_HANDLE, "Lu", &handle) != YWN_OK) {
    return {true, "no registry", {}};
  }
  registry->CloseDomain(handle);
  int32_t code = YWN_OK;
  const std::string lines = ErrorLinesOf([&] { code = registry->Import(DN_SETUP_HANDLE, "Lu", path.c_str(), 0); });
  if (code != YWN_OK) return {true, "Import answered " + std::to_string(code) + ": " + lines, {}};
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "Lu/Cabinet/" + KeyName(i);
    char value[64] = {};
    answer.items.push_back(registry->GetDataString(DN_SETUP_HANDLE, key.c_str(), value, sizeof value) == YWN_OK ? value
                                                                                                                : "?");
  }
  registry->RemoveKey(DN_SETUP_HANDLE, "Lu");
  return answer;
}

std::vector<std::string> Expected(char mark) {
  std::vector<std::string> values;
  for (int i = 0; i < kKeys; ++i) values.push_back(Value(mark, i));
  return values;
}

}  // namespace registry_export

ProductFile RegistryExport() {
  return {"the registry's import (IDataRegistry::Import)", "cabinet.txt", registry_export::Write, registry_export::Read,
          registry_export::Expected};
}

}  // namespace colleagues
