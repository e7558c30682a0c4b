// Profile files: a subtree of the data registry's setup domain kept in a file.
//
// The registry is reached by loading "ywnkeeper" by name; the file holds the
// registry's text export of one key with everything below it.
#pragma once

#include <string>

class IDataRegistry;

class TWqrProfileReg {
 public:
  // The process's data registry, reached by loading "ywnkeeper" by name; null
  // when the library, its entry point or the registry is missing.
  static IDataRegistry* Registry();

  // Reads the file and adds what it holds under `key` (a path under the setup
  // domain), creating `key` when it is missing. False when the registry cannot
  // be reached or the file cannot be read; the registry is then as it was.
  // The file is read under its lock taken shared (wyqfile/file_lock.h), so
  // that a write of it in place by another process is never read half done.
  static bool ImportYwnstore(const char* file, const char* key);
  // The same; when the file's lock is refused (a writer holds it past its
  // guard, what a write in place killed part-way left cannot be put back,
  // the file cannot be opened), `refused` receives the reason, and is left
  // empty on any other failure (no registry, no file there, a file the
  // registry cannot read, which its own log tells).
  static bool ImportYwnstore(const char* file, const char* key, std::string& refused);

  // Writes the key `key` of the setup domain with its subtree into the file.
  // The text goes to a temporary file beside it, which then replaces the file;
  // on failure the file is left as it was. False on failure.
  static bool ExportYwnstore(const char* file, const char* key);
};
