// A label without its '&' accelerator marks.
#pragma once

#include <string>

inline std::string del_ampersand(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '&') out += c;
  }
  return out;
}
