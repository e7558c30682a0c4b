// Who may read an archive: no one who may not read every file it packs, nor
// search the folders that lead to them past those that lead to the archive.
//
// An archive that replaces another keeps who may read and write it. Where
// that would let someone read a packed file he may not read, the archive is
// refused and the older one left as it was: narrowing its access would take
// from its readers and writers what they rely on, keeping it would show
// them the file. A new archive takes what its folder gives it (the umask,
// the group of a set-group-ID folder, a default ACL) as far as what it
// packs lets it: all of it; else what its group and the users and groups a
// default ACL names are given, nothing for others; else it is its owner's
// alone.
//
// This is decided twice: before the archive is written, from the files as
// found, to choose how the file helper makes it; and under the archive's
// lock just before it is put in place, from the files as they were read and
// the archive then there, so that neither a file replaced meanwhile nor an
// archive another process wrote meanwhile lets anyone read more.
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

// How the file helper is to write the archive. Throws wyq::file::Error for
// an archive or folder that cannot be examined, and (EACCES) for an archive
// there whose readers may not read what is packed.
wyq::file::Options ArchiveOptions(const std::string& archive, const std::vector<Packed>& packed);

// Whether the archive written with `options` may be put in place now: throws
// as ArchiveOptions does. The caller holds the archive's lock.
void CheckArchiveReaders(const std::string& archive, const wyq::file::Options& options,
                         const std::vector<Packed>& packed);

}  // namespace dzip32
