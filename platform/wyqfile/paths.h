// Names of files as the helper uses them: the folder and the name of a path,
// a path made absolute, and whether a name still stands for a file opened.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "wyqfile/names.h"

namespace wyq::file {

// The longest name in a folder (NAME_MAX of the usual file systems).
constexpr size_t kMaxName = 255;


// `path` from the root: a relative one is taken from the working folder.
// Throws Error when the working folder cannot be told.
std::string Absolute(const std::string& path);

// Whether `path` (not followed) names the file `opened` describes.
bool StillNamed(const std::string& path, const struct stat& opened);

}  // namespace wyq::file
