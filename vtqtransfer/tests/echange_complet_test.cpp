// A study filled in every section goes out and comes back unchanged, and a
// damaged text changes nothing in the study it is read into.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "support/etude_remplie.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Coherences;
using vtqtransfer::test::Compte;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::ConversionsDe;
using vtqtransfer::test::Etude;
using vtqtransfer::test::RemplitTout;
using vtqtransfer::test::SansMotDePasse;

// The check here is non-fatal: if the export reports failure, the calling test is marked failed
// but still receives whatever text was written. A root of 0 is the default, and the tests pass
// another root to export under it.
std::string Exporte(Etude& e, int32_t racine = 0) {
  std::string texte;
  EXPECT_TRUE(e.impl.exportXml(texte, racine));
  return texte;
}

// The round trip is judged by text: a filled study is exported, read into an empty one and
// exported again, and the two texts must match. Six combinations run, one to three households
// under each of two roots.
TEST(WholeExchange, WhatGoesOutComesBackForOneTwoAndThreeHouseholds) {
  for (int foyers = 1; foyers <= 3; ++foyers) {
    for (const int32_t racine : {0, TEchangeXmlImpl::kRacineFiscalite}) {
      Etude source;
      RemplitTout(source, foyers);
      const std::string premier = Exporte(source, racine);
      // Every section is there: the notes of each household's four forms and
      // of the 2725, the taxes due, the households and their declarations.
      EXPECT_EQ(Compte(premier, "<note_jointe>"), static_cast<size_t>(4 * foyers + 1)) << foyers;
      EXPECT_EQ(Compte(premier, "<donneeir>"), static_cast<size_t>(foyers));
      // Five declarations per household and one 2725 for the whole study: three households give 5
      // * 3 + 1 = 16. The declaration numbers in the refusal messages of the damage test rest on
      // the same count, where two households give 11.
      EXPECT_EQ(Compte(premier, "<declaration>"), static_cast<size_t>(5 * foyers + 1));
      EXPECT_EQ(Compte(premier, "<code>impots_dus</code>"), 1u);
      // The number of advisers does not follow the number of households. The damage test relies on
      // these five when it picks adviser 4, counted from zero, or appends a sixth.
      EXPECT_EQ(Compte(premier, "<conseiller>"), 5u);

      // A new study that was never filled, so whatever the second export holds has come from the
      // text.
      Etude lu;
      ASSERT_TRUE(lu.impl.importXml(premier, false)) << lu.impl.getMessageRefus();
      EXPECT_TRUE(lu.impl.getMessageRefus().empty());
      const std::string second = Exporte(lu, racine);
      EXPECT_EQ(SansMotDePasse(second), SansMotDePasse(premier)) << foyers << " households, root " << racine;
      if (racine == 0) {
        // The text comparison goes through SansMotDePasse, so it cannot vouch for the password. It
        // is checked on the study itself, and only under root 0.
        EXPECT_STREQ(lu.donnee.GetPassWrd(), "secret");
      }
      // Each household's notes are its own: nothing doubled.
      for (int i = 0; i < foyers; ++i) {
        // The slots of the note lists are not evenly spaced: households 0, 1 and 2 are looked up
        // at 0, 6 and 20.
        const int slot = i == 0 ? 0 : i == 1 ? 6 : 10 * i;
        ASSERT_EQ(lu.record().getListeFeuillets(slot)->size(), 1u) << i;
        EXPECT_EQ(std::string(lu.record().getListeFeuillets(slot)->at(0).corps), "Foyer " + std::to_string(i) + ", formulaire 0");
      }
    }
  }
}

// Households whose ids are empty, begin with a NUL, or are shared by two of
// them come back each with its id and its own forms, through the whole
// export and the fiscal save.
TEST(WholeExchange, HouseholdsOfEmptyAndSharedIdsComeBackEachWithItsForms) {
  // The explicit length of 6 matters: built from the literal alone, the string would stop at its
  // leading NUL and be empty, and the case would be lost.
  const std::string ids[] = {"", std::string("\0cach\xE9", 6), "{MEME}", "{MEME}"};
  for (const int32_t racine : {0, TEchangeXmlImpl::kRacineFiscalite}) {
    Etude source;
    source.donnee.GetParamVestra()->setTypeDossier("IR");
    for (size_t i = 0; i < std::size(ids); ++i) {
      source.ir().ajouteDonneeIR();
      source.foyer(static_cast<int>(i)).setGuid(ids[i]);
      // The ids cannot tell these households apart, so each gets its own value in field 20. A form
      // attached to the wrong household would show up as the wrong number.
      source.foyer(static_cast<int>(i)).getDonnee2042()->Set(20, "salaire " + std::to_string(i));
    }
    Etude lu;
    ASSERT_TRUE(lu.impl.importXml(Exporte(source, racine), false)) << lu.impl.getMessageRefus();
    // Fatal, because the loop below indexes the households it read by the positions of the ids.
    ASSERT_EQ(lu.ir().getListeDonneeIR().size(), std::size(ids)) << racine;
    for (size_t i = 0; i < std::size(ids); ++i) {
      // The expected id passes through c_str() and so ends at the first NUL: for the second
      // household it is empty, just as for the first.
      EXPECT_EQ(lu.foyer(static_cast<int>(i)).getGuid(), ids[i].c_str()) << i;
      const std::string* salaire = lu.foyer(static_cast<int>(i)).getDonnee2042()->Get(20);
      ASSERT_NE(salaire, nullptr) << i;
      EXPECT_EQ(*salaire, "salaire " + std::to_string(i));
    }
  }
}

// A file of an earlier release goes through the forms' conversion, which
// replaces each list it is given by a new one: the values still come back
// unchanged, read from the lists the conversion left.
TEST(WholeExchange, AnEarlierReleaseComesBackThroughTheConversion) {
  Etude source;
  RemplitTout(source, 2);
  const std::string premier = Exporte(source);
  std::string ancien = premier;
  const std::string courante = "<versionDossier>2012.2</versionDossier>";
  // The search resumes at the place just replaced. The new text no longer matches there, so the
  // loop moves on and ends.
  for (size_t p = ancien.find(courante); p != std::string::npos; p = ancien.find(courante, p)) {
    ancien.replace(p, courante.size(), "<versionDossier>2012.1</versionDossier>");
  }
  // Proves the replacement took effect. Had the release text not been found, the import would read
  // a current file and the conversion would go untested.
  ASSERT_EQ(Compte(ancien, "<versionDossier>2012.1</versionDossier>"), 2u);

  Etude lu;
  ASSERT_TRUE(lu.impl.importXml(ancien, false)) << lu.impl.getMessageRefus();
  EXPECT_TRUE(lu.donnee.GetParamVestra()->getConversion());
  // Exactly one conversion is expected on the second household's form; a second pass over the same
  // form would fail here.
  EXPECT_EQ(Conversions(lu.foyer(1).getDonnee2042()), 1);
  // The properties read (one per household; the import reads the whole text
  // once to check it before it reads it into the study) converted with the
  // file's release.
  EXPECT_EQ(lu.foyer(1).Donnee2044()->GetListeProp().size(), 1u);
  const auto proprietes = ConversionsDe<TPropriete2044>();
  // The lower bound keeps the loop below from passing on an empty list. Two households with one
  // property each give 2, and the checking pass may add more.
  EXPECT_GE(proprietes.size(), 2u);
  for (const auto& c : proprietes) EXPECT_EQ(c.version, "2012.1");
  // The comparison is with the current text, not the older one: the study read from 2012.1 must be
  // written out again as 2012.2.
  EXPECT_EQ(SansMotDePasse(Exporte(lu)), SansMotDePasse(premier));
}

// The text a damaging step starts from: a whole study of two households, read
// back into the target through the binding, changed, and saved again.
struct Abime {
  const char* nom;
  // Receives the root of the bound document and edits it in place; nothing is returned, so the
  // damage has to reach the document through the node handles.
  std::function<void(vestra::CvestraType&)> abime;
  const char* message;  // part of the refusal message
};

vestra::CfiscaliteType Fiscalite(vestra::CvestraType& racine) {
  return racine.Getetudes().Getetude().Getfiscalite();
}

// The rank counts from zero among declarations of the same code. When none matches, the test is
// marked failed and an empty declaration is returned, so the calling step still runs on.
vestra::CdeclarationType DeclarationDeCode(vestra::CvestraType& racine, const std::string& code, int rang = 0) {
  vestra::CdeclarationsType declarations = Fiscalite(racine).Getdeclarations();
  for (int i = 0; i < declarations.GetdeclarationCount(); ++i) {
    vestra::CdeclarationType d = declarations.GetdeclarationAt(i);
    // The rank goes down only when the code matches, thanks to the short circuit. For "2047" with
    // rank 1 among two households, declaration 3 uses up the rank and declaration 8 is returned.
    if (static_cast<std::string>(d.Getcode()) == code && rang-- == 0) return d;
  }
  ADD_FAILURE() << "no declaration " << code;
  return vestra::CdeclarationType();
}

// Removes the first child element of that name. The parameter is a non-const reference, which
// cannot bind to a temporary, so the cases below keep each node in a named variable first.
void Retire(altova::CNode& element, const char* membre) {
  altova::frame::RemoveAt(element, altova::CNode::Element, membre, 0);
}

// The new value is written as plain text, which lets a numeric member be given something that is
// not a number or is out of range.
void Remplace(altova::CNode& element, const char* membre, const char* texte) {
  altova::frame::ReplaceValue(element, altova::CNode::Element, membre, altova::CSchemaString(texte), 0);
}

// Ranks start at zero while the refusal messages count from one: rank 2 is reported as «
// conseiller n° 3 ».
vestra::CconseillerType Conseiller(vestra::CvestraType& racine, int rang) {
  return Fiscalite(racine).Getconseillers().GetconseillerAt(rang);
}

TEST(WholeExchange, DamagedTextsLeaveAFilledStudyAsItWas) {
  const Abime cas[] = {
      {"release missing", [](vestra::CvestraType& r) { Retire(r, "versionDossier"); }, "(versionDossier)"},
      {"release unknown", [](vestra::CvestraType& r) { Remplace(r, "versionDossier", "2013.1"); },
       "la version « 2013.1 » du fichier n'est pas une version connue"},
      {"release blank", [](vestra::CvestraType& r) { Remplace(r, "versionDossier", "  "); }, "(versionDossier)"},
      {"client missing", [](vestra::CvestraType& r) { vestra::CclientsType c = r.Getclients(); Retire(c, "client"); },
       "« client » manque dans « clients » (client)"},
      {"households without declarations",
       [](vestra::CvestraType& r) { vestra::CfiscaliteType f = Fiscalite(r); Retire(f, "declarations"); },
       "sans leurs déclarations"},
      {"household without id",
       [](vestra::CvestraType& r) { vestra::CdonneeirType d = Fiscalite(r).Getdonneeirs().GetdonneeirAt(1); Retire(d, "id"); },
       "« id » manque dans « donneeir » (foyer fiscal n° 2)"},
      {"declaration without code",
       [](vestra::CvestraType& r) { vestra::CdeclarationType d = DeclarationDeCode(r, "2047", 1); Retire(d, "code"); },
       "« code » manque dans « declaration » (foyer fiscal n° 2, déclaration n° 8)"},
      {"declaration without id",
       [](vestra::CvestraType& r) { vestra::CdeclarationType d = DeclarationDeCode(r, "2074", 1); Retire(d, "id"); },
       "« id » manque dans « declaration » (foyer fiscal n° 1, déclaration n° 9)"},
      {"property without letters element",
       [](vestra::CvestraType& r) {
         // Each household's five declarations come in the order 2042, 2044, 2047, 2074, BOUCLIER,
         // so the second household's 2044 is number 5 + 2 = 7.
         vestra::CproprieteType p =
             DeclarationDeCode(r, "2044", 1).Getdeclaration_2044().Getproprietes().GetproprieteAt(0);
         Retire(p, "base");
       },
       "« base » manque dans « propriete » (foyer fiscal n° 2, déclaration n° 7, formulaire 2044)"},
      {"note without title",
       [](vestra::CvestraType& r) {
         vestra::Cnote_jointeType n = DeclarationDeCode(r, "2042", 1).Getnotes_jointes().Getnote_jointeAt(0);
         Retire(n, "titre");
       },
       "« titre » manque dans « note_jointe » (foyer fiscal n° 2, déclaration n° 6, formulaire 2042)"},
      {"tax shield entry without letters element",
       [](vestra::CvestraType& r) {
         vestra::CbouclierType b =
             DeclarationDeCode(r, "BOUCLIER", 1).Getdeclaration_bouclier().Getboucliers().GetbouclierAt(1);
         Retire(b, "base");
       },
       "« base » manque dans « bouclier » (foyer fiscal n° 2, déclaration n° 10, formulaire BOUCLIER)"},
      {"annex without code",
       [](vestra::CvestraType& r) {
         // The 2725 appears once, after the ten declarations of the two households. It is
         // therefore number 11, and the message names no household.
         vestra::CannexesType a = DeclarationDeCode(r, "2725").Getdeclaration_2725().GetannexesAt(0);
         Retire(a, "code");
       },
       "« code » manque dans « annexes » (déclaration n° 11, formulaire 2725)"},
      {"tax due without letters element",
       [](vestra::CvestraType& r) {
         vestra::Cdeclaration_2725Type d = DeclarationDeCode(r, "2725").Getdeclaration_2725();
         // The group of annexes is counted from the end, so it is the next to last whatever their
         // number; the entry damaged is the second in that group.
         vestra::CannexeType a = d.GetannexesAt(d.GetannexesCount() - 2).GetannexeAt(1);
         Retire(a, "base");
       },
       "« base » manque dans « annexe » (déclaration n° 11, formulaire 2725)"},
      {"payment member missing", [](vestra::CvestraType& r) { vestra::CpaiementType p = Conseiller(r, 2).Getpaiement(); Retire(p, "Regime"); },
       "« Regime » manque dans « paiement » (conseiller n° 3)"},
      {"payment not a number",
       [](vestra::CvestraType& r) { vestra::CpaiementType p = Conseiller(r, 2).Getpaiement(); Remplace(p, "ImpotPrec", "douze"); },
       "la valeur « douze » de « ImpotPrec » (dans « paiement ») n'est pas lisible"},
      {"payment number followed by text",
       [](vestra::CvestraType& r) { vestra::CpaiementType p = Conseiller(r, 2).Getpaiement(); Remplace(p, "Impot", "12.5 €"); },
       "« Impot »"},
      {"advice value beyond 16 bits",
       [](vestra::CvestraType& r) { vestra::CconseilType c = Conseiller(r, 4).Getconseil(); Remplace(c, "SelCbDef", "70000"); },
       "« 70000 » de « SelCbDef »"},
      {"advice whole number with a fraction",
       [](vestra::CvestraType& r) { vestra::CconseilType c = Conseiller(r, 4).Getconseil(); Remplace(c, "InvDef", "2011.5"); },
       "« InvDef »"},
      {"empty adviser",
       [](vestra::CvestraType& r) {
         vestra::CconseillersType c = Fiscalite(r).Getconseillers();
         vestra::CconseillerType vide;
         // Appended after the five existing advisers, hence number 6 in the message.
         c.Addconseiller(vide);
       },
       "un conseiller ne porte aucun conseil (conseiller n° 6)"},
  };

  Etude source;
  RemplitTout(source, 2);
  // If a refused import let the source's payment through, this value would appear in the target's
  // second export and break the comparison.
  source.record().paiement.Regime = 5;  // not the target's values
  const std::string bon = Exporte(source);
  for (const Abime& c : cas) {
    vestra::CvestraDoc document;
    // The undamaged text is parsed anew for each case, so one case's damage never carries over to
    // the next.
    vestra::CvestraType racine(document.LoadFromString(bon));
    c.abime(racine);
    document.SetRootElementName("", "vestra");
    document.SetEncoding("ISO-8859-1");
    const std::string texte = document.SaveToString(racine, true, true);

    Etude cible;
    RemplitTout(cible, 3);
    cible.record().getEtatCivilDossier()->Set(5001, "MARTIN");
    const std::string avant = Exporte(cible);
    TEchangeXml facade(cible.donnee);
    EXPECT_FALSE(facade.chargementXML(texte)) << c.nom;
    EXPECT_EQ(Coherences(&cible.donnee), 0) << c.nom;
    // The message is searched for a fragment, which may be short. In « Impot » the closing
    // quotation mark keeps it from matching « ImpotPrec ».
    EXPECT_NE(facade.getMessageRefus().find(c.message), std::string::npos) << c.nom << ": " << facade.getMessageRefus();
    EXPECT_EQ(SansMotDePasse(Exporte(cible)), SansMotDePasse(avant)) << c.nom;
  }

  // Texts cut anywhere are refused the same way.
  Etude cible;
  RemplitTout(cible, 1);
  const std::string avant = Exporte(cible);
  // Cuts are spread evenly from a single character up. A text of 7002 characters gives a step of
  // 1000 and lengths 1, 1001, up to 7001, the last lacking one character. The text must hold at
  // least 7 characters, or the step would be zero.
  for (size_t longueur = 1; longueur < bon.size(); longueur += bon.size() / 7) {
    EXPECT_FALSE(cible.impl.importXml(bon.substr(0, longueur), false)) << longueur;
    // Searching backwards from position 0 can only match at the start, so this requires the
    // message to begin with the prefix.
    EXPECT_EQ(cible.impl.getMessageRefus().rfind("Import refusé : ", 0), 0u) << longueur;
  }
  // One target takes all the cuts in turn and is compared once at the end, so a change left by one
  // of them would still be seen here.
  EXPECT_EQ(SansMotDePasse(Exporte(cible)), SansMotDePasse(avant));
}

}  // namespace
