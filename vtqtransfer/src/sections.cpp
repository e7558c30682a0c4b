/*
 * Holds constant rows of pointers to TEchangeXmlImpl members, from which a writer or reader is
 * picked at run time. Forms are found by the text of their code, while the advice kinds and the
 * study complement are reached through typed fields. Nothing is called here: a pointer must be
 * applied to a TEchangeXmlImpl object.
 */
#include "sections.h"

namespace vtqtransfer {

namespace {

// Forms in the order of their codes: whether a tax household holds them,
// and their attached-note slots (the second one for the household of index 1).
const SectionDeclaration kDeclarations[] = {
    {"2035", false, -1, -1, &TEchangeXmlImpl::ExportXMLDeclaration2035, &TEchangeXmlImpl::ImportXMLDeclaration2035},
    {"2042", true, 0, 6, &TEchangeXmlImpl::ExportXMLDeclaration2042, &TEchangeXmlImpl::ImportXMLDeclaration2042},
    {"2044", true, 1, 7, &TEchangeXmlImpl::ExportXMLDeclaration2044, &TEchangeXmlImpl::ImportXMLDeclaration2044},
    {"2047", true, 2, 8, &TEchangeXmlImpl::ExportXMLDeclaration2047, &TEchangeXmlImpl::ImportXMLDeclaration2047},
    {"2072", false, 5, 5, &TEchangeXmlImpl::ExportXMLDeclaration2072, &TEchangeXmlImpl::ImportXMLDeclaration2072},
    {"2074", true, 3, 9, &TEchangeXmlImpl::ExportXMLDeclaration2074, &TEchangeXmlImpl::ImportXMLDeclaration2074},
    {"2725", false, 4, 4, &TEchangeXmlImpl::ExportXMLDeclaration2725, &TEchangeXmlImpl::ImportXMLDeclaration2725},
    {"BOUCLIER", true, -1, -1, &TEchangeXmlImpl::ExportXMLDeclarationBF, &TEchangeXmlImpl::ImportXMLDeclarationBF},
};

}  // namespace

const SectionDeclaration* SectionParCode(const std::string& code) {
  for (const SectionDeclaration& section : kDeclarations) {
    // Compares whole text, case included: "2042" gives the second row, "bouclier" gives null. The
    // row is static, so its address stays valid and must not be freed.
    if (code == section.code) return &section;
  }
  return nullptr;
}

const SectionsConseil& SectionsConseils() {
  // Rows are matched to fields by position, so they must keep the order of SectionsConseil. Each
  // element type differs, so a swapped row does not compile.
  static const SectionsConseil sections{
      {&TEchangeXmlImpl::ExportXMLConseillerPERP, &TEchangeXmlImpl::ImportXMLConseillerPERP},
      {&TEchangeXmlImpl::ExportXMLConseillerMadelin, &TEchangeXmlImpl::ImportXMLConseillerMadelin},
      {&TEchangeXmlImpl::ExportXMLConseillerPaiement, &TEchangeXmlImpl::ImportXMLConseillerPaiement},
      {&TEchangeXmlImpl::ExportXMLConseillerValMob, &TEchangeXmlImpl::ImportXMLConseillerValMob},
      {&TEchangeXmlImpl::ExportXMLConseillerFiscal, &TEchangeXmlImpl::ImportXMLConseillerFiscal},
  };
  return sections;
}

const SectionComplement& SectionComplementEtude() {
  // Built once, on the first call; later calls return the same object.
  static const SectionComplement section{&TEchangeXmlImpl::ExportXMLComplementEtude,
                                          &TEchangeXmlImpl::ImportXMLComplementEtude};
  return section;
}

}  // namespace vtqtransfer
