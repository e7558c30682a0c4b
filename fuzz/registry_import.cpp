// The registry's text import: the input is a file imported under a fresh key.
// An import answers YWN_OK or YWN_FAILED; a refused one leaves the key empty,
// and an accepted one exports to a text that imports again into a tree that
// exports to the same text: every name and value comes back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/fuzz_target.h"
#include "ywnkeeper/data_registry.h"

namespace {

struct Registry {
  IDataRegistry* reg = nullptr;
  std::string folder;
  Registry() {
    CreateYwnstore();
    GetYwnstore(&reg);
    char name[] = "/tmp/fuzz_registry_XXXXXX";
    if (::mkdtemp(name) == nullptr) fuzz::Fail("mkdtemp");
    folder = name;
  }
  ~Registry() {
    std::remove((folder + "/in.txt").c_str());
    std::remove((folder + "/out.txt").c_str());
    ::rmdir(folder.c_str());
  }
};

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t Children(IDataRegistry* reg, const char* path) {
  int32_t n = -1;
  reg->GetNbChildDomains(DN_SETUP_HANDLE, path, &n);
  return n;
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  static Registry r;
  IDataRegistry* reg = r.reg;
  const std::string in = r.folder + "/in.txt";
  const std::string out = r.folder + "/out.txt";
  {
    std::ofstream file(in, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  int32_t target = -1;
  if (reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &target) != YWN_OK) Fail("cannot create the target key");
  const int32_t code = reg->Import(target, "", in.c_str(), 0);
  if (code != YWN_OK && code != YWN_FAILED) Fail("import answered neither YWN_OK nor YWN_FAILED");
  if (code == YWN_FAILED && Children(reg, "Cible") != 0) Fail("a refused import changed the target");
  if (code == YWN_OK) {
    if (reg->Export(DN_SETUP_HANDLE, "Cible", out.c_str(), 0) != YWN_OK) Fail("an imported tree does not export");
    int32_t again = -1;
    if (reg->CreateDomain(DN_SETUP_HANDLE, "Encore", &again) != YWN_OK) Fail("cannot create the second key");
    if (reg->Import(again, "", out.c_str(), 0) != YWN_OK) Fail("an exported tree does not import again");
    reg->CloseDomain(again);
    const std::string first = Contents(out);
    if (reg->Export(DN_SETUP_HANDLE, "Encore/Cible", out.c_str(), 0) != YWN_OK) Fail("a copy does not export");
    if (Contents(out) != first) Fail("a tree read back from its export exports differently");
    reg->RemoveKey(DN_SETUP_HANDLE, "Encore");
  }
  reg->CloseDomain(target);
  if (reg->RemoveKey(DN_SETUP_HANDLE, "Cible") != YWN_OK) Fail("the target key cannot be removed");
}
