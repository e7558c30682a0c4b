// Loading a library by name with the system's error boxes switched off, and
// binding its functions by name.
#pragma once

#include <cstdint>
#include <string>

#include "wyq/loader.h"

namespace wyq {

// The process-wide error mode (which error boxes the system may show).
constexpr uint32_t SEM_FAILCRITICALERRORS = 0x0001;
constexpr uint32_t SEM_NOOPENFILEERRORBOX = 0x8000;

// Sets the process error mode and returns the previous one.
uint32_t SetErrorMode(uint32_t mode);

}  // namespace wyq

// Scope guard: sets an error mode and puts the previous one back.
class CWyqErrorMode {
 public:
  explicit CWyqErrorMode(uint32_t mode) : previous_(wyq::SetErrorMode(mode)) {}
  ~CWyqErrorMode() { wyq::SetErrorMode(previous_); }
  CWyqErrorMode(const CWyqErrorMode&) = delete;
  CWyqErrorMode& operator=(const CWyqErrorMode&) = delete;

 private:
  uint32_t previous_;
};

// A library loaded by name. A failed load leaves an invalid module on which
// every binding gives null. With `freeOnDestroy` false the library stays
// loaded for the rest of the process.
class TWyqModule {
 public:
  TWyqModule(const std::string& libraryName, bool freeOnDestroy);
  ~TWyqModule();
  TWyqModule(const TWyqModule&) = delete;
  TWyqModule& operator=(const TWyqModule&) = delete;

  wyq::loader::Handle GetHandle() const { return handle_; }
  bool IsValid() const { return IsValid(handle_); }
  static bool IsValid(wyq::loader::Handle module) { return module != nullptr; }

  // The address of a function exported by the module of handle `module`, or
  // null (no lookup on an invalid handle).
  static void* Bind(wyq::loader::Handle module, const char* functionName);

 private:
  wyq::loader::Handle handle_ = nullptr;
  bool freeOnDestroy_;
};

// A function of a module bound by name; null when it is not there.
template <typename Signature>
class TWyqFunction {
 public:
  TWyqFunction(const TWyqModule& module, const char* name)
      : function_(reinterpret_cast<Signature*>(TWyqModule::Bind(module.GetHandle(), name))) {}
  bool IsBound() const { return function_ != nullptr; }
  Signature* Get() const { return function_; }

 private:
  Signature* function_;
};
