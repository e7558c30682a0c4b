#include "vtqlistedll/dll_singleton.h"

#include <dlfcn.h>

TDllsingleton::TDllsingleton() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&TDllsingleton::GetInstance), &info) != 0 && info.dli_fname != nullptr) {
    const std::string path = info.dli_fname;
    const auto cut = path.find_last_of('/');
    name_ = cut == std::string::npos ? path : path.substr(cut + 1);
    // A versioned file ("libx.so.1.2.0") is named as the loader names it: "libx.so".
    const auto so = name_.find(".so.");
    if (so != std::string::npos) name_.resize(so + 3);
  }
}

TDllsingleton* TDllsingleton::GetInstance() {
  static TDllsingleton instance;
  return &instance;
}
