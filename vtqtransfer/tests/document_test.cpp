// The whole document: a study written and read back, the two roots, the
// release checks, the converter of old files, the migration pass and how
// damaged texts are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/etude.h"
#include "support/etude_remplie.h"
#include "support/formulaires.h"
#include "support/modele_texte.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

namespace {

using vtqtransfer::test::Coherences;
using vtqtransfer::test::Compte;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::DerniereVersion;
using vtqtransfer::test::Etude;
using vtqtransfer::test::MisesAJourReports;
using vtqtransfer::test::Remplit2044;

class ExchangeDocument : public ::testing::Test {
 protected:
  void TearDown() override { wyq::loader::ClearHiddenForTests(); }
};

TEST_F(ExchangeDocument, WholeStudyRoundTrip) {
  Etude source;
  source.Remplit();
  std::string texte;
  ASSERT_TRUE(source.impl.exportXml(texte, 0));
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);
  EXPECT_NE(texte.find("<vestra>"), std::string::npos);
  EXPECT_EQ(Compte(texte, "<versionDossier>2012.2</versionDossier>"), 2u);  // root and fiscalite
  EXPECT_EQ(Compte(texte, "<declaration>"), 11u);  // five per household, then the 2725
  EXPECT_EQ(Compte(texte, "<conseiller>"), 5u);  // perp, madelin, paiement, valeur_mobiliere, conseil
  EXPECT_EQ(texte.find("secret"), std::string::npos);  // the password travels scrambled

  // Every form got a GUID on this first export, and each household lists
  // its declarations by it: once in its declaration_ids, once on the form.
  const std::string guid2042 = source.foyer(1).getDonnee2042()->getGuid();
  EXPECT_FALSE(guid2042.empty());
  EXPECT_EQ(Compte(texte, "<declaration_id>" + guid2042 + "</declaration_id>"), 1u);
  EXPECT_EQ(Compte(texte, "<id>" + guid2042 + "</id>"), 1u);
  EXPECT_EQ(Compte(texte, "<declaration_id></declaration_id>"), 0u);
  EXPECT_EQ(source.foyer(1).getBouclierN1()->getGuid(), source.foyer(1).getBouclierN()->getGuid());

  // A second export writes the same ids, now also in the households.
  std::string texte2;
  ASSERT_TRUE(source.impl.exportXml(texte2, 0));
  EXPECT_EQ(source.foyer(1).getDonnee2042()->getGuid(), guid2042);
  EXPECT_EQ(Compte(texte2, guid2042), 2u);

  Etude lu;
  ASSERT_TRUE(lu.impl.importXml(texte2, false));
  EXPECT_EQ(lu.donnee.getVersionDossier(), "2012.2");
  EXPECT_EQ(lu.donnee.getGuid(), "{ETUDE}");
  EXPECT_STREQ(lu.donnee.GetPassWrd(), "secret");
  EXPECT_STREQ(lu.record().descriptif, "Étude de M. Dupré");
  EXPECT_EQ(lu.record().anneeFiscale, 2012);
  EXPECT_DOUBLE_EQ(lu.record().GetTauxEvolutionIR(), 1.5);
  EXPECT_STREQ(lu.donnee.GetParamVestra()->getTypeDossier(), "IR");
  auto* ec = lu.record().getEtatCivilDossier();
  EXPECT_STREQ(ec->nom, "Dupré");
  EXPECT_STREQ(ec->ville, "Orléans");
  EXPECT_EQ(ec->anneeNaissance, 1965);
  ASSERT_NE(ec->Get(5001), nullptr);
  EXPECT_EQ(*ec->Get(5001), "DUPRÉ");

  ASSERT_EQ(lu.ir().getListeDonneeIR().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lu.foyer(i).getGuid(), "{FOYER" + std::to_string(i) + "}");
    EXPECT_EQ(lu.foyer(i).getDeclarant(), i);
    const auto* id = lu.foyer(i).getIdentDonnee();
    EXPECT_EQ(id->getListePersonnes(),
              (std::vector<std::string>{"Jean " + std::to_string(i), "Zoé " + std::to_string(i)}));
    EXPECT_EQ(id->getDateFin(), wyq::Date(2011, 12, 31 - i, true));
    EXPECT_EQ(id->getDateDebut(), wyq::Date(2011, 1, 1, true));
  }
  // Notes come back in the slots of their households; the 2725's once.
  EXPECT_EQ(lu.record().getListeFeuillets(0)->size(), 1u);
  EXPECT_STREQ(lu.record().getListeFeuillets(6)->at(0).corps, "Corps du foyer 1");
  EXPECT_EQ(lu.record().getListeFeuillets(4)->size(), 1u);
  EXPECT_EQ(MisesAJourReports(&lu.record()), 1);
  // The migration pass ran on the first household's 2042 with the file's release.
  EXPECT_EQ(Conversions(lu.foyer(0).getDonnee2042()), 1);
  EXPECT_EQ(DerniereVersion(lu.foyer(0).getDonnee2042()), "2012.2");
}

TEST_F(ExchangeDocument, FiscalRootAloneOnSaveAndKind1) {
  Etude source;
  source.Remplit();
  std::string texte;
  TEchangeXml facade(source.donnee);
  ASSERT_TRUE(facade.sauvegardeXML(texte));
  EXPECT_EQ(texte.find("<vestra"), std::string::npos);
  EXPECT_EQ(texte.find("<client"), std::string::npos);
  EXPECT_NE(texte.find("<fiscalite>"), std::string::npos);

  Etude lu;
  ASSERT_TRUE(lu.impl.importXml(texte, false));
  EXPECT_EQ(lu.ir().getListeDonneeIR().size(), 2u);
  EXPECT_EQ(lu.donnee.getGuid(), "");  // the study section is not in a fiscal file
}

TEST_F(ExchangeDocument, StudiesWithoutHouseholdsWriteTheirOneDeclaration) {
  const struct {
    const char* type;
    const char* code;
  } cas[] = {{"2035", "<code>2035</code>"}, {"SCI", "<code>2072</code>"}};
  for (const auto& c : cas) {
    Etude e;
    e.Remplit();
    e.donnee.GetParamVestra()->setTypeDossier(c.type);
    std::string texte;
    ASSERT_TRUE(e.impl.exportXml(texte, 0));
    EXPECT_EQ(texte.find("<donneeirs"), std::string::npos) << c.type;
    EXPECT_EQ(Compte(texte, "<declaration>"), 1u) << c.type;
    EXPECT_NE(texte.find(c.code), std::string::npos) << c.type;
  }
  Etude vide;
  std::string texte;
  ASSERT_TRUE(vide.impl.exportXml(texte, 0));
  EXPECT_EQ(Compte(texte, "<declaration>"), 1u);
  EXPECT_NE(texte.find("<code>2725</code>"), std::string::npos);
}

const char* const kFiscal2010 =
    "<fiscalite><version>1</version><versionDossier>2010.4</versionDossier>"
    "<etatcivils><etatcivil><lettre code=\"NOM_V\">MARTIN</lettre><id>0</id></etatcivil></etatcivils>"
    "<declarations/></fiscalite>";

TEST_F(ExchangeDocument, ImportCases) {
  const struct {
    const char* nom;
    std::string texte;
    bool resultat;
    bool litSections;  // the civil status was read
    std::string version;
    const char* message;  // part of the refusal message
  } cas[] = {
      {"empty text", "", true, false, "", ""},
      {"not XML", "ceci n'est pas du XML", false, false, "", "Import refusé : "},
      {"truncated", "<vestra><clients><client>", false, false, "", "Import refusé : "},
      {"no known member", "<vestra><versionDossier>2012.2</versionDossier><autre/></vestra>", false, false, "",
       "ni une étude"},
      {"no release", "<fiscalite><etatcivils><etatcivil><lettre code=\"NOM_V\">X</lettre></etatcivil></etatcivils>"
                     "<declarations/></fiscalite>", false, false, "", "versionDossier"},
      {"unknown release", "<fiscalite><versionDossier>2013.1</versionDossier><etatcivils><etatcivil>"
                          "<lettre code=\"NOM_V\">X</lettre></etatcivil></etatcivils><declarations/></fiscalite>",
       false, false, "", "la version « 2013.1 » du fichier n'est pas une version connue"},
      {"blank release", "<fiscalite><versionDossier> </versionDossier><declarations/></fiscalite>", false, false, "",
       "versionDossier"},
      {"release padded with blanks", "<fiscalite><versionDossier> 2012.2\n</versionDossier><etatcivils><etatcivil>"
                                     "<lettre code=\"NOM_V\">X</lettre></etatcivil></etatcivils><declarations/>"
                                     "</fiscalite>", true, true, "2012.2", ""},
      {"empty adviser", "<fiscalite><versionDossier>2012.2</versionDossier><etatcivils><etatcivil>"
                        "<lettre code=\"NOM_V\">X</lettre></etatcivil></etatcivils><conseillers><conseiller/>"
                        "</conseillers></fiscalite>", false, false, "", "un conseiller ne porte aucun conseil (conseiller n° 1)"},
      {"client without client", "<vestra><versionDossier>2012.2</versionDossier><clients/></vestra>", false, false,
       "", "« client » manque dans « clients » (client)"},
  };
  for (const auto& c : cas) {
    Etude e;
    EXPECT_EQ(e.impl.importXml(c.texte, false), c.resultat) << c.nom;
    EXPECT_EQ(e.record().getEtatCivilDossier()->Get(5001) != nullptr, c.litSections) << c.nom;
    EXPECT_EQ(e.donnee.getVersionDossier(), c.version) << c.nom;
    EXPECT_NE(e.impl.getMessageRefus().find(c.message), std::string::npos) << c.nom << ": " << e.impl.getMessageRefus();
    EXPECT_EQ(e.impl.getMessageRefus().empty(), c.resultat) << c.nom;
  }
}

// A text without a release label is read with the study's own release; a
// label the text gives is kept in the study, and must be a known one.
TEST_F(ExchangeDocument, ReleaseOfTheTextOrElseOfTheStudy) {
  const std::string etatCivil = "<etatcivils><etatcivil><lettre code=\"NOM_V\">X</lettre></etatcivil></etatcivils>";
  const std::string fiscalSansVersion = "<fiscalite>" + etatCivil + "<declarations/></fiscalite>";
  const std::string etudeSansVersion = "<vestra><etudes><etude><fiscalite>" + etatCivil +
                                       "</fiscalite></etude></etudes></vestra>";
  const auto avecVersion = [&](const std::string& version) {
    return "<fiscalite><versionDossier>" + version + "</versionDossier>" + etatCivil + "<declarations/></fiscalite>";
  };
  const struct {
    const char* nom;
    const char* versionEtude;  // the study's release before the import
    std::string texte;
    bool resultat;             // also: the civil status was read
    const char* versionApres;  // the study's release after it
    const char* message;       // part of the refusal message
  } cas[] = {
      {"fiscal text, study of the current release", "2012.2", fiscalSansVersion, true, "2012.2", ""},
      {"fiscal text, study of an earlier release", "2011.3", fiscalSansVersion, true, "2011.3", ""},
      {"whole study, study of the current release", "2012.2", etudeSansVersion, true, "2012.2", ""},
      {"study without release", "", fiscalSansVersion, false, "", "ni le texte (versionDossier) ni l'étude"},
      {"study of an unknown release", "2013.1", fiscalSansVersion, false, "2013.1",
       "la version « 2013.1 » de l'étude n'est pas une version connue"},
      {"label of the text kept", "2012.2", avecVersion("2011.2"), true, "2011.2", ""},
      {"label of the text over a study without one", "", avecVersion("2012.1"), true, "2012.1", ""},
      {"blank label", "2012.2", avecVersion(" "), false, "2012.2", "(versionDossier)"},
      {"unknown label", "2012.2", avecVersion("2013.1"), false, "2012.2",
       "la version « 2013.1 » du fichier n'est pas une version connue"},
  };
  for (const auto& c : cas) {
    Etude e;
    e.donnee.setVersionDossier(c.versionEtude);
    TEchangeXml facade(e.donnee);
    EXPECT_EQ(facade.importXml(c.texte, false), c.resultat) << c.nom;
    EXPECT_EQ(e.record().getEtatCivilDossier()->Get(5001) != nullptr, c.resultat) << c.nom;
    EXPECT_EQ(e.donnee.getVersionDossier(), c.versionApres) << c.nom;
    EXPECT_NE(facade.getMessageRefus().find(c.message), std::string::npos) << c.nom << ": " << facade.getMessageRefus();
  }
}

TEST_F(ExchangeDocument, OldFiscalFileGoesThroughTheConverterWhenThereIsOne) {
  {
    Etude e;
    ASSERT_TRUE(e.impl.importXml(kFiscal2010, false));
    EXPECT_STREQ(e.record().descriptif, "converti");
    EXPECT_EQ(e.record().getEtatCivilDossier()->Get(5001), nullptr);  // no section read
  }
  for (const bool cacheBibliotheque : {true, false}) {
    if (cacheBibliotheque) {
      wyq::loader::HideLibraryForTests("vtqconvxml2011_1");
    } else {
      wyq::loader::HideSymbolForTests("CreateImportXmlCodeBase");
    }
    Etude e;
    ASSERT_TRUE(e.impl.importXml(kFiscal2010, false));
    EXPECT_STREQ(e.record().descriptif, "");
    ASSERT_NE(e.record().getEtatCivilDossier()->Get(5001), nullptr);
    EXPECT_EQ(*e.record().getEtatCivilDossier()->Get(5001), "MARTIN");
    wyq::loader::ClearHiddenForTests();
  }
  // A whole-study text of 2010 is never converted.
  Etude e;
  ASSERT_TRUE(e.impl.importXml("<vestra><versionDossier>2010.4</versionDossier><etudes><etude><fiscalite>"
                               "<etatcivils><etatcivil><lettre code=\"NOM_V\">M</lettre></etatcivil></etatcivils>"
                               "</fiscalite></etude></etudes></vestra>",
                               false));
  EXPECT_STREQ(e.record().descriptif, "");
  EXPECT_NE(e.record().getEtatCivilDossier()->Get(5001), nullptr);
}

// The converter is outside code: the movers it calls read as they are
// documented (a text that is no number reads as 0), whatever reading the
// exchange does for its own sections; and that reading is the exchange's
// again once the converter declines the file.
TEST_F(ExchangeDocument, TheConverterSeesTheMoversAsDocumented) {
  const std::string fiscal2010(kFiscal2010);
  // The file with the year of birth `annee`, and `autres` letters after it.
  const auto avecAnnee = [&](const std::string& annee, const std::string& autres) {
    return std::string(fiscal2010).insert(fiscal2010.find("<id>0</id>"),
                                          "<lettre code=\"ANNEE_NAISSANCE\">" + annee + "</lettre>" + autres);
  };
  // A text the converter imports itself, whose number is none: the
  // exchange's reading of that import is strict, the converter's after it is not.
  const std::string imbrique =
      "<lettre code=\"IMPORT_IMBRIQUE\">&lt;fiscalite&gt;&lt;versionDossier&gt;2012.2&lt;/versionDossier&gt;"
      "&lt;complement_etude&gt;&lt;lettre code=\"AjustementISF\"&gt;n/a&lt;/lettre&gt;&lt;/complement_etude&gt;"
      "&lt;/fiscalite&gt;</lettre>";
  const struct {
    const char* annee;
    std::string autres;
    int lue;
    const char* information;  // what became of the converter's own import
  } cas[] = {{"n/a", "", 0, ""}, {"1970", "", 1970, ""}, {" 1971 ", "", 1971, ""}, {"n/a", imbrique, 0, "refusé"}};
  for (const auto& c : cas) {
    Etude e;
    e.record().getEtatCivilDossier()->anneeNaissance = 1965;
    ASSERT_TRUE(e.impl.importXml(avecAnnee(c.annee, c.autres), false)) << c.annee << ": " << e.impl.getMessageRefus();
    EXPECT_STREQ(e.record().descriptif, "converti") << c.annee;
    EXPECT_EQ(e.record().getEtatCivilDossier()->anneeNaissance, c.lue) << c.annee;
    EXPECT_STREQ(e.record().information, c.information) << c.annee;
  }
  // Once the import is over, this thread reads as documented too.
  TListeLettres liste;
  AjouteLettre(liste.address(), 1, "n/a", 0, 0, 0, 0);
  int32_t valeur = 7;
  EXPECT_NO_THROW(TransfertInt(&valeur, liste.get()->texte, kTexteVersChamp));
  EXPECT_EQ(valeur, 0);
  // Without the converter, the file is the exchange's to read, strictly.
  wyq::loader::HideLibraryForTests("vtqconvxml2011_1");
  Etude e;
  const std::string illisible =
      std::string(fiscal2010).insert(fiscal2010.find("<declarations/>"),
                                     "<complement_etude><lettre code=\"AjustementISF\">n/a</lettre>"
                                     "</complement_etude>");
  EXPECT_FALSE(e.impl.importXml(illisible, false));
  EXPECT_NE(e.impl.getMessageRefus().find("la valeur « n/a »"), std::string::npos) << e.impl.getMessageRefus();
  valeur = 7;
  EXPECT_NO_THROW(TransfertInt(&valeur, liste.get()->texte, kTexteVersChamp));
  EXPECT_EQ(valeur, 0);
}

// The converter is asked once per import, on the study itself: a file it
// takes is not read, damaged or not; one it does not take is read, and
// refused when damaged, the study as it was.
TEST_F(ExchangeDocument, ConverterAskedOnceAndADamagedFileItSkipsIsRefused) {
  const std::string abime = std::string(kFiscal2010).replace(std::string(kFiscal2010).find("MARTIN"), 6, "MAR<b/>TIN");
  wyq::loader::Handle convertisseur = wyq::loader::Load("vtqconvxml2011_1");
  ASSERT_NE(convertisseur, nullptr);
  const auto appels = reinterpret_cast<int (*)()>(wyq::loader::Symbol(convertisseur, "NombreAppelsConvertisseur"));
  ASSERT_NE(appels, nullptr);
  for (const std::string& texte : {std::string(kFiscal2010), abime}) {
    const int avant = appels();
    Etude e;
    ASSERT_TRUE(e.impl.importXml(texte, false)) << e.impl.getMessageRefus();
    EXPECT_STREQ(e.record().descriptif, "converti");
    EXPECT_EQ(appels(), avant + 1);
  }
  wyq::loader::HideSymbolForTests("CreateImportXmlCodeBase");
  Etude e;
  e.Remplit();
  std::string etat;
  ASSERT_TRUE(e.impl.exportXml(etat, TEchangeXmlImpl::kRacineFiscalite));
  EXPECT_FALSE(e.impl.importXml(abime, false));
  EXPECT_NE(e.impl.getMessageRefus().find("contient l'élément « b »"), std::string::npos) << e.impl.getMessageRefus();
  std::string apres;
  ASSERT_TRUE(e.impl.exportXml(apres, TEchangeXmlImpl::kRacineFiscalite));
  EXPECT_EQ(apres, etat);
  EXPECT_EQ(e.donnee.getVersionDossier(), "");
  wyq::loader::Release(convertisseur);
}

TEST_F(ExchangeDocument, ClientAndStudyOnlyThenMigrationPass) {
  Etude source;
  source.Remplit();
  std::string texte;
  ASSERT_TRUE(source.impl.exportXml(texte, 0));
  Etude lu;
  lu.ir().ajouteDonneeIR();
  ASSERT_TRUE(lu.impl.importXml(texte, true));
  EXPECT_EQ(lu.donnee.getGuid(), "{ETUDE}");
  EXPECT_STREQ(lu.record().getEtatCivilDossier()->nom, "Dupré");
  EXPECT_EQ(lu.record().getEtatCivilDossier()->Get(5001), nullptr);
  EXPECT_EQ(lu.ir().getListeDonneeIR().size(), 1u);
  EXPECT_EQ(Conversions(lu.foyer(0).getDonnee2042()), 1);
}

TEST_F(ExchangeDocument, LoadCallsCoherenceOnlyOnSuccess) {
  Etude e;
  TEchangeXml facade(e.donnee);
  EXPECT_TRUE(facade.chargementXML(""));
  EXPECT_EQ(Coherences(&e.donnee), 1);
  for (const char* refuse : {"<vestra", "<fiscalite><versionDossier>2013.1</versionDossier><declarations/></fiscalite>",
                             "<fiscalite><declarations/></fiscalite>"}) {
    EXPECT_FALSE(facade.chargementXML(refuse)) << refuse;
    EXPECT_EQ(Coherences(&e.donnee), 1) << refuse;
    EXPECT_NE(facade.getMessageRefus().find("Import refusé"), std::string::npos) << refuse;
  }
}

TEST_F(ExchangeDocument, FacadeDestructionLeavesTheModel) {
  Etude e;
  e.Remplit();
  { TEchangeXml facade(e.donnee); }
  EXPECT_EQ(e.donnee.getGuid(), "{ETUDE}");
  EXPECT_EQ(e.ir().getListeDonneeIR().size(), 2u);
}

// What a text says of its households.
enum class Foyers {
  kAbsents,   // no donneeirs
  kVides,     // a donneeirs without donneeir
  kSans2042,  // the household lists its forms but its 2042
};

// A fiscal text of one household with a 2042 value, as the binding reads
// it, with its households as `foyers` says, keeping the declarations of
// `codes` only (all when empty), and of release `version`.
std::string Texte(const std::vector<std::string>& codes, const char* version, Foyers foyers) {
  Etude source;
  source.donnee.GetParamVestra()->setTypeDossier("IR");
  source.ir().ajouteDonneeIR();
  source.foyer(0).getDonnee2042()->Set(StringAsId42("SALAIRES_V"), "32000");
  std::string texte;
  EXPECT_TRUE(source.impl.exportXml(texte, TEchangeXmlImpl::kRacineFiscalite));
  EXPECT_TRUE(source.impl.exportXml(texte, TEchangeXmlImpl::kRacineFiscalite));
  vestra::CvestraDoc document;
  vestra::CfiscaliteType fiscalite(document.LoadFromString(texte));
  vestra::CdonneeirsType donneeirs = fiscalite.Getdonneeirs();
  switch (foyers) {
    case Foyers::kAbsents: altova::frame::RemoveAt(fiscalite, altova::CNode::Element, "donneeirs", 0); break;
    case Foyers::kVides: altova::frame::RemoveAt(donneeirs, altova::CNode::Element, "donneeir", 0); break;
    case Foyers::kSans2042: {
      vestra::Cdeclaration_idsType ids = donneeirs.GetdonneeirAt(0).Getdeclaration_ids();
      EXPECT_EQ(static_cast<std::string>(ids.Getdeclaration_idAt(0)), source.foyer(0).getDonnee2042()->getGuid());
      altova::frame::RemoveAt(ids, altova::CNode::Element, "declaration_id", 0);
      break;
    }
  }
  vestra::CdeclarationsType declarations = fiscalite.Getdeclarations();
  for (int i = declarations.GetdeclarationCount() - 1; i >= 0; --i) {
    const std::string code = declarations.GetdeclarationAt(i).Getcode();
    if (!codes.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) {
      altova::frame::RemoveAt(declarations, altova::CNode::Element, "declaration", i);
    }
  }
  altova::frame::ReplaceValue(fiscalite, altova::CNode::Element, "versionDossier", altova::CSchemaString(version), 0);
  document.SetRootElementName("", "fiscalite");
  document.SetEncoding("ISO-8859-1");
  return document.SaveToString(fiscalite, true, true);
}

// A form of a tax household is read into a household: without households in
// the text, into the study's current household; with households, into the
// one that lists it. A text whose household form would be read into none (a
// study without household, households that are there but empty, or that do
// not list it) is refused, the study as it was.
TEST_F(ExchangeDocument, HouseholdFormsThatNoHouseholdTakesRefuseTheText) {
  const char* const kRefus2042 =
      "le formulaire 2042 est celui d'un foyer fiscal, "
      "et ni le texte (donneeirs) ni l'étude n'en ont (déclaration n° 1)";
  const char* const kNonListe2042 =
      "le formulaire 2042 est celui d'un foyer fiscal, et aucun foyer du texte (donneeirs) ne le liste "
      "(déclaration n° 1)";
  const struct {
    const char* nom;
    std::vector<std::string> codes;
    const char* version;
    Foyers foyers;
    int foyersEtude;      // of the study read into
    const char* message;  // part of the refusal message, "" when the text is read
  } cas[] = {
      {"every form", {}, "2012.2", Foyers::kAbsents, 0, kRefus2042},
      {"form 2047 alone", {"2047"}, "2012.2", Foyers::kAbsents, 0, "le formulaire 2047 est celui"},
      {"tax shield alone", {"BOUCLIER"}, "2012.2", Foyers::kAbsents, 0, "le formulaire BOUCLIER est celui"},
      {"wealth tax alone", {"2725"}, "2012.2", Foyers::kAbsents, 0, ""},
      {"2074 of an earlier year, never read", {"2074"}, "2011.3", Foyers::kAbsents, 0, ""},
      {"every form, into a household", {}, "2012.2", Foyers::kAbsents, 1, ""},
      {"empty households", {}, "2012.2", Foyers::kVides, 0, kNonListe2042},
      {"empty households, into a household", {}, "2012.2", Foyers::kVides, 1, kNonListe2042},
      {"empty households, form 2044 alone", {"2044"}, "2012.2", Foyers::kVides, 1, "le formulaire 2044 est celui"},
      {"empty households, wealth tax alone", {"2725"}, "2012.2", Foyers::kVides, 1, ""},
      {"empty households, 2074 of an earlier year", {"2074"}, "2011.3", Foyers::kVides, 1, ""},
      {"a 2042 that the household does not list", {}, "2012.2", Foyers::kSans2042, 0, kNonListe2042},
      {"a 2042 that the household does not list, into a household", {}, "2012.2", Foyers::kSans2042, 2,
       kNonListe2042},
      {"the household's other forms", {"2044", "2047", "2074", "BOUCLIER", "2725"}, "2012.2", Foyers::kSans2042, 0,
       ""},
  };
  for (const auto& c : cas) {
    Etude e;
    for (int i = 0; i < c.foyersEtude; ++i) e.ir().ajouteDonneeIR();
    std::string avant;
    ASSERT_TRUE(e.impl.exportXml(avant, TEchangeXmlImpl::kRacineFiscalite));
    ASSERT_TRUE(e.impl.exportXml(avant, TEchangeXmlImpl::kRacineFiscalite));
    TEchangeXml facade(e.donnee);
    const bool lu = *c.message == '\0';
    EXPECT_EQ(facade.chargementXML(Texte(c.codes, c.version, c.foyers)), lu) << c.nom;
    EXPECT_NE(facade.getMessageRefus().find(c.message), std::string::npos) << c.nom << ": " << facade.getMessageRefus();
    if (!lu) {
      std::string apres;
      ASSERT_TRUE(e.impl.exportXml(apres, TEchangeXmlImpl::kRacineFiscalite));
      EXPECT_EQ(apres, avant) << c.nom;
    } else if (c.foyers == Foyers::kAbsents && c.foyersEtude > 0) {
      ASSERT_NE(e.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), nullptr);
      EXPECT_EQ(*e.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), "32000");
    }
  }
}

// A household reads every declaration that carries an id it lists, in the
// order of the text.
TEST_F(ExchangeDocument, AHouseholdReadsEveryDeclarationOfAnId) {
  Etude source;
  source.Remplit();
  source.foyer(0).getDonnee2042()->Set(StringAsId42("SALAIRES_V"), "32000");
  source.foyer(0).getDonnee2042()->Set(StringAsId42("SALAIRES_C"), "18000");
  Remplit2044(*source.foyer(0).Donnee2044(), 0);
  std::string texte;
  TEchangeXml ecriture(source.donnee);
  ASSERT_TRUE(ecriture.exportXml(texte, 0));
  // The 2042 and the 2044 of household 0 written again after the others, the
  // 2042 with another value of one of its letters.
  vestra::CvestraDoc document;
  vestra::CvestraType racine(document.LoadFromString(texte));
  vestra::CdeclarationsType declarations = racine.Getetudes().Getetude().Getfiscalite().Getdeclarations();
  vestra::CdeclarationType copie =
      vtqtransfer::test::Declaration(source.foyer(0).getDonnee2042()->getGuid().c_str(), "2042");
  vestra::Cformulaire_principalType formulaire =
      vtqtransfer::test::Base<vestra::Cformulaire_principalType>({{"SALAIRES_V", "99999"}});
  copie.Addformulaire_principal(formulaire);
  declarations.Adddeclaration(copie);
  for (int i = 0; i < declarations.GetdeclarationCount(); ++i) {
    vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
    if (static_cast<std::string>(declaration.Getcode()) != "2044") continue;
    vestra::CvestraDoc copieDocument;
    copieDocument.SetRootElementName("", "declaration");
    vestra::CdeclarationType seconde(
        copieDocument.LoadFromString(copieDocument.SaveToString(declaration, false, false)));
    declarations.Adddeclaration(seconde);
    break;
  }
  document.SetRootElementName("", "vestra");
  document.SetEncoding("ISO-8859-1");
  const std::string doublee = document.SaveToString(racine, true, true);

  Etude lu;
  TEchangeXml lecture(lu.donnee);
  ASSERT_TRUE(lecture.importXml(doublee, false)) << lecture.getMessageRefus();
  const TDonnee2042& relue = *lu.foyer(0).getDonnee2042();
  ASSERT_NE(relue.Get(StringAsId42("SALAIRES_V")), nullptr);
  EXPECT_EQ(*relue.Get(StringAsId42("SALAIRES_V")), "99999");  // the later one read last
  ASSERT_NE(relue.Get(StringAsId42("SALAIRES_C")), nullptr);
  EXPECT_EQ(*relue.Get(StringAsId42("SALAIRES_C")), "18000");
  EXPECT_EQ(lu.foyer(0).Donnee2044()->GetListeProp().size(), 2u);  // both 2044s read
  EXPECT_EQ(lu.foyer(1).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), nullptr);
  EXPECT_TRUE(lu.foyer(1).Donnee2044()->GetListeProp().empty());
}

// Every prefix of a good text, and texts with bytes changed, are read
// without crashing: either they are refused, with a message, and the study
// they were read into is as it was, or they are read, no message is left,
// and the study holds what the text says, as the tests' own strict reader
// reads it (support/modele_texte.h); a text that reader finds a damaged value
// in is refused.
TEST_F(ExchangeDocument, DamagedTextsAreRefusedOrRead) {
  Etude source;
  vtqtransfer::test::RemplitTout(source, 2);
  std::string texte;
  ASSERT_TRUE(source.impl.exportXml(texte, 0));
  {
    // That reader reads the good text whole, and tells a study that holds
    // what it says from one that does not.
    Etude lu;
    const vtqtransfer::modele::Lecture lecture = vtqtransfer::modele::Lit(texte, lu.donnee);
    ASSERT_TRUE(lecture.jugee && lecture.abimes.empty() && lecture.foyersLus && lecture.juge2725);
    ASSERT_EQ(lecture.foyers.size(), 2u);
    EXPECT_EQ(lecture.foyers[1].personnes.size(), 2u);
    EXPECT_GT(lecture.foyers[1].lettres2042.size(), 1u);
    EXPECT_TRUE(lecture.foyers[1].lettresJugees && lecture.foyers[1].ifusJuges && lecture.foyers[1].proprietesJugees);
    EXPECT_EQ(lecture.foyers[1].ifus.size(), 1u);
    EXPECT_EQ(lecture.foyers[1].revenus[0].size(), 1u);
    EXPECT_EQ(lecture.foyers[1].guids[3], "{2074-1}");
    EXPECT_EQ(lecture.notes2725, 1u);
    EXPECT_EQ(lecture.annexes2725.at("annexe_1"), 1u);
    ASSERT_TRUE(lu.impl.importXml(texte, false));
    EXPECT_EQ(vtqtransfer::modele::Ecarts(lecture, lu.donnee), "");
    lu.foyer(1).getDonneeIFU()->at(0).montants[1] = 7;
    lu.foyer(0).getIdentDonnee()->ajoutePersonne("de trop");
    lu.foyer(1).getDonnee2074()->setGuid("{autre}");
    lu.record().getListeFeuillets(4)->push_back(TFeuillet{});
    const std::string ecarts = vtqtransfer::modele::Ecarts(lecture, lu.donnee);
    EXPECT_NE(ecarts.find("foyer 1 IFU montant 1"), std::string::npos) << ecarts;
    EXPECT_NE(ecarts.find("foyer 0 personnes"), std::string::npos) << ecarts;
    EXPECT_NE(ecarts.find("foyer 1 GUID de la 2074"), std::string::npos) << ecarts;
    EXPECT_NE(ecarts.find("notes de la 2725"), std::string::npos) << ecarts;
  }

  // The study read into: filled, its forms given their GUIDs by a first export.
  std::unique_ptr<Etude> cible;
  std::string avant;
  const auto nouvelleCible = [&] {
    cible = std::make_unique<Etude>();
    cible->Remplit();
    ASSERT_TRUE(cible->impl.exportXml(avant, TEchangeXmlImpl::kRacineFiscalite));
    ASSERT_TRUE(cible->impl.exportXml(avant, TEchangeXmlImpl::kRacineFiscalite));
  };
  nouvelleCible();
  // True when the text was read. The study is compared after every
  // `entre`-th refusal only (all of them would make the test slow).
  int refus = 0;
  const auto lit = [&](const std::string& abime, const std::string& cas, int entre = 1) {
    const vtqtransfer::modele::Lecture attendu = vtqtransfer::modele::Lit(abime, cible->donnee);
    if (cible->impl.importXml(abime, false)) {
      EXPECT_EQ(cible->impl.getMessageRefus(), "") << cas;
      EXPECT_TRUE(attendu.abimes.empty()) << cas << ": " << attendu.abimes.front();
      if (attendu.jugee) {
        EXPECT_EQ(vtqtransfer::modele::Ecarts(attendu, cible->donnee), "") << cas;
      }
      nouvelleCible();
      return true;
    }
    EXPECT_EQ(cible->impl.getMessageRefus().rfind("Import refusé : ", 0), 0u) << cas;
    if (refus++ % entre == 0) {
      std::string apres;
      EXPECT_TRUE(cible->impl.exportXml(apres, TEchangeXmlImpl::kRacineFiscalite));
      EXPECT_EQ(apres, avant) << cas;
    }
    return false;
  };

  // A hundred prefixes, spread over the text.
  const size_t fin = texte.rfind("</vestra>");
  for (size_t n = 1; n < fin; n += fin / 100 + 1) {
    EXPECT_FALSE(lit(texte.substr(0, n), "prefix of " + std::to_string(n), 5));
  }
  uint32_t graine = 12345;
  for (int essai = 0; essai < 120; ++essai) {
    std::string abime = texte;
    for (int k = 0; k < 3; ++k) {
      graine = graine * 1103515245u + 12345u;
      abime[(graine >> 8) % abime.size()] = static_cast<char>(graine >> 24);
    }
    lit(abime, "bytes changed, trial " + std::to_string(essai), 3);
  }

  // Members removed: those the reader needs refuse the text, the others not.
  const struct {
    const char* motif;
    bool lu;
  } retraits[] = {
      {"<id>{FOYER-0}</id>", false},                // a household's GUID
      {"<code>2042</code>", false},                 // a declaration's code
      {"<id>0</id>", true},                         // the civil status's id, never read
      {"<dateDebut>2011-01-01</dateDebut>", true},  // a household's start date, read when present
  };
  for (const auto& r : retraits) {
    std::string sans = texte;
    ASSERT_NE(sans.find(r.motif), std::string::npos) << r.motif;
    sans.erase(sans.find(r.motif), std::strlen(r.motif));
    EXPECT_EQ(lit(sans, r.motif), r.lu) << r.motif << ": " << cible->impl.getMessageRefus();
  }

  // Values changed: a damaged one refuses the text; one written otherwise,
  // but whole, is read as what it says.
  const struct {
    const char* motif;
    const char* par;
    bool lu;
  } valeurs[] = {
      {">150.5</lettre>", ">150.5x</lettre>", false},                                    // an IFU amount
      {"<dateDebut>2011-01-01</dateDebut>", "<dateDebut>2011-02-30</dateDebut>", false},  // no day
      {">30000</lettre>", ">30<b/>000</lettre>", false},                                  // an element inside
      {">150.5</lettre>", ">\t150,50 </lettre>", true},
  };
  for (const auto& v : valeurs) {
    std::string change = texte;
    ASSERT_NE(change.find(v.motif), std::string::npos) << v.motif;
    change.replace(change.find(v.motif), std::strlen(v.motif), v.par);
    EXPECT_EQ(lit(change, v.par), v.lu) << v.par << ": " << cible->impl.getMessageRefus();
  }
}

}  // namespace
