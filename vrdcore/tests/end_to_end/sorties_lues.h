// What a written output holds, read back with the usual tools: the pages of a
// PDF (pdfinfo) and its text (pdftotext), the text of an RTF document
// (unrtf), of an RTF packed in a zip (unzip, then unrtf) and of the last
// print job; and how often a text occurs in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "suite/files.h"

namespace vrd::test::lues {

// The number of pages pdfinfo counts, -1 when it cannot read the file.
inline int32_t PagesPdf(const std::string& pdf) {
  const std::string info = suite::test::ProgramOutput({"pdfinfo", pdf});
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::stoi(info.substr(at + 6));
}

inline std::string TextePdf(const std::string& pdf) {
  return suite::test::ProgramOutput({"pdftotext", "-layout", pdf, "-"});
}

inline std::string TexteRtf(const std::string& rtf) { return suite::test::ProgramOutput({"unrtf", "--text", rtf}); }

// The text of the RTF document `entree` of the archive `zip`, extracted
// into the folder `dossier`.
inline std::string TexteRtfZippe(const std::string& zip, const std::string& entree, const std::string& dossier) {
  if (suite::test::RunProgram({"unzip", "-o", "-q", zip, entree, "-d", dossier}).status != 0) return {};
  return TexteRtf(dossier + "/" + entree);
}

// The pages of the last print job, and their texts one a line.
inline int32_t PagesImprimees() {
  return OWL::spooler::Jobs().empty() ? -1 : static_cast<int32_t>(OWL::spooler::Jobs().back().pages.size());
}
inline std::string TexteImprime() {
  std::string texte;
  if (OWL::spooler::Jobs().empty()) return texte;
  for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages)
    for (const std::string& t : page.texts) texte += t + "\n";
  return texte;
}

inline int32_t Occurrences(const std::string& texte, const std::string& mot) {
  int32_t n = 0;
  for (size_t at = texte.find(mot); at != std::string::npos; at = texte.find(mot, at + mot.size())) ++n;
  return n;
}

}  // namespace vrd::test::lues
