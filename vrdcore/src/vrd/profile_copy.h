// A profile file that a run works on in "Edition/Dossier" of the data
// registry: read when the run starts, written back as it ends with what the
// run changed there, so that what another process (another window of the
// host, a batch job) saved into the same file meanwhile stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "registry_copy.h"

namespace vrd::detail {

class ProfileCopy {
 public:
  // Imports `file` under "Edition" (its "Dossier" landing at
  // "Edition/Dossier", where the caller made room) while no other process
  // writes it, and keeps what it read. False when the registry or the file
  // cannot be read: nothing is kept, and nothing will be written; `refused`
  // then holds the reason when the file's lock was refused, else nothing.
  bool read(const std::string& file, std::string& refused);

  // Writes into the file what the run changed in "Edition/Dossier" since
  // it was read, and nothing when it changed nothing. Under the file's lock
  // the file is read again: when another process saved it meanwhile, the
  // run's changes are put onto what it holds (profile_merge.h). Throws,
  // leaving the file as it was, when the change cannot be kept: the tree in
  // place is not the one read (a run inside this one could not give it
  // back) or is gone, the file can no longer be read or holds no profile
  // any more, its lock is not given, or the write fails.
  void save() const;

 private:
  // A tree of the registry as a profile file holds it: "Edition/Dossier",
  // or the "Dossier" of `file` read aside; none when there is none.
  static TreeCopy InPlace();
  static std::optional<TreeCopy> InFile(const std::string& file);

  std::string _file;
  std::optional<TreeCopy> _read;
  // The engine's number of the tree the run read the profile into.
  uint64_t _dossier = 0;
};

}  // namespace vrd::detail
