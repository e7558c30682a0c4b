// Loading a library by name with the system's error boxes switched off, and
// binding its functions by name. Every operation traces its scope on the
// report component's logger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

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
  explicit CWyqErrorMode(uint32_t mode);
  ~CWyqErrorMode();
  CWyqErrorMode(const CWyqErrorMode&) = delete;
  CWyqErrorMode& operator=(const CWyqErrorMode&) = delete;

 private:
  uint32_t previous_ = 0;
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

  wyq::loader::Handle GetHandle() const;
  bool IsValid() const;
  static bool IsValid(wyq::loader::Handle module);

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

// A bound function that keeps four 32-bit default arguments, all 0: a call
// may leave out trailing parameters among the first four when they are
// 32-bit numbers, and the defaults of their places go instead. Calling it
// unbound calls nothing and gives the result type's zero; the caller's out
// values stay as it initialised them.
template <typename Signature>
class TWyqFunctionWithDefaults;

template <typename R, typename... P>
class TWyqFunctionWithDefaults<R(P...)> : public TWyqFunction<R(P...)> {
 public:
  static constexpr size_t kDefaults = 4;

  TWyqFunctionWithDefaults(const TWyqModule& module, const char* name) : TWyqFunction<R(P...)>(module, name) {}

  template <typename... Given>
  R operator()(Given&&... given) const {
    static_assert(sizeof...(Given) <= sizeof...(P), "more arguments than the function takes");
    if (!this->IsBound()) return R();
    return call(std::index_sequence_for<P...>{}, std::forward_as_tuple(std::forward<Given>(given)...));
  }

 private:
  template <size_t... I, typename Given>
  R call(std::index_sequence<I...>, Given&& given) const {
    return this->Get()(argument<I>(given)...);
  }

  // Parameter I: the caller's argument, or the default of its place.
  template <size_t I, typename Given>
  decltype(auto) argument(Given& given) const {
    using Parameter = std::tuple_element_t<I, std::tuple<P...>>;
    if constexpr (I < std::tuple_size_v<Given>) {
      return std::forward<std::tuple_element_t<I, Given>>(std::get<I>(given));
    } else {
      static_assert(I < kDefaults && std::is_integral_v<Parameter> && sizeof(Parameter) == sizeof(int32_t),
                    "only a 32-bit number among the first four parameters has a default");
      return static_cast<Parameter>(defaults_[I]);
    }
  }

  int32_t defaults_[kDefaults] = {0, 0, 0, 0};
};
