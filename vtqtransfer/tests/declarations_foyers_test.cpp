// Which form of the study a declaration is read into: the households' empty
// ids of a first export, a declaration that several listings reach, and the
// GUIDs the forms take from the text, which never leave two forms under one
// id (the study saves after every import that is accepted).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "altova/frame.h"
#include "support/etude_remplie.h"
#include "support/formulaires.h"
#include "vtqtransfer/TEchangeXml.h"

namespace declarations_foyers {

using vtqtransfer::test::Compte;
using vtqtransfer::test::Etude;
using vtqtransfer::test::RemplitTout;

std::string Exporte(Etude& e, int32_t racine = TEchangeXmlImpl::kRacineFiscalite) {
  std::string texte;
  EXPECT_TRUE(e.impl.exportXml(texte, racine)) << "the study does not save";
  return texte;
}

// A fiscal text changed through the binding, and saved as the writer saves.
std::string Change(const std::string& texte, const std::function<void(vestra::CfiscaliteType&)>& change) {
  vestra::CvestraDoc document;
  vestra::CfiscaliteType fiscalite(document.LoadFromString(texte));
  change(fiscalite);
  document.SetRootElementName("", "fiscalite");
  document.SetEncoding("ISO-8859-1");
  return document.SaveToString(fiscalite, true, true);
}

// Empties the ids at `slots` (0 to 4; all when empty) of the households `foyers`.
void VideIds(vestra::CfiscaliteType& fiscalite, const std::set<int>& foyers, const std::set<int>& slots = {}) {
  vestra::CdonneeirsType donneeirs = fiscalite.Getdonneeirs();
  for (const int f : foyers) {
    vestra::Cdeclaration_idsType ids = donneeirs.GetdonneeirAt(f).Getdeclaration_ids();
    for (int k = 0; k < ids.Getdeclaration_idCount(); ++k) {
      if (!slots.empty() && slots.count(k) == 0) continue;
      altova::frame::ReplaceValue(ids, altova::CNode::Element, "declaration_id", altova::CSchemaString(""), k);
    }
  }
}

// Keeps the declarations for which `garde` (code, id) is true.
void GardeDeclarations(vestra::CfiscaliteType& fiscalite,
                       const std::function<bool(const std::string&, const std::string&)>& garde) {
  vestra::CdeclarationsType declarations = fiscalite.Getdeclarations();
  for (int i = declarations.GetdeclarationCount() - 1; i >= 0; --i) {
    vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
    if (!garde(declaration.Getcode(), declaration.Getid())) {
      altova::frame::RemoveAt(declarations, altova::CNode::Element, "declaration", i);
    }
  }
}

void SansFoyers(vestra::CfiscaliteType& fiscalite) {
  altova::frame::RemoveAt(fiscalite, altova::CNode::Element, "donneeirs", 0);
}

// The study of `foyers` households filled in every form, none of its forms
// given a GUID yet, as a study is before its first export.
void RemplitSansGuids(Etude& e, int foyers) {
  RemplitTout(e, foyers);
  for (int i = 0; i < foyers; ++i) {
    TDonneeIR& foyer = e.foyer(i);
    foyer.getDonnee2042()->setGuid("");
    foyer.Donnee2044()->setGuid("");
    foyer.Declaration2047()->setGuid("");
    foyer.getDonnee2074()->setGuid("");
    foyer.getBouclierN()->setGuid("");
    foyer.getBouclierN1()->setGuid("");
  }
  e.record().getDonneeFiscaleISF()->getDonnee2725()->setGuid("");
}

// A writer that lists a household's forms before it gives them their GUIDs
// lists the forms that had none under empty ids, then writes the forms
// household after household. Such a text is read whole, each household
// getting back its own forms: the study read writes the very text our writer
// wrote (which lists every form by the GUID it gives it first). Forms that
// no empty id of theirs places refuse the text, the study as it was.
TEST(HouseholdDeclarations, AFirstExportWithEmptyIdsIsReadWhole) {
  Etude source;
  RemplitSansGuids(source, 3);
  const std::string nous = Exporte(source);
  EXPECT_EQ(Compte(nous, "<declaration_id></declaration_id>"), 0u);
  EXPECT_EQ(Compte(nous, "<declaration_id>{"), 15u);
  const struct {
    const char* cas;
    std::function<void(vestra::CfiscaliteType&)> change;
    const char* refus;  // part of the refusal message; "" when the text is read
  } cas[] = {
      {"every household's ids empty", [](vestra::CfiscaliteType& f) { VideIds(f, {0, 1, 2}); }, ""},
      {"the first and last households' ids empty, the middle one's listed",
       [](vestra::CfiscaliteType& f) { VideIds(f, {0, 2}); }, ""},
      {"the last household's ids empty (a household added to a study read before)",
       [](vestra::CfiscaliteType& f) { VideIds(f, {2}); }, ""},
      {"some forms' ids empty", [](vestra::CfiscaliteType& f) { VideIds(f, {1, 2}, {2, 4}); }, ""},
      {"the ids empty, the last household left out",
       [](vestra::CfiscaliteType& f) {
         VideIds(f, {0, 1, 2});
         vestra::CdonneeirsType donneeirs = f.Getdonneeirs();
         altova::frame::RemoveAt(donneeirs, altova::CNode::Element, "donneeir", 2);
       },
       "le formulaire 2042 est celui d'un foyer fiscal, et aucun foyer du texte (donneeirs) ne le liste "
       "(déclaration n° 11)"},
      {"the ids empty, a household listing four of them",
       [](vestra::CfiscaliteType& f) {
         VideIds(f, {0, 1, 2});
         vestra::Cdeclaration_idsType ids = f.Getdonneeirs().GetdonneeirAt(1).Getdeclaration_ids();
         altova::frame::RemoveAt(ids, altova::CNode::Element, "declaration_id", 4);
       },
       "le formulaire BOUCLIER est celui d'un foyer fiscal, et aucun foyer du texte (donneeirs) ne le liste "
       "(déclaration n° 15)"},
  };
  for (const auto& c : cas) {
    const std::string texte = Change(nous, c.change);
    Etude lu;
    lu.ir().ajouteDonneeIR();
    const std::string avant = Exporte(lu);
    TEchangeXml echange(lu.donnee);
    const bool attendu = *c.refus == '\0';
    EXPECT_EQ(echange.chargementXML(texte), attendu) << c.cas << ": " << echange.getMessageRefus();
    EXPECT_NE(echange.getMessageRefus().find(c.refus), std::string::npos) << c.cas << ": " << echange.getMessageRefus();
    if (!attendu) {
      EXPECT_EQ(Exporte(lu), avant) << c.cas;
      continue;
    }
    ASSERT_EQ(lu.ir().getListeDonneeIR().size(), 3u) << c.cas;
    EXPECT_EQ(*lu.foyer(2).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), "30002") << c.cas;
    EXPECT_EQ(*lu.foyer(2).getBouclierN1()->Get(4502), "14002") << c.cas;
    EXPECT_EQ(vtqtransfer::test::SansMotDePasse(Exporte(lu)), nous) << c.cas;
  }
}

// A declaration is read once, whatever lists it: the 2725 that a household
// lists is read with that household, and not again after the households.
TEST(HouseholdDeclarations, TheWealthTaxFormIsReadOnceWhenAHouseholdListsIt) {
  Etude source;
  RemplitTout(source, 2);
  const std::string texte = Change(Exporte(source), [](vestra::CfiscaliteType& f) {
    vestra::Cdeclaration_idsType ids = f.Getdonneeirs().GetdonneeirAt(1).Getdeclaration_ids();
    vestra::Cdeclaration_idType listee(std::string("{2725}"));
    ids.Adddeclaration_id(listee);
  });
  Etude lu;
  TEchangeXml echange(lu.donnee);
  ASSERT_TRUE(echange.chargementXML(texte)) << echange.getMessageRefus();
  TDonnee2725& isf = *lu.record().getDonneeFiscaleISF()->getDonnee2725();
  EXPECT_EQ(isf.DonneeAnnexe1ISF()->getNbElement(), 1);
  EXPECT_EQ(isf.DonneeEtrangerISF()->getNbElement(), 1);
  EXPECT_EQ(lu.record().getListeFeuillets(4)->size(), 1u);
  EXPECT_EQ(isf.getGuid(), "{2725}");

  // Listed by both households, it is listed twice: refused.
  const std::string deuxFois = Change(texte, [](vestra::CfiscaliteType& f) {
    vestra::Cdeclaration_idsType ids = f.Getdonneeirs().GetdonneeirAt(0).Getdeclaration_ids();
    vestra::Cdeclaration_idType listee(std::string("{2725}"));
    ids.Adddeclaration_id(listee);
  });
  Etude refuse;
  TEchangeXml refus(refuse.donnee);
  EXPECT_FALSE(refus.chargementXML(deuxFois));
  EXPECT_NE(refus.getMessageRefus().find("l'identifiant « {2725} » est listé une seconde fois"), std::string::npos)
      << refus.getMessageRefus();
}

// A form read from a text takes the declaration's id as its GUID unless
// another form of the study holds it: then it keeps its own, and the study
// saves. What the declaration carries is read all the same.
TEST(HouseholdDeclarations, AnImportNeverLeavesTwoFormsUnderOneGuid) {
  Etude source;
  RemplitTout(source, 2);
  const std::string propre = Exporte(source);
  const auto seul = [](const char* code, const char* id) {
    return [code, id](const std::string& c, const std::string& i) { return c == code && i == id; };
  };
  const struct {
    const char* cas;
    std::function<void(vestra::CfiscaliteType&)> change;
    bool dansLEtude;  // read into a study loaded from its own text (else into a new one)
    std::function<void(Etude&)> verifie;
  } cas[] = {
      {"another household's 2047, from a text without households",
       [&](vestra::CfiscaliteType& f) {
         SansFoyers(f);
         GardeDeclarations(f, seul("2047", "{2047-1}"));
       },
       true,
       [](Etude& e) {
         EXPECT_EQ(e.foyer(0).Declaration2047()->getGuid(), "{2047-0}");
         EXPECT_EQ(e.foyer(1).Declaration2047()->getGuid(), "{2047-1}");
         EXPECT_EQ(e.foyer(0).Declaration2047()->getListeRevenuAvecCreditImpot()->GetNbElement(), 2);
       }},
      {"another household's 2042 and shield, from a text without households",
       [&](vestra::CfiscaliteType& f) {
         SansFoyers(f);
         GardeDeclarations(f, [](const std::string& c, const std::string& i) {
           return (c == "2042" && i == "{2042-1}") || (c == "BOUCLIER" && i == "{BOUCLIER-1}");
         });
       },
       true,
       [](Etude& e) {
         EXPECT_EQ(e.foyer(0).getDonnee2042()->getGuid(), "{2042-0}");
         EXPECT_EQ(*e.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), "30001");
         EXPECT_EQ(e.foyer(0).getBouclierN()->getGuid(), "{BOUCLIER-0}");
         EXPECT_EQ(e.foyer(0).getBouclierN1()->getGuid(), "{BOUCLIER-0}");
         EXPECT_EQ(*e.foyer(0).getBouclierN()->Get(4502), "15001");
       }},
      {"another household's 2047, then a 2042 under the GUID the 2047 keeps",
       [&](vestra::CfiscaliteType& f) {
         SansFoyers(f);
         GardeDeclarations(f, [](const std::string& c, const std::string& i) {
           return (c == "2047" && i == "{2047-1}") || (c == "2042" && i == "{2042-1}");
         });
         vestra::CdeclarationsType declarations = f.Getdeclarations();
         vestra::CdeclarationType declaration2042 = declarations.GetdeclarationAt(0);
         altova::frame::ReplaceValue(declaration2042, altova::CNode::Element, "id", altova::CSchemaString("{2047-0}"), 0);
         // The 2047 first.
         vestra::CdeclarationType deplacee = declarations.GetdeclarationAt(0);
         vestra::CvestraDoc copie;
         copie.SetRootElementName("", "declaration");
         vestra::CdeclarationType seconde(copie.LoadFromString(copie.SaveToString(deplacee, false, false)));
         altova::frame::RemoveAt(declarations, altova::CNode::Element, "declaration", 0);
         declarations.Adddeclaration(seconde);
       },
       true,
       [](Etude& e) {
         EXPECT_EQ(e.foyer(0).Declaration2047()->getGuid(), "{2047-0}");
         EXPECT_EQ(e.foyer(0).getDonnee2042()->getGuid(), "{2042-0}");
         EXPECT_EQ(*e.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), "30001");
       }},
      {"a household listing one id that a 2047 and a 2074 carry",
       [](vestra::CfiscaliteType& f) {
         vestra::CdonneeirsType donneeirs = f.Getdonneeirs();
         altova::frame::RemoveAt(donneeirs, altova::CNode::Element, "donneeir", 1);
         vestra::Cdeclaration_idsType ids = donneeirs.GetdonneeirAt(0).Getdeclaration_ids();
         altova::frame::ReplaceValue(ids, altova::CNode::Element, "declaration_id", altova::CSchemaString("{X}"), 2);
         altova::frame::RemoveAt(ids, altova::CNode::Element, "declaration_id", 3);
         GardeDeclarations(f, [](const std::string& c, const std::string& i) {
           return i.find("-0}") != std::string::npos || c == "2725";
         });
         vestra::CdeclarationsType declarations = f.Getdeclarations();
         for (int d = 0; d < declarations.GetdeclarationCount(); ++d) {
           vestra::CdeclarationType declaration = declarations.GetdeclarationAt(d);
           const std::string code = declaration.Getcode();
           if (code != "2047" && code != "2074") continue;
           altova::frame::ReplaceValue(declaration, altova::CNode::Element, "id", altova::CSchemaString("{X}"), 0);
         }
       },
       false,
       [](Etude& e) {
         EXPECT_EQ(e.foyer(0).Declaration2047()->getGuid(), "{X}");
         EXPECT_NE(e.foyer(0).getDonnee2074()->getGuid(), "{X}");
         EXPECT_EQ(*e.foyer(0).getDonnee2074()->Get(3949), "2500");
       }},
      {"a 2044 under the 2725's id, from a text without households",
       [&](vestra::CfiscaliteType& f) {
         SansFoyers(f);
         GardeDeclarations(f, seul("2044", "{2044-1}"));
         vestra::CdeclarationType declaration = f.Getdeclarations().GetdeclarationAt(0);
         altova::frame::ReplaceValue(declaration, altova::CNode::Element, "id", altova::CSchemaString("{2725}"), 0);
       },
       true,
       [](Etude& e) {
         EXPECT_EQ(e.foyer(0).Donnee2044()->getGuid(), "{2044-0}");
         EXPECT_EQ(*e.foyer(0).Donnee2044()->Get(2001), "12001");
       }},
      {"the 2725 under a household's 2074 id",
       [&](vestra::CfiscaliteType& f) {
         SansFoyers(f);
         GardeDeclarations(f, seul("2725", "{2725}"));
         vestra::CdeclarationType declaration = f.Getdeclarations().GetdeclarationAt(0);
         altova::frame::ReplaceValue(declaration, altova::CNode::Element, "id", altova::CSchemaString("{2074-1}"), 0);
       },
       true,
       [](Etude& e) { EXPECT_EQ(e.record().getDonneeFiscaleISF()->getDonnee2725()->getGuid(), "{2725}"); }},
  };
  for (const auto& c : cas) {
    Etude lu;
    if (c.dansLEtude) {
      ASSERT_TRUE(lu.impl.importXml(propre, false)) << lu.impl.getMessageRefus();
    }
    TEchangeXml echange(lu.donnee);
    ASSERT_TRUE(echange.chargementXML(Change(propre, c.change))) << c.cas << ": " << echange.getMessageRefus();
    c.verifie(lu);
    std::string sauve, entier;
    try {
      EXPECT_TRUE(echange.sauvegardeXML(sauve)) << c.cas;
      EXPECT_TRUE(echange.exportXml(entier, 0)) << c.cas;
    } catch (const altova::CAltovaException& refus) {
      ADD_FAILURE() << c.cas << ": the study does not save: " << refus.GetInfo();
      continue;
    }
    Etude relu;
    EXPECT_TRUE(relu.impl.importXml(entier, false)) << c.cas << ": " << relu.impl.getMessageRefus();
    EXPECT_EQ(Exporte(relu), Exporte(lu)) << c.cas;
  }
}

}  // namespace declarations_foyers
