// Profile files: a subtree of the data registry's setup domain kept in a file.
//
// The registry is reached by loading "ywnkeeper" by name; the file holds the
// registry's text export of one key with everything below it.
#pragma once

class IDataRegistry;

class TWqrProfileReg {
 public:
  // The process's data registry, reached by loading "ywnkeeper" by name; null
  // when the library, its entry point or the registry is missing.
  static IDataRegistry* Registry();

  // Reads the file and adds what it holds under `key` (a path under the setup
  // domain), creating `key` when it is missing. False when the registry cannot
  // be reached or the file cannot be read.
  static bool ImportYwnstore(const char* file, const char* key);

  // Writes the key `key` of the setup domain with its subtree into the file.
  // The text goes to a temporary file beside it, which then replaces the file;
  // on failure the file is left as it was. False on failure.
  static bool ExportYwnstore(const char* file, const char* key);
};
