// The file helper's logger, "tessaly.wyqfile": what a write or a lock did
// that its answer cannot carry (a file system that takes no lock, a folder
// that could not be synced once the file was in place, what a killed write
// left that cannot be put back).
#pragma once

#include <log4cxx/logger.h>

#include <string>

namespace wyq::file {

void LogWarning(const std::string& text);
void LogError(const std::string& text);

}  // namespace wyq::file
