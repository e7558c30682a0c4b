// Whole files as byte strings.
#pragma once

#include <string>

namespace mappingqmx {

// Reads the whole file, every byte value included; false when it cannot be
// opened or read (a folder, a read error).
bool LireFichier(const std::string& path, std::string& contenu);

}  // namespace mappingqmx
