// What the migration library exports, loaded by name as a host loads it: the
// migration and the replacement of its transform step, and nothing of what it
// keeps inside (version numbers, stylesheet catalogue, default transform step).
#include <gtest/gtest.h>

#include "wyq/loader.h"

namespace {

TEST(WyqxsltExportsTest, OnlyTheMigrationAndItsTransformStep) {
  wyq::loader::Handle library = wyq::loader::Load("wyqxslt");
  ASSERT_NE(library, nullptr) << wyq::loader::LastError();
  struct Symbol {
    const char* name;
    bool exported;
  };
  const Symbol symbols[] = {
      {"_Z12XMLTransformRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES6_RS4_S6_S6_", true},
      {"_Z22registerXSLTransformerPFNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKS4_S6_E", true},
      {"_Z15VersionDeChaineRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPi", false},
      {"_Z14VersionDeJetonRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", false},
      {"_Z13FormatVersionB5cxx11ii", false},
      {"_Z17AnalyseNomFeuilleNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_RiS6_", false},
      {"_Z16GetMapConversionbRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", false},
      {"_Z15DossierFeuillesRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", false},
      {"_Z20XSLTransformerDotNetRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES6_", false},
  };
  for (const Symbol& s : symbols) EXPECT_EQ(wyq::loader::Symbol(library, s.name) != nullptr, s.exported) << s.name;
  wyq::loader::Release(library);
}

}  // namespace
