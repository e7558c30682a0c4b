#include "settings_format.h"

#include <cstdint>

namespace vrd::settings {
namespace {

constexpr const char* kHeader = "[vrd_config]";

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

}  // namespace

bool Parse(const std::string& content, Texts& texts, std::string& why) {
  size_t start = 0;
  for (int32_t number = 1; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != kHeader) {
        why = std::string("première ligne autre que ") + kHeader;
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    const size_t equal = line.find('=');
    std::string value;
    if (equal == std::string::npos || !ValidName(line.substr(0, equal)) || !Unescape(line.substr(equal + 1), value)) {
      why = "ligne " + std::to_string(number) + " illisible";
      return false;
    }
    texts[line.substr(0, equal)] = std::move(value);
  }
  if (content.empty()) {
    why = "fichier vide";
    return false;
  }
  return true;
}

std::string Compose(const Texts& texts) {
  std::string content = std::string(kHeader) + "\n";
  for (const auto& [name, text] : texts) content += name + "=" + Escape(text) + "\n";
  return content;
}

}  // namespace vrd::settings
