// The module-name singleton: each library that links this gets its own
// instance, which names that library's file.
#pragma once

#include <string>

class TDllsingleton {
 public:
  static TDllsingleton* GetInstance();
  // The file name of the library (or program) holding this instance, without
  // the version a versioned library's file carries ("libx.so").
  const std::string& GetNomDll() const { return name_; }

 private:
  TDllsingleton();
  std::string name_;
};
