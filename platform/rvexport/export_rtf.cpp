#include "rvexport/export_rtf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rvexport {

std::string EscapeText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (byte >= 0x80 || byte < 0x20) {
      out += "\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace rvexport

void TRVExportRTF::AppendPage(std::vector<std::string> paragraphs) { _pages.push_back(std::move(paragraphs)); }

std::string TRVExportRTF::Text() const {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n";
  for (size_t page = 0; page < _pages.size(); ++page) {
    if (page > 0) rtf += "\\page\n";
    for (const std::string& paragraph : _pages[page]) rtf += "\\pard\\plain\\f0\\fs22 " + rvexport::EscapeText(paragraph) + "\\par\n";
  }
  rtf += "}\n";
  return rtf;
}

bool TRVExportRTF::Save(const std::string& path) const {
  if (path.empty()) return false;
  const std::string temporary = path + ".tmpXXXXXX";
  std::string name = temporary;
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  const std::string rtf = Text();
  size_t written = 0;
  while (written < rtf.size()) {
    const ssize_t n = write(fd, rtf.data() + written, rtf.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool ok = written == rtf.size() && fsync(fd) == 0;
  if (close(fd) != 0 || !ok || std::rename(name.c_str(), path.c_str()) != 0) {
    unlink(name.c_str());
    return false;
  }
  return true;
}
