// The RTF exporter: pages are appended one by one, each as a list of
// paragraphs of Windows-1252 text, and Save writes them as one RTF file with
// a page break between consecutive pages.
#pragma once

#include <string>
#include <vector>

class TRVExportRTF {
 public:
  // One page: its paragraphs in reading order.
  void AppendPage(std::vector<std::string> paragraphs);
  int PageCount() const { return static_cast<int>(_pages.size()); }

  // Writes the document to `path` through a temporary file renamed over it;
  // false (and nothing left behind) when the file cannot be written.
  bool Save(const std::string& path) const;

  // The RTF text of the document.
  std::string Text() const;

 private:
  std::vector<std::vector<std::string>> _pages;
};

namespace rvexport {
// A Windows-1252 text as RTF body text: the RTF specials escaped, bytes above
// 0x7F and control characters as \'xx.
std::string EscapeText(const std::string& text);
}  // namespace rvexport
