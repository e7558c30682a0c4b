// The user's write folders: one for each write in place, in the user's kept
// folder (see kept_roots.h for where), named after the file and the writer.
//
// It holds the new content from the start and, once the file is about to
// be touched, "file", the file's path, and where its old content is kept
// (journal.h): beside the file, or, where the file's folder takes none,
// "journal", the journal itself. The writer holds a
// lock on the folder for as long as the write runs: a folder whose lock is
// free belongs to a writer that died, or that could not put the old content
// back and left it (where the file system takes no lock, the name tells,
// see kept_roots.h). A folder whose old content could not be put back is
// marked "given-up": the sweeps of this user leave it until its file is
// known replaced; a lock of the file puts it back once it can.
#pragma once

#include <functional>
#include <string>

#include "wyqfile/descriptor.h"

namespace wyq::file {

// What a write folder holds, by name.
constexpr const char* kJournalHere = "journal";
constexpr const char* kFileWritten = "file";
constexpr const char* kGivenUp = "given-up";

// Makes the folder of one write of `target` in the user's kept folder and
// locks it; answers its path, and in `*lock` the descriptor that holds its
// lock, to be let go of once the folder is removed. Throws Error naming the
// target.
std::string MakeWriteFolder(const std::string& target, int* lock);

// Fails a write of `target` for a failure (`code`) to keep its content in
// `where`: the error names the file written and where the room ran out.
[[noreturn]] void FailKeeping(const std::string& target, const std::string& where, int code);

// Says, in the write folder `folder`, which file it writes in place.
// Throws Error.
void SayFileWritten(const std::string& folder, const std::string& target);

// Removes a write folder and all it holds, then the user's kept folder when
// nothing else is in it. Allocates nothing.
void RemoveWriteFolder(const std::string& folder) noexcept;

// A write folder whose writer has gone, locked.
struct GoneWrite {
  std::string path;
  Descriptor lock;
  // The file it wrote in place, where it says so.
  std::string file;
  bool givenUp = false;
  // Kept by an earlier release, in a form this one does not read.
  bool earlier = false;
};

// Visits the gone writers' folders of this user, for the file named `base`
// (all of them when empty). Throws Error when a kept folder cannot be
// looked at.
void EachGoneWrite(const std::string& base, const std::function<void(GoneWrite&)>& visit);

// Marks the write folder `folder` given up.
void MarkGivenUp(const std::string& folder) noexcept;

}  // namespace wyq::file
