// The RTF exporter: pages are appended one by one, each as a list of
// paragraphs of Windows-1252 text, and Save writes them as one RTF file with
// a page break between consecutive pages, laid out with the page set-up it
// was given (margins, header of every page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vrdpagefmt/page_dims.h"
#include "wyqfile/atomic_file.h"

class TRVExportRTF {
 public:
  // One page: its paragraphs in reading order.
  void AppendPage(std::vector<std::string> paragraphs);
  // The page margins of `dims` (those above zero; the word processor's own
  // otherwise) and the header text printed at the top of every page (none
  // when empty).
  void SetPageSetup(const PageDims& dims, std::string header);

  // Writes the document to `path` through a temporary file renamed over it,
  // readable as `access` says; false (and nothing left behind) when the file
  // cannot be written (memory for its text included), or when a file is
  // there read-only (kept as it is).
  bool Save(const std::string& path, wyq::file::Access access = wyq::file::Access::Shared) const;

  // The RTF text of the document.
  std::string Text() const;
  // The pages appended.
  size_t PageCount() const { return _pages.size(); }

 private:
  std::vector<std::vector<std::string>> _pages;
  // Margins in twips: left, right, top, bottom.
  int32_t _margins[4] = {0, 0, 0, 0};
  std::string _header;
};

namespace rvexport {
// A Windows-1252 text as RTF body text: the RTF specials escaped, bytes above
// 0x7F and control characters as \'xx.
std::string EscapeText(const std::string& text);
}  // namespace rvexport
