// The migration's logger and the folder of stylesheets the chains run through.
#pragma once

#include <string>

namespace wyqxslt_test {

inline const char* const kLogger = "tessaly.qmx.transform";
inline const std::string kChain = std::string(WYQXSLT_FIXTURES) + "/chain";

}  // namespace wyqxslt_test
