// A host of a runtime installation that loads the income-tax scale model's
// library by name, as hosts load their plug-ins, before anything has loaded
// it: the installation holds it under its versioned file name only
// ("libvtqtaxlogic.so.1"), and the name asked for is the one the model's
// name singleton gives ("libvtqtaxlogic.so"). Then the study exchange's
// library by its Windows name, whose soname number is not the first one
// ("libvtqtransfer.so.2").
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tmdBaremeIR.h"
#include "wyq/assert.h"
#include "wyq/loader.h"

namespace {

const char* const kModelLibrary = "libvtqtaxlogic.so";
const char* const kExchangeLibrary = "vtqtransfer.dll";

// A failed step: what it was, and why.
int Fail(int code, const char* step) {
  std::printf("%s: %s\n", step, wyq::loader::LastError().c_str());
  return code;
}

}  // namespace

int main() {
  if (wyq::loader::Find(kModelLibrary) != nullptr) return Fail(30, "loaded before the host loads it");
  // None loaded: loaded by name, from the versioned file alone.
  wyq::loader::Handle library = wyq::loader::Load(kModelLibrary);
  if (library == nullptr) return Fail(31, "not loaded by name");
  if (wyq::loader::Find(kModelLibrary) != library) return Fail(32, "not found once loaded");
  using Create = TModelAbstract* (*)(TInfoBarem*);
  auto create = reinterpret_cast<Create>(wyq::loader::Symbol(library, "CreeModelBaremeIR"));
  if (create == nullptr) return Fail(33, "no CreeModelBaremeIR");
  Dl_info file{};
  if (dladdr(reinterpret_cast<void*>(create), &file) == 0 || file.dli_fname == nullptr) return 36;
  const std::string loaded = file.dli_fname;
  const std::string versioned = "/libvtqtaxlogic.so.1";
  std::printf("loaded %s\n", loaded.c_str());
  if (loaded.size() < versioned.size() ||
      loaded.compare(loaded.size() - versioned.size(), versioned.size(), versioned) != 0)
    return 37;
  {
    // The model finds its own library, the one the host loaded.
    TInfoBarem info;
    std::unique_ptr<TModelAbstract> model(create(&info));
    if (!model) return 34;
    for (const wyq::AssertReport& report : wyq::Assert::Reports()) {
      std::printf("assertion %s: %s\n", report.expression.c_str(), report.message.c_str());
    }
    if (!wyq::Assert::Reports().empty()) return 35;
  }
  wyq::loader::Release(library);
  std::puts("model library loaded by name");

  // Loaded from its versioned file, under its own soname number.
  wyq::loader::Handle exchange = wyq::loader::Load(kExchangeLibrary);
  if (exchange == nullptr) return Fail(40, "exchange library not loaded by name");
  link_map* map = nullptr;
  if (dlinfo(exchange, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) return 41;
  std::printf("loaded %s\n", map->l_name);
  if (std::string(map->l_name).find("/libvtqtransfer.so.") == std::string::npos) return 42;
  if (wyq::loader::Find(kExchangeLibrary) != exchange) return Fail(43, "exchange library not found once loaded");
  wyq::loader::Release(exchange);
  std::puts("exchange library loaded by name");
  return 0;
}
