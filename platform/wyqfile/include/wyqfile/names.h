// The folder and the name of a path, as the file helper splits it.
#pragma once

#include <string>

namespace wyq::file {

// The folder of `path`: "." for a bare name, "/" for one in the root.
std::string FolderOf(const std::string& path);

// The last name of `path`.
std::string BaseOf(const std::string& path);

}  // namespace wyq::file
