// A library loaded by file name for the life of an object, and its entry
// points bound by name.
#pragma once

#include <string>

namespace wyq {

class Module {
 public:
  // Loads the library `fileName` names ("WyqDotNet.dll") through the suite's
  // loader, next to the library that constructs the module first. When it
  // cannot be loaded: with `throwOnFailure`, a std::runtime_error carrying
  // the loader's reason; otherwise a module that is not loaded, on which
  // every entry point is missing.
  Module(const std::string& fileName, bool throwOnFailure);
  // Unloads the library.
  virtual ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& FileName() const { return fileName_; }
  // The address of the entry point of that name, or nullptr.
  void* EntryPoint(const char* name) const;

 private:
  std::string fileName_;
  void* handle_;
};

// An entry point of a module bound by name; converts to true when the entry
// was found. Called with the arguments of its signature.
template <typename Signature>
class ModuleFunction;

template <typename Result, typename... Arguments>
class ModuleFunction<Result(Arguments...)> {
 public:
  ModuleFunction(const Module& module, const char* name)
      : function_(reinterpret_cast<Result (*)(Arguments...)>(module.EntryPoint(name))) {}

  explicit operator bool() const { return function_ != nullptr; }
  Result operator()(Arguments... arguments) const { return function_(arguments...); }

 private:
  Result (*function_)(Arguments...);
};

}  // namespace wyq
