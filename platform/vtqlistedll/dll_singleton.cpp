/*
 * Asks dladdr which loaded file holds GetInstance, and so learns the path and name of the library
 * this code is linked into; the work is done once, at the first GetInstance call, and both texts
 * stay empty if the lookup fails.
 */
#include "vtqlistedll/dll_singleton.h"

#include <dlfcn.h>

TDllsingleton::TDllsingleton() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&TDllsingleton::GetInstance), &info) != 0 && info.dli_fname != nullptr) {
    cheminDll_ = info.dli_fname;
    const auto cut = cheminDll_.find_last_of('/');
    nomDll_ = cut == std::string::npos ? cheminDll_ : cheminDll_.substr(cut + 1);
    // A versioned file ("libx.so.1.2.0") is named as the loader names it: "libx.so".
    const auto so = nomDll_.find(".so.");
    if (so != std::string::npos) nomDll_.resize(so + 3);
  }
}

TDllsingleton* TDllsingleton::GetInstance() {
  static TDllsingleton instance;
  return &instance;
}
