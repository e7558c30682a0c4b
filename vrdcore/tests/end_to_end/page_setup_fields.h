// The fields of the page set-up window by name, as text: what the next
// session's program writes of the window it opened, and what the tests
// compare it with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {

// A value on one line: line breaks, backslashes and NUL bytes written \n,
// \\ and \0.
inline std::string Echappe(const std::string& texte) {
  std::string out;
  for (const char c : texte) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\0') out += "\\0";
    else out += c;
  }
  return out;
}

// The window's fields in their order, each with its value on one line (a
// switch "1" or "0").
inline std::vector<std::pair<std::string, std::string>> ChampsMiseEnPage(const vrdscreens::dialogs::PageSetup& s) {
  auto oui = [](bool b) { return std::string(b ? "1" : "0"); };
  return {{"margin_left", std::to_string(s.margin_left)},
          {"margin_top", std::to_string(s.margin_top)},
          {"margin_right", std::to_string(s.margin_right)},
          {"margin_bottom", std::to_string(s.margin_bottom)},
          {"margin_footer", std::to_string(s.margin_footer)},
          {"orientation", std::to_string(s.orientation)},
          {"header_on", oui(s.header_on)},
          {"header", Echappe(s.header)},
          {"footer_mode", std::to_string(s.footer_mode)},
          {"footer_file", Echappe(s.footer_file)},
          {"footer", Echappe(s.footer)},
          {"numbering", oui(s.numbering)},
          {"first_page", std::to_string(s.first_page)}};
}

}  // namespace vrd::test
