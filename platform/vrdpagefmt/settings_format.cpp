#include "settings_format.h"

#include <cstdint>
#include <string_view>

namespace vrd::settings {
namespace {

// The first line of every settings file.
constexpr const char* kHeader = "[vrd_config]";
// The first and last element lines of the files this release writes: the
// names sort before and after every element's, so that an older release's
// writer, which writes its texts in the order of their names, keeps them in
// their places.
constexpr const char* kFormatName = "0_format";
constexpr const char* kFormatLine = "0_format=vrd_config 2";
constexpr const char* kEndName = "zz_fin";
constexpr const char* kEndLine = "zz_fin=vrd_config";

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\0') out += "\\0";
    else out += c;
  }
  return out;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return true;
}

bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Whether `line` holds nothing but spaces and tabs (an editor's blank line).
bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Whether `line` is `text`, spaces and tabs after it aside.
bool Is(const std::string& line, std::string_view text) {
  return line.compare(0, text.size(), text) == 0 && line.find_first_not_of(" \t", text.size()) == std::string::npos;
}

// Whether `content` is a file this release began to write and that stops
// before the end of its first element line: the start of the first line,
// or of the first element line.
bool CutInItsOpening(const std::string& content) {
  const std::string opening = std::string(kHeader) + "\n" + kFormatLine + "\n";
  return content.size() < opening.size() && opening.compare(0, content.size(), content) == 0;
}

}  // namespace

bool Parse(const std::string& content, Texts& texts, std::string& why) {
  if (content.empty()) {
    why = "fichier vide";
    return false;
  }
  // No release writes a file without a setting: one that holds no more
  // than the first line was cut as well.
  if (CutInItsOpening(content)) {
    why = "fichier tronqué";
    return false;
  }
  std::string first = content.substr(0, content.find('\n'));
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (!Is(first, kHeader)) {
    why = std::string("première ligne autre que ") + kHeader;
    return false;
  }
  // Every line is read, the end line found wherever it is (an editor adds
  // lines after it), and the file refused once it is known whether it was
  // cut: a cut file's last line is cut as well.
  int32_t unreadable = 0;
  bool ended = false;
  size_t start = content.find('\n');
  for (int32_t number = 2; start != std::string::npos && ++start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    std::string line = content.substr(start, end - start);
    start = end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Blank(line)) continue;
    if (Is(line, kEndLine)) {
      ended = true;
      continue;
    }
    const size_t equal = line.find('=');
    std::string value;
    if (equal == std::string::npos || !ValidName(line.substr(0, equal)) || !Unescape(line.substr(equal + 1), value)) {
      if (unreadable == 0) unreadable = number;
      continue;
    }
    // A name given twice (a line an editor added): the later line's text.
    texts[line.substr(0, equal)] = std::move(value);
  }
  if (!ended && content.find(std::string("\n") + kFormatName + "=") != std::string::npos) {
    why = "fichier tronqué";
    return false;
  }
  if (unreadable != 0) {
    why = "ligne " + std::to_string(unreadable) + " illisible";
    return false;
  }
  // The lines that open and close the file are no elements'.
  texts.erase(kFormatName);
  texts.erase(kEndName);
  return true;
}

std::string Compose(const Texts& texts) {
  std::string content = std::string(kHeader) + "\n" + kFormatLine + "\n";
  for (const auto& [name, text] : texts) content += name + "=" + Escape(text) + "\n";
  return content + kEndLine + "\n";
}

}  // namespace vrd::settings
