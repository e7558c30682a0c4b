// Whole files as byte strings.
#pragma once

#include <string>

namespace mappingqmx {

// Reads the whole file, every byte value included; false when it cannot be
// opened or read.
bool LireFichier(const std::string& path, std::string& contenu);

// Writes `contenu` to a temporary file beside `path` and renames it over
// `path`: a failure leaves no file and any previous one as it was.
bool EcrireFichier(const std::string& path, const std::string& contenu);

}  // namespace mappingqmx
