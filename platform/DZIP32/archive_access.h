// Who may read an archive: no one who may not read every file it packs, nor
// search the folders that lead to them past those that lead to the archive.
//
// An archive that replaces another keeps who may read and write it (its
// owner, group, permission bits and ACL entries), less the part of those
// who may not read every file it packs: the others' part where anyone may
// not; the group's where one of its members may not; the entry of each
// user and group its ACL names who may not (which then grants nothing).
// Everyone else keeps his part. Only the archive's owner may take something
// away (the file helper refuses anyone else, the older archive left as it
// was), and an archive whose owner may not read a packed file is refused.
// A new archive takes what its folder gives it (the umask, the group of a
// set-group-ID folder, a default ACL) as far as what it packs lets it: all
// of it; else what its group and the users and groups a default ACL names
// are given, nothing for others; else it is its owner's alone.
//
// This is decided twice: before the archive is written, from the files as
// found, to choose how the file helper makes it; and under the archive's
// lock just before it is put in place, from the files as they were read and
// the archive then there, what the file helper will leave it granting, so
// that neither a file replaced meanwhile nor an archive another process
// wrote or changed meanwhile lets anyone read more (the archive is then
// refused).
#pragma once

#include <string>
#include <vector>

#include "grants.h"
#include "wyqfile/atomic_file.h"

namespace dzip32 {

// A file packed (read, bit 4), or a folder on the way to one (search, bit 1).
struct Packed {
  std::string path;
  Grants grants;
  unsigned bit;
};

// The folder the archive goes in, from the root, its links followed. Throws
// wyq::file::Error.
std::string ArchiveFolder(const std::string& archive);

// What packing `sources` into an archive of `archiveFolder` lets its readers
// at, each source and folder examined once. Throws wyq::file::Error naming
// the source.
std::vector<Packed> WhatIsPacked(const std::string& archiveFolder, const std::vector<std::string>& sources);

// How the file helper is to write the archive: what a new one may grant,
// and what to take away from the one there. Throws wyq::file::Error for an
// archive or folder that cannot be examined, and (EACCES) for an archive
// there whose owner may not read what is packed.
wyq::file::Options ArchiveOptions(const std::string& archive, const std::vector<Packed>& packed);

// Whether the archive written with `options` may be put in place now, what
// it will grant read by no one who may not read what is packed: throws
// wyq::file::Error (EACCES, naming one of them) otherwise, and where the
// archive or folder cannot be examined. The caller holds the archive's
// lock.
void CheckArchiveReaders(const std::string& archive, const wyq::file::Options& options,
                         const std::vector<Packed>& packed);

}  // namespace dzip32
