// Packing files into a zip archive through the zip library "DZIP32.DLL",
// loaded by name and driven by its command block.
#pragma once

#include <cstdint>
#include <string>

#include "dzip32/dzip32.h"

namespace vrd::zip {

// Clears the whole block, then writes its size, the archive name, the item
// pattern, the message callback MessageDisplayZip and the fixed option
// words: no byte of an earlier use is left.
void FillCommandBlock(DZipCommandBlock& block, const char* zipFileName, const char* itemSpec);

// The item pattern that packs every file of a folder: the folder
// followed by "/*.*".
std::string FolderItemSpec(const std::string& folder);

// Loads the zip library and calls its function with a filled block. True
// when the archive was written: false when the library or its function
// cannot be found, when the library answers an error (which it reports
// through the callback), or when no archive was written by the call (nothing
// matched the pattern: no archive there, or the one there before left as
// it was).
bool ZipFiles(const std::string& zipFileName, const std::string& itemSpec);

}  // namespace vrd::zip
