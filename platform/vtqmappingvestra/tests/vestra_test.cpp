// The study-exchange binding: a tree built, saved and read back; members
// read when absent; enumerations with and without the validation switch.
#include "vestra/vestra.h"

#include <gtest/gtest.h>

namespace {

std::string Save(vestra::CvestraNode& root, const char* name) {
  vestra::CvestraDoc doc;
  doc.SetRootElementName("", name);
  doc.SetEncoding("ISO-8859-1");
  return doc.SaveToString(root, true, true);
}

TEST(VestraBinding, TreeRoundTripKeepsMembersAndTexts) {
  vestra::CfiscaliteType fiscalite;
  fiscalite.Addversion(vestra::CSchemaInt64(1));
  fiscalite.AddversionDossier(altova::CSchemaString("2012.2"));
  vestra::CdeclarationsType declarations;
  fiscalite.Adddeclarations(declarations);
  vestra::CdeclarationType declaration;
  declaration.Addid(altova::CSchemaString("{G}"));
  declaration.Addcode(vestra::CdeclarationType_code(1));
  vestra::Cformulaire_principalType formulaire;
  vestra::ClettreType lettre(std::string("Élève € 12,5"));
  lettre.Addcode(altova::CSchemaString("SALAIRES_V"));
  formulaire.Addlettre(lettre);
  declaration.Addformulaire_principal(formulaire);
  declarations.Adddeclaration(declaration);  // added after its content: still in the tree

  const std::string text = Save(fiscalite, "fiscalite");
  EXPECT_NE(text.find("encoding=\"ISO-8859-1\""), std::string::npos);

  vestra::CvestraDoc doc;
  doc.EnableValidation(false);
  vestra::CfiscaliteType read(doc.LoadFromString(text));
  EXPECT_EQ(read.Getversion().ToInt64(), 1);
  EXPECT_EQ(static_cast<std::string>(read.GetversionDossier()), "2012.2");
  vestra::CdeclarationType d = read.Getdeclarations().Getdeclaration();
  EXPECT_EQ(d.Getcode().GetEnumerationValue(), 1);
  EXPECT_EQ(static_cast<std::string>(d.Getcode()), "2042");
  vestra::ClettreType l = d.Getformulaire_principal().GetlettreAt(0);
  EXPECT_EQ(static_cast<std::string>(l), "Élève € 12,5");
  EXPECT_EQ(static_cast<std::string>(l.Getcode()), "SALAIRES_V");
  EXPECT_FALSE(read.Hasconseillers());
  EXPECT_THROW(read.Getconseillers(), altova::CAltovaException);
  EXPECT_THROW(d.Getnotes_jointes(), altova::CAltovaException);
}

TEST(VestraBinding, EnumerationsByIndexAndText) {
  EXPECT_EQ(static_cast<std::string>(vestra::CsimulateurType_Code(4)), "ssuccess");
  EXPECT_EQ(static_cast<std::string>(vestra::CsimulateurType_Code(5)), "");
  EXPECT_EQ(static_cast<std::string>(vestra::CannexeType_code(-1)), "");
  EXPECT_EQ(vestra::CcessionType_code("part_fcimt").GetEnumerationValue(), 4);
  EXPECT_EQ(vestra::CrevenuType_code("AUTRE").GetEnumerationValue(), -1);

  vestra::CValidator::GetInstance().SetState(true);
  EXPECT_THROW(vestra::CdeclarationType_code("2043"), altova::CXmlException);
  EXPECT_NO_THROW(vestra::CdeclarationType_code("BOUCLIER"));
  vestra::CValidator::GetInstance().SetState(false);
  EXPECT_NO_THROW(vestra::CdeclarationType_code("2043"));
}

TEST(VestraBinding, UnparsableTextThrowsKitException) {
  vestra::CvestraDoc doc;
  EXPECT_THROW(doc.LoadFromString("<vestra><clients></vestra>"), altova::CAltovaException);
  // An external DTD is never fetched: its entity stays unexpanded.
  vestra::CTextNode v(doc.LoadFromString("<!DOCTYPE v SYSTEM \"file:///etc/passwd\"><v>&x;</v>"));
  EXPECT_EQ(static_cast<std::string>(v).find("root"), std::string::npos);
}

}  // namespace
