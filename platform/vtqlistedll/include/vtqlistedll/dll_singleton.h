// The module-name singleton: each library that links this gets its own
// instance, which names that library's file. The host's instance is an
// object read at fixed places; here its two texts are named fields.
#pragma once

#include <string>

class TDllsingleton {
 public:
  static TDllsingleton* GetInstance();

  // Held first, right after the instance's first word: the library's file
  // as it was loaded, with its folder.
  const std::string& GetCheminDll() const { return cheminDll_; }
  // Held at byte 3244: the library's file name as the loader names it
  // ("libx.so", without the version a versioned file carries).
  const std::string& GetNomDll() const { return nomDll_; }

 private:
  TDllsingleton();
  std::string cheminDll_;
  std::string nomDll_;
};
