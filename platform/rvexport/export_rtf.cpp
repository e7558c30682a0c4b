/*
 * Builds an RTF document in memory and writes it out in one go. SetPageSetup and AppendPage only
 * store what they are given; Text assembles the whole string afresh at each call, and Save passes
 * that string to the file writer. Header and paragraphs go through EscapeText, so none of their
 * characters can open a group or start a control word.
 */
#include "rvexport/export_rtf.h"

#include <cmath>
#include <new>

#include "wyqfile/atomic_file.h"

namespace rvexport {

std::string EscapeText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE9 is negative: uncast, it would miss the 0x80 test
    // and index kHex wrongly.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (byte >= 0x80 || byte < 0x20) {
      // Byte 0xE9 gives digits 14 and 9, hence \'e9. A line feed becomes \'0a too, not a paragraph
      // break.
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

void TRVExportRTF::SetPageSetup(const PageDims& dims, std::string header) {
  // 1440 twips to the inch, 2540 hundredths of a millimetre.
  auto twips = [](const vrd::Dimension& d) { return static_cast<int32_t>(std::lround(d.hmm() * 1440.0 / 2540.0)); };
  // A margin of 2000 hundredths of a millimetre gives 1133.86, rounded to 1134 twips.
  _margins[0] = twips(dims.get_margin_left());
  _margins[1] = twips(dims.get_margin_right());
  _margins[2] = twips(dims.get_margin_top());
  _margins[3] = twips(dims.get_margin_bottom());
  _header = std::move(header);
}

void TRVExportRTF::AppendPage(std::vector<std::string> paragraphs) { _pages.push_back(std::move(paragraphs)); }

std::string TRVExportRTF::Text() const {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n";
  static const char* const kMargins[4] = {"\\margl", "\\margr", "\\margt", "\\margb"};
  std::string margins;
  for (int i = 0; i < 4; ++i)
    if (_margins[i] > 0) margins += kMargins[i] + std::to_string(_margins[i]);
  if (!margins.empty()) rtf += margins + "\n";
  if (!_header.empty()) rtf += "{\\header\\pard\\plain\\f0\\fs22 " + rvexport::EscapeText(_header) + "\\par}\n";
  for (size_t page = 0; page < _pages.size(); ++page) {
    if (page > 0) rtf += "\\page\n";
    for (const std::string& paragraph : _pages[page]) rtf += "\\pard\\plain\\f0\\fs22 " + rvexport::EscapeText(paragraph) + "\\par\n";
  }
  rtf += "}\n";
  return rtf;
}

bool TRVExportRTF::Save(const std::string& path, wyq::file::Access access) const {
  if (path.empty()) return false;
  wyq::file::Options options;
  options.access = access;
  options.sync = true;
  try {
    // Text() is called inside the try, so running out of memory there ends before the writer is
    // entered.
    return wyq::file::TryWriteReplacing(path, Text(), options);
  } catch (const std::bad_alloc&) {
    return false;  // no memory for the text: the file is left as it was
  }
}
