// The transformer library called as the migration calls it, for its tests.
#pragma once

#include <memory>
#include <string>

#include "WyqDotNet.h"

namespace wyqdotnet_test {

// The result as a string, or "<null>" when there is none.
inline std::string run(const std::string& xml, const std::string& sheet) {
  std::unique_ptr<char, void (*)(char*)> text(C_XSLTransform(xml.c_str(), sheet.c_str()), &C_FreeBuffer);
  return text ? std::string(text.get()) : std::string("<null>");
}

}  // namespace wyqdotnet_test
