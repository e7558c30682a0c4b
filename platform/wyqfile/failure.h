// The one way the file helper reports a failed call: wyq::file::Error with
// what was being done, the file, and the system's reason for `code`.
#pragma once

#include <string>

namespace wyq::file {

[[noreturn]] void Fail(const std::string& doing, const std::string& path, int code);

}  // namespace wyq::file
