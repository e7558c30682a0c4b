// A library or a symbol made missing, for the tests of how the callers of the
// loader cope with its absence. Not part of the loader's interface: this
// folder is given to test programs only, and nothing of it is installed.
#pragma once

#include <string>

namespace wyq::loader {

// A hidden library is neither found loaded nor loads, under any of its
// names; a hidden symbol is not found.
void HideLibraryForTests(const std::string& name);
void HideSymbolForTests(const std::string& symbol);
void ClearHiddenForTests();

}  // namespace wyq::loader
