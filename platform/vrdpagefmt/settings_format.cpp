#include "settings_format.h"

#include <algorithm>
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

// The Windows-1252 byte of the character `code`; -1 for one it lacks.
int Windows1252(uint32_t code) {
  static constexpr uint16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                         0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == code) return 0x80 + i;
  return -1;
}

// `text`, UTF-8, in Windows-1252, the suite's texts' encoding; false (and
// `text` as it was) where it is not UTF-8 or holds a character
// Windows-1252 lacks.
bool FromUtf8(std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const int byte = Windows1252(code);
    if (byte < 0) return false;
    out += static_cast<char>(byte);
    i += length;
  }
  text = std::move(out);
  return true;
}

// The mark an editor puts first in a file it saves as UTF-8.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

bool Parse(const std::string& file, Texts& texts, std::string& why) {
  // A file an editor saved as UTF-8 with its mark: the texts are taken in
  // the suite's encoding, where they have one (the writer writes them so).
  const bool utf8 = file.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0;
  const std::string content = utf8 ? file.substr(kUtf8Mark.size()) : file;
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
  // The first line, after the comment and blank lines an editor may put
  // before it.
  size_t head = 0;
  std::string first;
  for (;;) {
    const size_t end = content.find('\n', head);
    first = content.substr(head, end - head);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    first.erase(0, first.find_first_not_of(" \t"));
    if (end == std::string::npos || !(first.empty() || first[0] == ';' || first[0] == '#')) break;
    head = end + 1;
  }
  if (!Is(first, kHeader)) {
    why = std::string("première ligne autre que ") + kHeader;
    return false;
  }
  // Every line is read, the end line found wherever it is (an editor adds
  // lines after it), and the file refused once it is known whether it was
  // cut: a cut file's last line is cut as well.
  int32_t unreadable = 0;
  bool ended = false;
  size_t start = content.find('\n', head);
  const auto before = static_cast<int32_t>(std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(head), '\n'));
  for (int32_t number = 2 + before; start != std::string::npos && ++start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    std::string line = content.substr(start, end - start);
    start = end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An editor's indentation, and its comment lines.
    line.erase(0, line.find_first_not_of(" \t"));
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (Is(line, kEndLine)) {
      ended = true;
      continue;
    }
    const size_t equal = line.find('=');
    std::string name = line.substr(0, equal);
    size_t from = equal + 1;
    // "name = text", as an editor writes a setting: no name ends with a
    // space, so the spaces on both sides of the "=" are the editor's.
    if (equal != std::string::npos && name.find_last_not_of(" \t") + 1 < name.size()) {
      name.erase(name.find_last_not_of(" \t") + 1);
      from = std::min(line.find_first_not_of(" \t", from), line.size());
    }
    std::string value;
    if (equal == std::string::npos || !ValidName(name) || !Unescape(line.substr(from), value)) {
      if (unreadable == 0) unreadable = number;
      continue;
    }
    if (utf8) FromUtf8(value);
    // A name given twice (a line an editor added): the later line's text.
    texts[name] = std::move(value);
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
