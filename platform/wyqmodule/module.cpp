#include "wyq/module.h"

#include <atomic>

namespace wyq {
namespace {
std::atomic<uint32_t> g_errorMode{0};
}

uint32_t SetErrorMode(uint32_t mode) { return g_errorMode.exchange(mode); }

}  // namespace wyq

TWyqModule::TWyqModule(const std::string& libraryName, bool freeOnDestroy) : freeOnDestroy_(freeOnDestroy) {
  CWyqErrorMode quiet(wyq::SEM_FAILCRITICALERRORS | wyq::SEM_NOOPENFILEERRORBOX);
  handle_ = wyq::loader::Load(libraryName, __builtin_return_address(0));
}

TWyqModule::~TWyqModule() {
  if (IsValid() && freeOnDestroy_) wyq::loader::Release(handle_);
}

void* TWyqModule::Bind(wyq::loader::Handle module, const char* functionName) {
  return IsValid(module) ? wyq::loader::Symbol(module, functionName) : nullptr;
}
