// The text of a system error for a log line: its number and the system's
// description in the C locale, the same whatever the process locale.
#pragma once

#include <cstring>
#include <string>

namespace vrd::mail {

inline std::string ErrorText(int code) {
  const char* description = strerrordesc_np(code);
  return std::to_string(code) + " (" + (description != nullptr ? description : "?") + ")";
}

}  // namespace vrd::mail
