// What another user left in a sticky folder anyone may write (/tmp), who does
// not own the folder either: the system follows no such link for a plain
// program, nor opens such a file to create it, and neither does the helper.
#pragma once

#include <sys/stat.h>

#include <string>

namespace wyq::file {

// Whether `path`, whose lstat (or fstat, for a file open by that name) is
// `info`, is such a thing. Throws Error when its folder cannot be examined.
bool Planted(const std::string& path, const struct stat& info);

// Refuses (EACCES) a regular file `path` that is such a thing: whoever
// planted it would read what the writer puts in it.
void RefusePlantedFile(const std::string& path, const struct stat& info);

}  // namespace wyq::file
