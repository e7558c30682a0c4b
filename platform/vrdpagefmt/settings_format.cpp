#include "settings_format.h"

#include <cstdint>

namespace vrd::settings {
namespace {

// The first line of the files this release writes, and their last line.
constexpr const char* kHeader = "[vrd_config 2]";
constexpr const char* kEnd = "[fin vrd_config]";
// The first line of the files older releases wrote, which have no last line.
constexpr const char* kOlderHeader = "[vrd_config]";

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

// Whether `content` ends with the last line of the files this release
// writes (its line break written as the reader takes it, or lost by an
// editor: every line before it is whole).
bool Closed(const std::string& content) {
  size_t end = content.size();
  if (end > 0 && content[end - 1] == '\n') --end;
  if (end > 0 && content[end - 1] == '\r') --end;
  const std::string last = std::string("\n") + kEnd;
  return end >= last.size() && content.compare(end - last.size(), last.size(), last) == 0;
}

}  // namespace

bool Parse(const std::string& content, Texts& texts, std::string& why) {
  if (content.empty()) {
    why = "fichier vide";
    return false;
  }
  const size_t first_end = content.find('\n');
  std::string first = content.substr(0, first_end);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  const bool closing = first == kHeader;
  if (!closing && first != kOlderHeader) {
    const bool cut = first_end == std::string::npos && std::string(kHeader).compare(0, first.size(), first) == 0;
    why = cut ? "fichier tronqué" : std::string("première ligne autre que ") + kHeader;
    return false;
  }
  if (closing && !Closed(content)) {
    why = "fichier tronqué";
    return false;
  }
  size_t start = first_end == std::string::npos ? content.size() : first_end + 1;
  for (int32_t number = 2; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (closing && line == kEnd) {
      if (start < content.size()) {
        why = "texte après la ligne " + std::to_string(number) + ", qui termine le fichier";
        return false;
      }
      break;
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
  return true;
}

std::string Compose(const Texts& texts) {
  std::string content = std::string(kHeader) + "\n";
  for (const auto& [name, text] : texts) content += name + "=" + Escape(text) + "\n";
  return content + kEnd + "\n";
}

}  // namespace vrd::settings
