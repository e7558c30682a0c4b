#include "vestra/vestra.h"

#include <cstring>

namespace vestra {

CValidator& CValidator::GetInstance() {
  static CValidator validator;
  return validator;
}

namespace {
int indexOf(const char* const* values, const std::string& text) {
  for (int i = 0; values[i] != nullptr; ++i) {
    if (text == values[i]) return i;
  }
  return -1;
}
int countOf(const char* const* values) {
  int n = 0;
  while (values[n] != nullptr) ++n;
  return n;
}
}  // namespace

CSchemaEnumeration::CSchemaEnumeration(const char* const* values, const char* text)
    : altova::CSchemaString(text), values_(values) {
  if (text != nullptr && CValidator::GetInstance().GetState() && indexOf(values_, text) < 0) {
    throw altova::CXmlException(0, altova::messages::kValidationError);
  }
}

CSchemaEnumeration::CSchemaEnumeration(const char* const* values, int index)
    : altova::CSchemaString(index >= 0 && index < countOf(values) ? values[index] : ""), values_(values) {}

int CSchemaEnumeration::GetEnumerationValue() const { return indexOf(values_, GetValue()); }

const char* const CdeclarationType_code::kValues[] = {"2035", "2042", "2044", "2047", "2072",
                                                      "2074", "2725", "BOUCLIER", nullptr};
const char* const CannexeType_code::kValues[] = {"annexe_1", "annexe_2",   "annexe_3", "annexe_32",
                                                 "annexe_4", "annexe_5",   "impots_dus", "revenus_produits",
                                                 nullptr};
const char* const CcessionType_code::kValues[] = {"pea",       "titre_intermediaire", "titre_direct",
                                                  "titre_indirect", "part_fcimt",     "Report_ImpositionExpire",
                                                  nullptr};
const char* const CrevenuType_code::kValues[] = {"REVENU_PREEXISTANT", "TAUX_EFFECTIF", "VALEUR_MOBILIERE", nullptr};
const char* const CsimulateurType_Code::kValues[] = {"ir", "madelin", "perp", "pvimmo", "ssuccess", nullptr};

}  // namespace vestra
