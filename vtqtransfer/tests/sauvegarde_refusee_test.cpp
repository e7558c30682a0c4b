// A save or an export that is refused changes nothing in the study: no
// form's GUID, no list's current element, no current household, whichever
// writer the host called and wherever the refusal comes. And every writer
// the host may call on its own writes the forms of a study that share a GUID
// as the whole save writes them, so that its text reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/etude.h"
#include "support/etude_remplie.h"
#include "versions.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using namespace dmqfiscal2725;
using vtqtransfer::test::Etude;

TDonnee2725& Isf(Etude& e) { return *e.record().getDonnee2725(); }

// What a write may change in the study: every form's GUID, whole as the
// host holds it, the current element of each wealth-tax list and the
// current household.
std::vector<std::string> Photo(Etude& e) {
  std::vector<std::string> photo;
  for (size_t i = 0; i < e.ir().getListeDonneeIR().size(); ++i) {
    TDonneeIR& f = e.foyer(static_cast<int>(i));
    const std::string foyer = "foyer " + std::to_string(i) + " ";
    photo.push_back(foyer + "2042 " + f.getDonnee2042()->getGuid());
    photo.push_back(foyer + "2044 " + f.Donnee2044()->getGuid());
    photo.push_back(foyer + "2047 " + f.Declaration2047()->getGuid());
    photo.push_back(foyer + "2074 " + f.getDonnee2074()->getGuid());
    photo.push_back(foyer + "bouclier N " + f.getBouclierN()->getGuid());
    photo.push_back(foyer + "bouclier N-1 " + f.getBouclierN1()->getGuid());
  }
  TDonnee2725& isf = Isf(e);
  photo.push_back("2725 " + isf.getGuid());
  photo.push_back("2035 " + e.donnee.GetDonnee2035()->getGuid());
  photo.push_back("2072 " + e.donnee.GetDonnee2072()->getGuid());
  photo.push_back("annexe 1 " + std::to_string(isf.DonneeAnnexe1ISF()->getIndexAnnexe1()));
  photo.push_back("annexe 2 " + std::to_string(isf.DonneeAnnexe2ISF()->getIndexAnnexe2()));
  photo.push_back("annexe 3 " + std::to_string(isf.DonneeAnnexe3ISF()->getIndexAnnexe3()));
  photo.push_back("annexe 3-2 " + std::to_string(isf.DonneeAnnexe3_2ISF()->getIndexAnnexe3_2()));
  photo.push_back("annexe 4 " + std::to_string(isf.DonneeAnnexe4ISF()->getIndexAnnexe4()));
  photo.push_back("annexe 5 " + std::to_string(isf.DonneeEtrangerISF()->getIndexEtranger()));
  photo.push_back("impôts " + std::to_string(isf.DonneeImpotISF()->getIndexImpot()));
  photo.push_back("foyer courant " + std::to_string(e.donnee.GetParamVestra()->getIndiceDonneeIR()));
  return photo;
}

// Three households, the third a copy the host made of the first (its forms
// share the first's GUIDs), forms without GUID or with one too short, every
// wealth-tax list of two elements or more on its first, the second
// household current.
void Prepare(Etude& e) {
  vtqtransfer::test::RemplitTout(e, 2);
  e.ir().getListeDonneeIR().push_back(e.ir().getListeDonneeIR()[0]);
  e.foyer(2).getDonnee2042()->Set(StringAsId42("SALAIRES_V"), "99999");
  e.foyer(1).Donnee2044()->setGuid("");
  e.foyer(1).getDonnee2074()->setGuid("X");
  e.foyer(1).getBouclierN()->setGuid("");
  e.foyer(1).getBouclierN1()->setGuid("");
  TDonnee2725& isf = Isf(e);
  TDonneeAnnexe1 a1;
  a1.Set(3100, "Appartement");
  isf.DonneeAnnexe1ISF()->AjouteElement(a1);
  isf.DonneeAnnexe2ISF()->AjouteElement(TDonneeAnnexe2());
  isf.DonneeAnnexe3ISF()->AjouteElement(TDonneeAnnexe3());
  isf.DonneeAnnexe3_2ISF()->AjouteElement(TDonneeAnnexe3_2());
  isf.DonneeEtrangerISF()->AjouteElement(TDonneeEtranger());
  isf.DonneeAnnexe1ISF()->setIndexAnnexe1(0);
  isf.DonneeAnnexe2ISF()->setIndexAnnexe2(0);
  isf.DonneeAnnexe3ISF()->setIndexAnnexe3(0);
  isf.DonneeAnnexe3_2ISF()->setIndexAnnexe3_2(0);
  isf.DonneeAnnexe4ISF()->setIndexAnnexe4(1);
  isf.DonneeEtrangerISF()->setIndexEtranger(0);
  isf.DonneeImpotISF()->setIndexImpot(0);
  e.donnee.GetParamVestra()->setIndiceDonneeIR(1);
}

TEST(RefusedSave, ChangesNothingInTheStudy) {
  const auto exporte = [](int32_t racine) {
    return [racine](Etude& e) {
      std::string texte = "avant";
      e.impl.exportXml(texte, racine);
    };
  };
  const struct {
    const char* nom;
    std::function<void(Etude&)> abime;
    std::function<void(Etude&)> ecrit;
  } cas[] = {
      {"whole study, the study complement's adjustment no number",
       [](Etude& e) { e.record().SetAjustISF(std::nan("")); }, exporte(0)},
      {"fiscal save, the study complement's adjustment no number",
       [](Etude& e) { e.record().SetAjustISF(std::nan("")); }, exporte(TEchangeXmlImpl::kRacineFiscalite)},
      {"whole study, an annex-4 category no number",
       [](Etude& e) { Isf(e).DonneeAnnexe4ISF()->getAnnexe4()[2].Set(kLettreCategorie, "vingt et un"); },
       exporte(0)},
      {"whole study, the third household's start no day of the calendar",
       [](Etude& e) { e.foyer(2).getIdentDonnee()->setDateDebut(wyq::Date(2011, 2, 30, false)); }, exporte(0)},
      {"the households alone, the third household's start no day of the calendar",
       [](Etude& e) { e.foyer(2).getIdentDonnee()->setDateDebut(wyq::Date(2011, 2, 30, false)); },
       [](Etude& e) {
         vestra::CdonneeirsType donneeirs;
         e.impl.exportXmlDonneeIrs(donneeirs);
       }},
      {"the declarations alone, an IFU amount of the third household no number",
       [](Etude& e) { e.foyer(2).getDonneeIFU()->at(0).montants[1] = INFINITY; },
       [](Etude& e) {
         vestra::CdeclarationsType declarations;
         e.impl.ExportXMLDeclarations(declarations);
       }},
      {"the wealth-tax form alone, more taxes than a list holds",
       [](Etude& e) {
         std::vector<TDonneeImpot>& impots = Isf(e).DonneeImpotISF()->getImpot();
         impots.resize(TListeElementsISF<TDonneeImpot>::kNombreMaximum + 1);
       },
       [](Etude& e) {
         vestra::CdeclarationType declaration;
         e.impl.ExportXMLDeclaration2725(declaration);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Etude e;
    Prepare(e);
    c.abime(e);
    const std::vector<std::string> avant = Photo(e);
    EXPECT_THROW(c.ecrit(e), altova::CAltovaException);
    EXPECT_EQ(Photo(e), avant);
  }
}

// The declaration ids a `donneeirs` lists, household after household.
std::vector<std::string> IdsListes(vestra::CdonneeirsType& donneeirs) {
  std::vector<std::string> ids;
  for (int i = 0; i < donneeirs.GetdonneeirCount(); ++i) {
    vestra::Cdeclaration_idsType liste = donneeirs.GetdonneeirAt(i).Getdeclaration_ids();
    for (int k = 0; k < liste.Getdeclaration_idCount(); ++k) ids.push_back(liste.Getdeclaration_idAt(k));
  }
  return ids;
}

// The ids of the declarations written, but the 2725's (the last).
std::vector<std::string> IdsEcrits(vestra::CdeclarationsType& declarations) {
  std::vector<std::string> ids;
  for (int i = 0; i + 1 < declarations.GetdeclarationCount(); ++i) {
    ids.push_back(declarations.GetdeclarationAt(i).Getid());
  }
  return ids;
}

// The households' and the declarations' writers, called by the host on their
// own in either order on a study whose third household copies the first:
// each succeeds, the forms that share a GUID are written as the whole save
// writes them (the first in the walk keeps it, the later one gets one of its
// own, which the study then holds), and the two sections read back with each
// form in its own place.
TEST(RefusedSave, TheSectionWritersWriteFormsThatShareAGuidAsTheWholeSave) {
  for (const bool foyersDAbord : {true, false}) {
    SCOPED_TRACE(foyersDAbord ? "households first" : "declarations first");
    Etude e;
    Prepare(e);
    vestra::CdonneeirsType donneeirs;
    vestra::CdeclarationsType declarations;
    if (foyersDAbord) {
      ASSERT_TRUE(e.impl.exportXmlDonneeIrs(donneeirs));
    }
    ASSERT_NO_THROW(e.impl.ExportXMLDeclarations(declarations));
    if (!foyersDAbord) {
      ASSERT_TRUE(e.impl.exportXmlDonneeIrs(donneeirs));
    }

    const std::vector<std::string> listes = IdsListes(donneeirs);
    ASSERT_EQ(listes.size(), 15u);
    EXPECT_EQ(IdsEcrits(declarations), listes);
    EXPECT_EQ(std::set<std::string>(listes.begin(), listes.end()).size(), listes.size());
    EXPECT_EQ(std::vector<std::string>(listes.begin(), listes.begin() + 5),
              std::vector<std::string>({"{2042-0}", "{2044-0}", "{2047-0}", "{2074-0}", "{BOUCLIER-0}"}));
    // The study holds the GUIDs written, the year N-1 shields following theirs.
    for (int i = 0; i < 3; ++i) {
      TDonneeIR& f = e.foyer(i);
      const std::vector<std::string> tenus = {f.getDonnee2042()->getGuid(), f.Donnee2044()->getGuid(),
                                              f.Declaration2047()->getGuid(), f.getDonnee2074()->getGuid(),
                                              f.getBouclierN()->getGuid()};
      EXPECT_EQ(tenus, std::vector<std::string>(listes.begin() + 5 * i, listes.begin() + 5 * i + 5)) << i;
      EXPECT_EQ(f.getBouclierN1()->getGuid(), f.getBouclierN()->getGuid()) << i;
    }

    vestra::CvestraDoc document;
    vestra::CfiscaliteType fiscalite;
    fiscalite.Addversion(vestra::CSchemaInt64(1));
    fiscalite.AddversionDossier(altova::CSchemaString(vtqtransfer::VersionCourante()));
    fiscalite.Adddonneeirs(donneeirs);
    fiscalite.Adddeclarations(declarations);
    document.SetRootElementName("", "fiscalite");
    document.SetEncoding("ISO-8859-1");
    const std::string texte = document.SaveToString(fiscalite, true, true);
    Etude lu;
    lu.donnee.GetParamVestra()->setTypeDossier("IR");
    ASSERT_TRUE(lu.impl.importXml(texte, false)) << lu.impl.getMessageRefus();
    ASSERT_EQ(lu.ir().getListeDonneeIR().size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(*lu.foyer(i).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), i == 2 ? "99999" : std::to_string(30000 + i));
      EXPECT_EQ(lu.foyer(i).Donnee2044()->getGuid(), e.foyer(i).Donnee2044()->getGuid());
      EXPECT_EQ(lu.foyer(i).Donnee2044()->GetListeProp().size(), 1u);
    }
  }
}

}  // namespace
