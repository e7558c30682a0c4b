/*
 * Loads a library under a temporary error mode, looks up its functions and releases it if asked.
 * The mode is one process-wide number that guards swap and put back, so nested guards must end in
 * reverse order.
 */
#include "wyq/module.h"

#include <atomic>

#include "wyq/trace.h"

namespace wyq {
namespace {
std::atomic<uint32_t> g_errorMode{0};
}

// One atomic exchange, so no other thread's change can slip between reading the old mode and
// storing the new one.
uint32_t SetErrorMode(uint32_t mode) { return g_errorMode.exchange(mode); }

}  // namespace wyq

CWyqErrorMode::CWyqErrorMode(uint32_t mode) {
  wyq::Trace trace("CWyqErrorMode::CWyqErrorMode", "mode", mode);
  previous_ = wyq::SetErrorMode(mode);
}

CWyqErrorMode::~CWyqErrorMode() {
  wyq::Trace trace("CWyqErrorMode::~CWyqErrorMode");
  wyq::SetErrorMode(previous_);
}

TWyqModule::TWyqModule(const std::string& libraryName, bool freeOnDestroy) : freeOnDestroy_(freeOnDestroy) {
  wyq::Trace trace("TWyqModule::TWyqModule", "libraryName", libraryName, "freeOnDestroy", freeOnDestroy);
  // Lives until the constructor ends, so the previous mode returns after the load, whether or not
  // it succeeded.
  CWyqErrorMode quiet(wyq::SEM_FAILCRITICALERRORS | wyq::SEM_NOOPENFILEERRORBOX);
  handle_ = wyq::loader::Load(libraryName, __builtin_return_address(0));
}

TWyqModule::~TWyqModule() {
  wyq::Trace trace("TWyqModule::~TWyqModule");
  if (IsValid() && freeOnDestroy_) wyq::loader::Release(handle_);
}

wyq::loader::Handle TWyqModule::GetHandle() const {
  wyq::Trace trace("TWyqModule::GetHandle");
  return trace.result(handle_);
}

bool TWyqModule::IsValid() const {
  wyq::Trace trace("TWyqModule::IsValid");
  return trace.result(IsValid(handle_));
}

bool TWyqModule::IsValid(wyq::loader::Handle module) {
  wyq::Trace trace("TWyqModule::IsValid", "module", module);
  return trace.result(module != nullptr);
}

void* TWyqModule::Bind(wyq::loader::Handle module, const char* functionName) {
  wyq::Trace trace("TWyqModule::Bind", "module", module, "functionName", functionName);
  // A null handle gives null here without reaching the loader.
  return trace.result(IsValid(module) ? wyq::loader::Symbol(module, functionName) : nullptr);
}
