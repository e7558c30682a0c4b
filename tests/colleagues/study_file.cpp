// A client's income-tax study exported by the study link, 3000 letters of
// the 2042 form whose amounts carry the content's mark (1000042 in the old
// content, 2000042 in the new), imported back by the link into a fresh
// record.
#include <string>
#include <vector>

#include "ltr42/ltr42.h"
#include "mappingqmx/servicemixte.h"
#include "msgbox/msgbox.h"
#include "product_files.h"
#include "zvlist/zvlist.h"

namespace colleagues {
// Named: the test program compiles its files together.
namespace study_file {

constexpr int kLetters = 3000;
const char* const kCodes[] = {"SALAIRES_V", "PERP_V", "DIVIDENDES", "PENSIONS_C"};

int16_t Code(int i) { return StringAsId42(kCodes[i % 4]); }
std::string Amount(char mark, int i) { return std::to_string(mark - 'A' + 1) + Numbered(i, 6); }

bool Write(const std::string& path, char mark) {
  TListeLettres letters;
  for (int i = 0; i < kLetters; ++i) {
    if (AjouteLettre(letters.address(), Code(i), Amount(mark, i).c_str(), 0, 0, 1, 1) != 1) return false;
  }
  structEtudeFiscale study;
  study.lettrage2042 = letters.get();
  study.lireFoyerFiscal = 1;
  mappingqmx::CopieIdentifiant(study.idEtude, "ETUDE-2024");
  mappingqmx::CopieIdentifiant(study.idClient, "CLIENT");
  mappingqmx::CopieIdentifiant(study.idFoyerFiscal, "FOYER-IR");
  mappingqmx::CopieIdentifiant(study.idDeclaration, "DECL-2042");
  return LanceExportXMLFile(path.c_str(), &study);
}

// The import's answer, and each letter read (number=amount); a refusal
// says what the message box and the log said.
Answer Read(const std::string& path, const std::string&) {
  structEtudeFiscale study;
  study.lireFoyerFiscal = 1;
  msgbox::ClearBoxes();
  bool read = false;
  const std::string lines = ErrorLinesOf([&] { read = LanceMappingXMLFile(path.c_str(), &study, false); });
  TListeLettres letters(study.lettrage2042);
  if (!read) {
    const std::string box = msgbox::Boxes().empty() ? "" : msgbox::Boxes().back().text;
    return {true, "the import answered false; the box said \"" + box + "\"; " + lines, {}};
  }
  Answer answer;
  for (structListeLettres* l = letters.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    answer.items.push_back(std::to_string(l->numero) + "=" + (l->texte != nullptr ? l->texte : "?"));
  }
  return answer;
}

std::vector<std::string> Expected(char mark) {
  std::vector<std::string> letters;
  for (int i = 0; i < kLetters; ++i) letters.push_back(std::to_string(Code(i)) + "=" + Amount(mark, i));
  return letters;
}

}  // namespace study_file

ProductFile StudyFile() {
  return {"the study link's import (LanceMappingXMLFile)", "etude.qmx", study_file::Write, study_file::Read,
          study_file::Expected};
}

}  // namespace colleagues
