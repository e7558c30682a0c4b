// The study-exchange binding: a tree built, saved and read back; members
// read when absent; enumerations with and without the validation switch.
#include "vestra/vestra.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The root element gets an empty namespace and the given name, and the declared encoding is
// ISO-8859-1, which the first test looks for in the saved text.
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
  // Attached while still empty and filled only at the end, whereas `declaration` below is filled
  // first and attached afterwards. Both orders must leave the content in the saved tree.
  fiscalite.Adddeclarations(declarations);
  vestra::CdeclarationType declaration;
  declaration.Addid(altova::CSchemaString("{G}"));
  // Index 1 in the table of codes is "2042", the text the reading half expects.
  declaration.Addcode(vestra::CdeclarationType_code(1));
  vestra::Cformulaire_principalType formulaire;
  // É and è exist in ISO-8859-1 but the euro sign does not, so this text also covers a character
  // the declared encoding cannot hold directly.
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
  // Asking whether a member is there answers false, while getting the same absent member throws.
  EXPECT_FALSE(read.Hasconseillers());
  EXPECT_THROW(read.Getconseillers(), altova::CAltovaException);
  EXPECT_THROW(d.Getnotes_jointes(), altova::CAltovaException);
}

TEST(VestraBinding, EnumerationsByIndexAndText) {
  // Index 4 is the last of five values; 5 and -1 fall outside their tables and give an empty text
  // instead of throwing.
  EXPECT_EQ(static_cast<std::string>(vestra::CsimulateurType_Code(4)), "ssuccess");
  EXPECT_EQ(static_cast<std::string>(vestra::CsimulateurType_Code(5)), "");
  EXPECT_EQ(static_cast<std::string>(vestra::CannexeType_code(-1)), "");
  EXPECT_EQ(vestra::CcessionType_code("part_fcimt").GetEnumerationValue(), 4);
  // An unlisted text is accepted while validation is off, and its index is then -1.
  EXPECT_EQ(vestra::CrevenuType_code("AUTRE").GetEnumerationValue(), -1);

  // The switch is shared by the whole process, so it is put back to false below; left on, it would
  // reach the tests that run afterwards.
  vestra::CValidator::GetInstance().SetState(true);
  EXPECT_THROW(vestra::CdeclarationType_code("2043"), altova::CXmlException);
  EXPECT_NO_THROW(vestra::CdeclarationType_code("BOUCLIER"));
  vestra::CValidator::GetInstance().SetState(false);
  EXPECT_NO_THROW(vestra::CdeclarationType_code("2043"));
}

// Numbers are read whole: a text that is not entirely a number of the
// member's type, in its range, throws, naming the member and its element.
TEST(VestraBinding, NumbersReadStrictlyAndAbsentMembersNamed) {
  // The limits 32767 and 32768 show that `Regime` is held to a signed 16-bit range, while
  // `ImpotPrec` takes decimals with a point or a comma, exponents and INF.
  const struct {
    const char* membre;
    const char* texte;
    bool lisible;
  } cas[] = {
      {"Regime", "12", true},      {"Regime", " -7\n", true},  {"Regime", "+3", true},
      {"Regime", "32767", true},   {"Regime", "32768", false},  {"Regime", "1.5", false},
      {"Regime", "", false},       {"Regime", "12 mois", false}, {"Regime", "+-3", false},
      {"ImpotPrec", "1234.50", true}, {"ImpotPrec", "-0,5", true}, {"ImpotPrec", "1e3", true},
      {"ImpotPrec", "INF", true},  {"ImpotPrec", "douze", false}, {"ImpotPrec", "12.5 €", false},
      {"ImpotPrec", "1e", false},  {"ImpotPrec", ".", false},
  };
  for (const auto& c : cas) {
    vestra::CconseillerType conseiller;
    vestra::CpaiementType paiement;
    // Attaching it first matters: the error message quotes the parent's element name, checked
    // below as « paiement ».
    conseiller.Addpaiement(paiement);  // now the element `paiement`
    // Puts the raw text into the tree, so that malformed numbers such as "12 mois" reach the typed
    // getters.
    altova::frame::AddValue(paiement, altova::CNode::Element, c.membre, altova::CSchemaString(c.texte));
    // Both members are brought to double so that one lambda can read either.
    const auto lit = [&] {
      return std::string(c.membre) == "Regime" ? static_cast<double>(paiement.GetRegime())
                                               : static_cast<double>(paiement.GetImpotPrec());
    };
    if (c.lisible) {
      EXPECT_NO_THROW(lit()) << c.membre << " " << c.texte;
      continue;
    }
    try {
      lit();
      // Reached only when nothing was thrown. A gtest failure is recorded without throwing here,
      // so it does not end up in the catch.
      ADD_FAILURE() << c.membre << " " << c.texte;
    } catch (const altova::CXmlException& e) {
      // Searched anywhere in the message, because the quoted value comes before this part and the
      // cause after it.
      EXPECT_NE(e.GetInfo().find("de « " + std::string(c.membre) + " » (dans « paiement ») n'est pas lisible"),
                std::string::npos)
          << e.GetInfo();
    }
  }
  vestra::CconseillerType conseiller;
  vestra::CconseilType conseil;
  conseiller.Addconseil(conseil);
  // Beyond the 32-bit range, so a getter that narrowed the value would be caught.
  conseil.AddInvDef(vestra::CSchemaInt64(-9000000000LL));
  EXPECT_EQ(conseil.GetInvDef().ToInt64(), -9000000000LL);
  try {
    conseil.GetAnneeInvDef();
    ADD_FAILURE();
  } catch (const altova::CXmlException& e) {
    // The first occurrence is missing, index 0, so the message carries no "n°" part.
    EXPECT_EQ(e.GetInfo(), "l'élément « AnneeInvDef » manque dans « conseil »");
  }
}

// A value is a text alone: an element inside it is refused, naming both
// elements, whether the value is a member or an element's text; comments
// are not data, and a CDATA section is text.
TEST(VestraBinding, AnElementInsideAValueIsRefused) {
  // "30<b>x</b>000" could pass for 30000 if the child were skipped, hence the refusal. A comment
  // or a processing instruction splits the text into two pieces, which must be read joined as
  // "30000".
  const struct {
    const char* texte;
    const char* lu;  // null: refused
  } cas[] = {
      {"30<b>x</b>000", nullptr},  {"<b/>30000", nullptr},         {"30000<b/>", nullptr},
      {"30<!-- c -->000", "30000"}, {"<![CDATA[30]]>000", "30000"}, {"30<?pi x?>000", "30000"},
  };
  for (const auto& c : cas) {
    vestra::CvestraDoc doc;
    // The same content goes into `id`, read as a member, and into `lettre`, read as an element's
    // own text, so one document exercises both paths.
    vestra::CperpType perp(doc.LoadFromString(std::string("<perp><id>") + c.texte + "</id><lettre code=\"X\">" +
                                              c.texte + "</lettre></perp>"));
    const auto lit = [&](auto lecture, const char* element) {
      if (c.lu != nullptr) {
        EXPECT_EQ(lecture(), c.lu) << c.texte;
        return;
      }
      try {
        lecture();
        ADD_FAILURE() << element << " " << c.texte;
      } catch (const altova::CXmlException& e) {
        // With a start position of 0, rfind can match only at the beginning, so the message must
        // open with the element being read, not with its child `b`.
        EXPECT_EQ(e.GetInfo().rfind(std::string("« ") + element + " » (dans « perp ») contient l'élément « b »", 0), 0u)
            << e.GetInfo();
      }
    };
    lit([&] { return std::string(perp.Getid()); }, "id");
    lit([&] { return std::string(perp.GetlettreAt(0)); }, "lettre");
  }
}

TEST(VestraBinding, UnparsableTextThrowsKitException) {
  vestra::CvestraDoc doc;
  // `clients` is still open when `</vestra>` arrives, so the text is not well formed. The parser's
  // failure must surface as the kit's own exception type.
  EXPECT_THROW(doc.LoadFromString("<vestra><clients></vestra>"), altova::CAltovaException);
}

// An external DTD is never fetched: the entity it declares stays unexpanded.
TEST(VestraBinding, ExternalDtdIsNeverFetched) {
  char dossier[] = "/tmp/vestra_dtd_XXXXXX";
  // mkdtemp overwrites the XXXXXX in place, which is why the name is a writable array and the DTD
  // path is built only afterwards. The ASSERT stops the test here, since nothing below works
  // without the directory.
  ASSERT_NE(::mkdtemp(dossier), nullptr);
  const std::string dtd = std::string(dossier) + "/v.dtd";
  {
    std::ofstream fichier(dtd);
    // The DTD really exists and declares the entity, so its text staying out of the value cannot
    // be put down to a missing file.
    fichier << "<!ENTITY x \"TEXTE-DE-LA-DTD\">\n";
  }
  vestra::CvestraDoc doc;
  vestra::CTextNode v(doc.LoadFromString("<!DOCTYPE v SYSTEM \"file://" + dtd + "\"><v>&x;</v>"));
  EXPECT_EQ(static_cast<std::string>(v).find("TEXTE-DE-LA-DTD"), std::string::npos);
  // The file goes first because rmdir removes only an empty directory.
  std::remove(dtd.c_str());
  ::rmdir(dossier);
}

}  // namespace
