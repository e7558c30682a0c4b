/*
 * Ties a library's loading and release to the lifetime of a Module object.
 */
#include "wyqmisc/module.h"

#include <stdexcept>

#include "wyq/loader.h"

namespace wyq {

// Must not be inlined: the return address has to lie in the code constructing the module.
__attribute__((noinline)) Module::Module(const std::string& fileName, bool throwOnFailure)
    : fileName_(fileName), handle_(loader::Load(fileName, __builtin_return_address(0))) {
  if (handle_ == nullptr && throwOnFailure) throw std::runtime_error(loader::LastError());
}

Module::~Module() { loader::Release(handle_); }

void* Module::EntryPoint(const char* name) const {
  return handle_ != nullptr ? loader::Symbol(handle_, name) : nullptr;
}

}  // namespace wyq
