// How the zip library's helpers report a failed call: wyq::file::Error, as
// the file helper reports its own, with what was being done, the file, and
// the system's reason for `code`.
#pragma once

#include <string>

#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"

namespace dzip32 {

[[noreturn]] inline void Fail(const std::string& doing, const std::string& path, int code) {
  throw wyq::file::Error(doing + " " + path + ": " + wyq::system::Reason(code), path, code);
}

}  // namespace dzip32
