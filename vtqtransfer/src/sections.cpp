#include "sections.h"

namespace vtqtransfer {

namespace {

// Forms in the order of their codes; attached-note slots as the forms use
// them (the second one for the tax household of index 1).
const SectionDeclaration kDeclarations[] = {
    {"2035", -1, -1, nullptr, nullptr},
    {"2042", 0, 6, nullptr, nullptr},
    {"2044", 1, 7, nullptr, nullptr},
    {"2047", 2, 8, nullptr, nullptr},
    {"2072", 5, 5, nullptr, nullptr},
    {"2074", 3, 9, nullptr, nullptr},
    {"2725", 4, 4, nullptr, nullptr},
    {"BOUCLIER", -1, -1, nullptr, nullptr},
};

}  // namespace

const SectionDeclaration* SectionParCode(const std::string& code) {
  for (const SectionDeclaration& section : kDeclarations) {
    if (code == section.code) return &section;
  }
  return nullptr;
}

const SectionsConseil& SectionsConseils() {
  static const SectionsConseil sections{};
  return sections;
}

const SectionComplement& SectionComplementEtude() {
  static const SectionComplement section{};
  return section;
}

}  // namespace vtqtransfer
