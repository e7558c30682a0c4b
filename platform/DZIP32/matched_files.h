// The files an item pattern names: a folder and a pattern of file names
// ("/tmp/export/*.*"), "*.*" matching every name, with or without a dot.
//
// Only the regular files of the folder itself are packed (links followed),
// by name, never the archive itself, nor what the file helper keeps beside a
// user's file (see wyqfile/atomic_file.h): the old content of a write in
// place (".<name>.wyqfile-kept") and the temporary file of a write by a
// rename (".<name>.XXXXXX", six letters or digits, its owner's alone as
// mkstemp makes it, or beside the file <name>, whose access it is given
// just before its rename), which a writer at work has beside the file and a
// killed writer may leave there. Both are a writer's work under way, or
// left-overs, never the user's documents.
#pragma once

#include <string>
#include <vector>

namespace dzip32 {

struct ItemSpec {
  std::string folder;
  std::string pattern;
};

// The folder and the pattern of `spec`, split at its last '/' or '\\'.
ItemSpec SplitItemSpec(const std::string& spec);

// Whether the file `name` of `folder`, of permission bits `mode`, is one
// the file helper keeps beside a file.
bool KeptBesideAFile(const std::string& folder, const std::string& name, unsigned mode);

// The names of the files `spec` matches in its folder, but `archive`,
// sorted; false when the folder cannot be read.
bool MatchedFiles(const ItemSpec& spec, const std::string& archive, std::vector<std::string>& names);

}  // namespace dzip32
