// Wealth-tax form 2725: the form's letters, its notes, its annexes, the
// taxes due and the income part.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using namespace dmqfiscal2725;
using vtqtransfer::test::Base;
using vtqtransfer::test::Compte;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::Declaration;
using vtqtransfer::test::Element;
using vtqtransfer::test::Etude;
using vtqtransfer::test::Lettres;
using vtqtransfer::test::NombreDeConversionsDe;
using vtqtransfer::test::Valeur;

TDonnee2725& Isf(Etude& e) { return *e.record().getDonneeFiscaleISF()->getDonnee2725(); }

std::vector<std::string> AnnexCodes(vestra::CdeclarationType& d) {
  std::vector<std::string> codes;
  vestra::Cdeclaration_2725Type d2725 = d.Getdeclaration_2725();
  for (int i = 0; i < d2725.GetannexesCount(); ++i) codes.push_back(d2725.GetannexesAt(i).Getcode());
  return codes;
}

template <class E>
E Avec(int16_t numero, const std::string& valeur) {
  E element;
  element.Set(numero, valeur);
  return element;
}

TEST(Form2725, WritesTheNonEmptyAnnexesAndLeavesThemOnTheirLastElement) {
  Etude e;
  TDonnee2725& f = Isf(e);
  f.Set(3001, "450000");
  vestra::CdeclarationType vide;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2725(vide));
  EXPECT_EQ(Valeur(vide.Getformulaire_principal(), "RESIDENCEPRINCIPALE"), "450000");
  EXPECT_FALSE(vide.Hasnotes_jointes());
  // A new study's annexes are empty but for annex 4, which holds its three
  // fixed elements, and the income part, always written.
  EXPECT_EQ(AnnexCodes(vide), std::vector<std::string>({"annexe_4", "revenus_produits"}));
  EXPECT_EQ(vide.Getdeclaration_2725().GetannexesAt(0).GetannexeCount(), 3);
  EXPECT_EQ(vide.Getdeclaration_2725().GetannexesAt(1).GetannexeCount(), 1);

  f.DonneeAnnexe3_2ISF()->AjouteElement(Avec<TDonneeAnnexe3_2>(3100, "Parts de SCI"));
  vestra::CdeclarationType seule;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2725(seule));
  EXPECT_EQ(AnnexCodes(seule), std::vector<std::string>({"annexe_32", "annexe_4", "revenus_produits"}));

  e.AjouteNote(4, "ISF", "Patrimoine");
  f.DonneeAnnexe1ISF()->AjouteElement(Avec<TDonneeAnnexe1>(3101, "10"));
  f.DonneeAnnexe1ISF()->AjouteElement(Avec<TDonneeAnnexe1>(3101, "20"));
  f.DonneeAnnexe1ISF()->setIndexAnnexe1(0);
  f.DonneeAnnexe2ISF()->setIndexAnnexe2(3);
  f.DonneeImpotISF()->AjouteElement(Avec<TDonneeImpot>(3103, "900"));
  f.DonneeRevenuISF()->Set(3104, "36000");
  vestra::CdeclarationType complete;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2725(complete));
  EXPECT_TRUE(complete.Hasnotes_jointes());
  EXPECT_EQ(AnnexCodes(complete),
            std::vector<std::string>({"annexe_1", "annexe_32", "annexe_4", "impots_dus", "revenus_produits"}));
  vestra::CannexesType annexe1 = complete.Getdeclaration_2725().GetannexesAt(0);
  ASSERT_EQ(annexe1.GetannexeCount(), 2);
  EXPECT_EQ(std::string(annexe1.GetannexeAt(1).Getid()), "1");
  EXPECT_EQ(Valeur(annexe1.GetannexeAt(0).Getbase(), "VALEUR"), "10");
  EXPECT_EQ(Valeur(annexe1.GetannexeAt(1).Getbase(), "VALEUR"), "20");
  EXPECT_EQ(Valeur(complete.Getdeclaration_2725().GetannexesAt(4).GetannexeAt(0).Getbase(), "REVENUS"), "36000");
  // Each written list is left on its last element, an empty one where it was.
  EXPECT_EQ(f.DonneeAnnexe1ISF()->getIndexAnnexe1(), 1);
  EXPECT_EQ(f.DonneeAnnexe2ISF()->getIndexAnnexe2(), 3);
  EXPECT_EQ(f.DonneeImpotISF()->getIndexImpot(), 0);

  vestra::CannexesType inconnue;
  inconnue.Addcode(vestra::CannexeType_code("annexe_9"));
  EXPECT_FALSE(e.impl.ExportXMLDeclaration2725Annexes(inconnue));
}

// One annex list of the form, reached through its own accessors.
struct ListeAnnexe {
  std::function<void(TDonnee2725&, int)> remplit;  // appends that many elements
  std::function<int16_t(TDonnee2725&)> courant;
  std::function<void(TDonnee2725&, int16_t)> choisit;
};

template <class Liste>
ListeAnnexe Acces(Liste* (TDonnee2725::*liste)(), int16_t (Liste::*lit)() const, void (Liste::*pose)(int16_t)) {
  return {[=](TDonnee2725& f, int n) {
            for (int i = 0; i < n; ++i) {
              (f.*liste)()->AjouteElement(Avec<typename Liste::Element>(3100, std::to_string(i)));
            }
          },
          [=](TDonnee2725& f) { return ((f.*liste)()->*lit)(); },
          [=](TDonnee2725& f, int16_t i) { ((f.*liste)()->*pose)(i); }};
}
#define LISTE(Nom) \
  Acces(&TDonnee2725::Donnee##Nom##ISF, &TDonnee##Nom##ISF::getIndex##Nom, &TDonnee##Nom##ISF::setIndex##Nom)

// A whole export, through the host's facade, makes each element of a written
// list current in turn and leaves it on its last one; an empty list, not
// written, keeps its current index. The next export writes the same text.
TEST(Form2725, AWholeExportLeavesEachWrittenListOnItsLastElement) {
  const struct {
    const char* code;
    ListeAnnexe liste;
    int elements;
    int16_t avant;  // the current index before the export
    int16_t apres;  // and after it
  } cas[] = {
      {"annexe_1", LISTE(Annexe1), 3, 1, 2},
      {"annexe_2", LISTE(Annexe2), 0, 4, 4},  // empty: not written
      {"annexe_3", LISTE(Annexe3), 1, 0, 0},
      {"annexe_32", LISTE(Annexe3_2), 2, 0, 1},
      {"annexe_4", LISTE(Annexe4), 4, 2, 6},  // after the three fixed elements of a new study
      {"annexe_5", LISTE(Etranger), 0, 0, 0},  // empty: not written
      {"impots_dus", LISTE(Impot), 3, 0, 2},
  };
  for (const int32_t racine : {0, TEchangeXmlImpl::kRacineFiscalite}) {
    Etude e;
    e.donnee.GetParamVestra()->setTypeDossier("IR");
    TDonnee2725& f = Isf(e);
    for (const auto& c : cas) {
      c.liste.remplit(f, c.elements);
      c.liste.choisit(f, c.avant);
    }
    TEchangeXml echange(e.donnee);
    std::string premier;
    ASSERT_TRUE(echange.exportXml(premier, racine));
    for (const auto& c : cas) {
      EXPECT_EQ(Compte(premier, std::string("<code>") + c.code + "</code>"), c.elements > 0 ? 1u : 0u) << c.code;
      EXPECT_EQ(c.liste.courant(f), c.apres) << c.code << ", root " << racine;
    }
    std::string second;
    ASSERT_TRUE(echange.exportXml(second, racine));
    EXPECT_EQ(second, premier) << "root " << racine;
  }
}
#undef LISTE

vestra::CannexesType Annexes(const char* code, std::initializer_list<Lettres> entrees) {
  vestra::CannexesType annexes;
  annexes.Addcode(vestra::CannexeType_code(code));
  for (const Lettres& lettres : entrees) {
    vestra::CannexeType annexe = Element<vestra::CannexeType>("0", lettres);
    annexes.Addannexe(annexe);
  }
  return annexes;
}

TEST(Form2725, ReadsAnnexesTaxesAndIncome) {
  vestra::CdeclarationType d = Declaration("{G2725}", "2725");
  vestra::Cformulaire_principalType formulaire = Base<vestra::Cformulaire_principalType>({{"DETTES", "5000"}});
  d.Addformulaire_principal(formulaire);
  vestra::Cdeclaration_2725Type d2725;
  vestra::CannexesType a1 = Annexes("annexe_1", {{{"VALEUR", "1"}}, {}, {{"VALEUR", "2"}}});
  vestra::CannexesType a4 = Annexes("annexe_4", {{{"CATEGORIE", "18"}, {"VALEUR", "premier"}},
                                                 {{"CATEGORIE", "5"}, {"VALEUR", "ajouté"}},
                                                 {{"CATEGORIE", "18"}, {"VALEUR", "second"}}});
  vestra::CannexesType impots =
      Annexes("impots_dus", {{}, {}, {{"MONTANTIMPOT", "300"}}, {{"MONTANTIMPOT", "nouveau"}}, {}});
  vestra::CannexesType revenus = Annexes("revenus_produits", {{{"REVENUS", "A"}}, {{"REVENUS", "B"}}});
  vestra::CannexesType inconnue = Annexes("annexe_9", {{{"VALEUR", "x"}}});
  for (vestra::CannexesType* a : {&a1, &a4, &impots, &revenus, &inconnue}) d2725.Addannexes(*a);
  d.Adddeclaration_2725(d2725);
  vestra::Cdeclaration_2725Type ignoree;  // only the first one is read
  vestra::CannexesType a2 = Annexes("annexe_2", {{{"VALEUR", "ignorée"}}});
  ignoree.Addannexes(a2);
  d.Adddeclaration_2725(ignoree);

  const struct {
    const char* version;
    int conversions;         // of the form and of each element read
    int conversionsRevenus;  // with the form's letters, then once per income entry
  } cas[] = {{"", 0, 0}, {"2012.2", 0, 0}, {"2009.3", 1, 3}};
  for (const auto& c : cas) {
    Etude e;
    TDonnee2725& f = Isf(e);
    for (int i = 0; i < 3; ++i) f.DonneeImpotISF()->AjouteElement(Avec<TDonneeImpot>(3103, "ancien"));
    ASSERT_TRUE(e.impl.ImportXMLDeclaration2725(d, c.version));
    EXPECT_EQ(f.getGuid(), "{G2725}");
    EXPECT_EQ(*f.Get(3009), "5000");
    ASSERT_EQ(f.DonneeAnnexe1ISF()->getNbElement(), 2);
    EXPECT_EQ(*f.DonneeAnnexe1ISF()->getElements()[1].Get(3101), "2");
    // Each of the two elements read with letters converted.
    EXPECT_EQ(NombreDeConversionsDe<TDonneeAnnexe1>(), 2 * c.conversions) << c.version;
    EXPECT_EQ(f.DonneeAnnexe2ISF()->getNbElement(), 0);
    // Annex 4 is the text's, element for element.
    std::vector<TDonneeAnnexe4>& a4lu = f.DonneeAnnexe4ISF()->getAnnexe4();
    ASSERT_EQ(a4lu.size(), 3u);
    EXPECT_EQ(*a4lu[0].Get(3101), "premier");
    EXPECT_EQ(a4lu[1].getCategorie(), 5);
    EXPECT_EQ(*a4lu[2].Get(3101), "second");
    EXPECT_EQ(a4lu[2].getCategorie(), 18);
    std::vector<TDonneeImpot>& taxes = f.DonneeImpotISF()->getImpot();
    // Taxes replace those at their positions; the list grows to hold every
    // entry, one without letters changing no tax.
    ASSERT_EQ(taxes.size(), 5u);
    EXPECT_EQ(*taxes[0].Get(3103), "ancien");
    EXPECT_EQ(*taxes[2].Get(3103), "300");
    EXPECT_EQ(*taxes[3].Get(3103), "nouveau");
    EXPECT_EQ(*f.DonneeRevenuISF()->Get(3104), "B");
    EXPECT_EQ(Conversions(&f), c.conversions) << c.version;
    EXPECT_EQ(Conversions(f.DonneeRevenuISF()), c.conversionsRevenus) << c.version;
    EXPECT_EQ(e.donnee.GetParamVestra()->getConversion(), c.conversions > 0) << c.version;
  }

  Etude e;
  vestra::CannexesType aucune = Annexes("annexe_1", {});
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2725Annexes(aucune, ""));
}

// Taxes due read into a list of two: an entry replaces the tax at its
// position; beyond the end, the list grows to hold it, with blank taxes, and
// an entry without letters is a blank tax.
TEST(Form2725, TaxesDueBeyondTheEndOfTheList) {
  const struct {
    const char* nom;
    const char* entrees;  // one character per entry: '-' without letters, 'M' with an amount
    const char* apres;    // the taxes afterwards: their amounts, '.' for a tax without one
  } cas[] = {
      {"no entry", "", "12"},
      {"within the list", "-M", "1M"},
      {"without letters just past the end", "---", "12."},
      {"without letters far past the end", "-----", "12..."},
      {"with letters just past the end", "--M", "12M"},
      {"with letters after a gap", "---M", "12.M"},
      {"with letters, then without", "--M-", "12M."},
  };
  for (const auto& c : cas) {
    Etude e;
    TDonnee2725& f = Isf(e);
    f.DonneeImpotISF()->AjouteElement(Avec<TDonneeImpot>(3103, "1"));
    f.DonneeImpotISF()->AjouteElement(Avec<TDonneeImpot>(3103, "2"));
    vestra::CannexesType impots;
    impots.Addcode(vestra::CannexeType_code("impots_dus"));
    for (const char* entree = c.entrees; *entree != '\0'; ++entree) {
      vestra::CannexeType annexe = *entree == 'M' ? Element<vestra::CannexeType>("0", {{"MONTANTIMPOT", "M"}})
                                                  : Element<vestra::CannexeType>("0", {});
      impots.Addannexe(annexe);
    }
    vestra::Cdeclaration_2725Type d2725;
    d2725.Addannexes(impots);
    vestra::CdeclarationType d = Declaration("{G2725}", "2725");
    d.Adddeclaration_2725(d2725);
    ASSERT_TRUE(e.impl.ImportXMLDeclaration2725(d, "2012.2")) << c.nom;
    std::string apres;
    for (const TDonneeImpot& impot : f.DonneeImpotISF()->getImpot()) {
      apres += impot.Get(3103) != nullptr ? *impot.Get(3103) : std::string(".");
    }
    EXPECT_EQ(apres, c.apres) << c.nom;
  }
}

// A study's taxes due, the empty ones among them (the last one too), come
// back whole from its own text into a study without taxes.
TEST(Form2725, TaxesDueRoundTrip) {
  Etude source;
  TDonneeImpotISF& taxes = *Isf(source).DonneeImpotISF();
  taxes.AjouteElement(Avec<TDonneeImpot>(3103, "100"));
  taxes.AjouteElement(TDonneeImpot());
  taxes.AjouteElement(Avec<TDonneeImpot>(3103, "300"));
  taxes.AjouteElement(TDonneeImpot());
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).sauvegardeXML(texte));

  Etude cible;
  ASSERT_TRUE(TEchangeXml(cible.donnee).chargementXML(texte));
  const std::vector<TDonneeImpot>& lues = Isf(cible).DonneeImpotISF()->getImpot();
  ASSERT_EQ(lues.size(), 4u);
  EXPECT_EQ(*lues[0].Get(3103), "100");
  EXPECT_EQ(lues[1].Get(3103), nullptr);
  EXPECT_EQ(*lues[2].Get(3103), "300");
  EXPECT_EQ(lues[3].Count(), 0u);
}

// The study and the form reach the same annex lists, and the writer, the
// reader and the host meet there.
TEST(Form2725, TheStudyAndTheFormGiveTheSameAnnexLists) {
  Etude e;
  TDonnee2725& f = Isf(e);
  EXPECT_EQ(e.donnee.GetDonneeAnnexe1ISF(), f.DonneeAnnexe1ISF());
  EXPECT_EQ(e.donnee.GetDonneeAnnexe2ISF(), f.DonneeAnnexe2ISF());
  EXPECT_EQ(e.donnee.GetDonneeAnnexe3ISF(), f.DonneeAnnexe3ISF());
  EXPECT_EQ(e.donnee.GetDonneeAnnexe3_2ISF(), f.DonneeAnnexe3_2ISF());
  EXPECT_EQ(e.donnee.GetDonneeAnnexe4ISF(), f.DonneeAnnexe4ISF());
  EXPECT_EQ(e.donnee.GetDonneeEtrangerISF(), f.DonneeEtrangerISF());
  EXPECT_EQ(e.donnee.GetDonneeImpotISF(), f.DonneeImpotISF());
  EXPECT_EQ(e.donnee.GetDonneeRevenuISF(), f.DonneeRevenuISF());
}

constexpr int kMaximum = 32767;  // the most elements an annex list holds

// `texte` with `vides` entries without letters put in front of the first
// `annexe` of the annex `code`.
std::string AvecEntreesVides(std::string texte, const std::string& code, int vides) {
  const size_t annexe = texte.find("<annexe>", texte.find("<code>" + code + "</code>"));
  if (annexe == std::string::npos) return texte;
  std::string entrees;
  for (int i = 0; i < vides; ++i) entrees += "<annexe><id>0</id><base/></annexe>";
  return texte.insert(annexe, entrees);
}

// A text written by one study (two elements in annex 1 and in the taxes) is
// read into another: an annex list takes elements up to the most it holds,
// one more refuses the whole import and the study stays as it was. Entries
// without letters put in front of the taxes move them to later positions.
TEST(Form2725, AnImportThatWouldOverfillAnAnnexListIsRefused) {
  const struct {
    const char* nom;
    int annexe1;     // annex-1 elements the reading study holds already
    int videsImpot;  // tax entries without letters in front of the written ones
    bool accepte;
  } cas[] = {
      {"annex 1 filled to the most", kMaximum - 2, 0, true},
      {"annex 1 one too many", kMaximum - 1, 0, false},
      {"last tax at the last position", 0, kMaximum - 2, true},
      {"last tax one position too far", 0, kMaximum - 1, false},
  };
  Etude source;
  source.donnee.GetParamVestra()->setTypeDossier("IR");
  for (const char* valeur : {"10", "20"}) {
    Isf(source).DonneeAnnexe1ISF()->AjouteElement(Avec<TDonneeAnnexe1>(3101, valeur));
    Isf(source).DonneeImpotISF()->AjouteElement(Avec<TDonneeImpot>(3103, valeur));
  }
  std::string ecrit;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(ecrit, 0));

  for (const auto& c : cas) {
    Etude cible;
    cible.record().SetAjustISF(1.5);
    TDonnee2725& f = Isf(cible);
    for (int i = 0; i < c.annexe1; ++i) f.DonneeAnnexe1ISF()->AjouteElement(TDonneeAnnexe1());
    f.DonneeAnnexe1ISF()->setIndexAnnexe1(7);
    TEchangeXml echange(cible.donnee);
    ASSERT_EQ(echange.importXml(AvecEntreesVides(ecrit, "impots_dus", c.videsImpot), false), c.accepte)
        << c.nom << ": " << echange.getMessageRefus();
    if (c.accepte) {
      EXPECT_EQ(f.DonneeAnnexe1ISF()->getElements().size(), static_cast<size_t>(c.annexe1 + 2)) << c.nom;
      ASSERT_EQ(f.DonneeImpotISF()->getImpot().size(), static_cast<size_t>(c.videsImpot + 2)) << c.nom;
      EXPECT_EQ(*f.DonneeImpotISF()->getImpot().back().Get(3103), "20") << c.nom;
      continue;
    }
    const char* code = c.annexe1 > 0 ? "« annexe_1 »" : "« impots_dus »";
    EXPECT_NE(echange.getMessageRefus().find(code), std::string::npos) << c.nom << ": " << echange.getMessageRefus();
    EXPECT_EQ(f.DonneeAnnexe1ISF()->getElements().size(), static_cast<size_t>(c.annexe1)) << c.nom;
    EXPECT_EQ(f.DonneeAnnexe1ISF()->getIndexAnnexe1(), 7) << c.nom;
    EXPECT_TRUE(f.DonneeImpotISF()->getImpot().empty()) << c.nom;
    EXPECT_DOUBLE_EQ(cible.record().GetAjustISF(), 1.5) << c.nom;
  }

  // Annex-4 elements of a category without a fixed element are added in the
  // same way, up to the most the list holds.
  Etude e;
  TDonneeAnnexe4ISF& annexe4 = *Isf(e).DonneeAnnexe4ISF();
  while (annexe4.getNbElement() < kMaximum - 1) annexe4.AjouteElement(TDonneeAnnexe4());
  vestra::CannexesType deux =
      Annexes("annexe_4", {{{"CATEGORIE", "5"}, {"VALEUR", "dernier"}}, {{"CATEGORIE", "5"}, {"VALEUR", "de trop"}}});
  EXPECT_THROW(e.impl.ImportXMLDeclaration2725Annexes(deux, ""), altova::CXmlException);
  EXPECT_EQ(annexe4.getNbElement(), kMaximum);
  EXPECT_EQ(*annexe4.getAnnexe4().back().Get(3101), "dernier");
}

// A list of the most elements it holds is written whole, each element made
// current in turn.
TEST(Form2725, ALargeAnnexListIsWrittenWholeEachElementCurrentInTurn) {
  Etude e;
  TDonneeAnnexe1ISF& liste = *Isf(e).DonneeAnnexe1ISF();
  for (int i = 1; i < kMaximum; ++i) liste.AjouteElement(TDonneeAnnexe1());
  liste.AjouteElement(Avec<TDonneeAnnexe1>(3101, "dernier"));
  vestra::CannexesType annexes;
  annexes.Addcode(vestra::CannexeType_code("annexe_1"));
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2725Annexes(annexes));
  ASSERT_EQ(annexes.GetannexeCount(), kMaximum);
  vestra::CannexeType dernier = annexes.GetannexeAt(kMaximum - 1);
  EXPECT_EQ(std::string(dernier.Getid()), std::to_string(kMaximum - 1));
  EXPECT_EQ(Valeur(dernier.Getbase(), "VALEUR"), "dernier");
  EXPECT_EQ(liste.getIndexAnnexe1(), kMaximum - 1);
}

// One element list of the form, filled with `n` elements that each carry a
// value, and how many elements a new study holds in it already.
struct ListeISF {
  const char* code;
  std::function<void(TDonnee2725&, int n)> remplit;
  int fixes;
};

template <class Element, class Liste>
ListeISF ListeDe(const char* code, Liste* (TDonnee2725::*liste)(), int16_t lettre = 3101) {
  return {code,
          [liste, lettre](TDonnee2725& f, int n) {
            for (int i = 0; i < n; ++i) (f.*liste)()->AjouteElement(Avec<Element>(lettre, std::to_string(i)));
          },
          0};
}

// The element lists of the form. A new study's annex 4 holds its three fixed
// elements; the elements added after them are of category 0.
std::vector<ListeISF> ListesISF() {
  ListeISF annexe4 = ListeDe<TDonneeAnnexe4>("annexe_4", &TDonnee2725::DonneeAnnexe4ISF);
  annexe4.fixes = 3;
  return {
      ListeDe<TDonneeAnnexe1>("annexe_1", &TDonnee2725::DonneeAnnexe1ISF),
      ListeDe<TDonneeAnnexe2>("annexe_2", &TDonnee2725::DonneeAnnexe2ISF),
      ListeDe<TDonneeAnnexe3>("annexe_3", &TDonnee2725::DonneeAnnexe3ISF),
      ListeDe<TDonneeAnnexe3_2>("annexe_32", &TDonnee2725::DonneeAnnexe3_2ISF),
      annexe4,
      ListeDe<TDonneeEtranger>("annexe_5", &TDonnee2725::DonneeEtrangerISF),
      ListeDe<TDonneeImpot>("impots_dus", &TDonnee2725::DonneeImpotISF, 3103),
  };
}

// One element more than a list holds, and the writer refuses the list at
// save time, naming it, rather than write a text its reader would refuse.
TEST(Form2725, AnAnnexListItsReaderWouldRefuseIsRefusedByItsWriter) {
  for (const ListeISF& liste : ListesISF()) {
    Etude source;
    liste.remplit(Isf(source), kMaximum - liste.fixes + 1);
    std::string texte;
    try {
      TEchangeXml(source.donnee).exportXml(texte, 0);
      ADD_FAILURE() << liste.code << " written";
    } catch (const altova::CXmlException& refus) {
      EXPECT_NE(refus.GetInfo().find(std::string("« ") + liste.code + " »"), std::string::npos) << refus.GetInfo();
    }
  }
}

// An annex-4 element as the tests describe it: its category as the host's
// text (null for an element without that letter) and a value (null for none).
struct Element4 {
  const char* categorie;
  const char* valeur;
};

TDonneeAnnexe4 Annexe4(const Element4& e) {
  TDonneeAnnexe4 element;
  if (e.categorie != nullptr) element.Set(kLettreCategorie, e.categorie);
  if (e.valeur != nullptr) element.Set(3101, e.valeur);
  return element;
}

// An annex-4 list element for element: each element's category text, value
// and number of letters.
std::vector<std::string> Decrit(const std::vector<TDonneeAnnexe4>& liste) {
  std::vector<std::string> elements;
  for (const TDonneeAnnexe4& e : liste) {
    const std::string* categorie = e.Get(kLettreCategorie);
    const std::string* valeur = e.Get(3101);
    elements.push_back((categorie != nullptr ? *categorie : "(aucune)") + ":" +
                       (valeur != nullptr ? *valeur : "(aucune)") + ":" + std::to_string(e.Count()));
  }
  return elements;
}

// The annex-4 list as the host may make it through the model comes back
// element for element (count, order, categories, values), through the whole
// export and the fiscal save: into a new study, and into a study whose
// annex 4 held other elements.
TEST(Form2725, AnAnnex4ComesBackElementForElement) {
  const struct {
    const char* nom;
    bool nouvelle;  // the list of a new study, as it is
    std::vector<Element4> elements;
  } cas[] = {
      {"a new study's list", true, {}},
      {"fixed elements with values, then others", false,
       {{"1", "A"}, {"18", "B"}, {"21", nullptr}, {"5", "C"}, {nullptr, "D"}, {"2", nullptr}, {"5", "E"}}},
      {"emptied by the host", false, {}},
      {"without its fixed elements", false, {{"5", "x"}, {"1", "y"}}},
      {"its category-18 element removed", false, {{"1", nullptr}, {"21", nullptr}}},
      {"a second element of category 18", false, {{"1", nullptr}, {"18", "premier"}, {"21", nullptr}, {"18", "second"}}},
      {"fixed elements in another order", false, {{"18", nullptr}, {"1", nullptr}, {"21", nullptr}}},
      {"an element of category 5 before them", false, {{"5", "avant"}, {"1", nullptr}, {"18", nullptr}, {"21", nullptr}}},
      {"a blank row added", false, {{"1", nullptr}, {"18", nullptr}, {"21", nullptr}, {nullptr, nullptr}}},
      {"blank rows only", false, {{nullptr, nullptr}, {nullptr, nullptr}}},
      {"categories written otherwise", false, {{"1", nullptr}, {" 18", "blanc"}, {"018", "zéro"}, {"+21", nullptr}}},
  };
  for (const auto& c : cas) {
    Etude source;
    TDonneeAnnexe4ISF& liste = *Isf(source).DonneeAnnexe4ISF();
    if (!c.nouvelle) {
      liste.getAnnexe4().clear();
      for (const Element4& e : c.elements) liste.AjouteElement(Annexe4(e));
    }
    const std::vector<std::string> ecrite = Decrit(liste.getAnnexe4());
    for (const bool fiscal : {false, true}) {
      std::string texte;
      TEchangeXml ecriture(source.donnee);
      ASSERT_TRUE(fiscal ? ecriture.sauvegardeXML(texte) : ecriture.exportXml(texte, 0)) << c.nom;
      for (const bool pleine : {false, true}) {
        Etude lu;
        if (pleine) {
          TDonneeAnnexe4ISF& ancienne = *Isf(lu).DonneeAnnexe4ISF();
          ancienne.getAnnexe4()[1].Set(3101, "ancien fixe");
          ancienne.AjouteElement(Annexe4({"7", "ancien"}));
        }
        TEchangeXml lecture(lu.donnee);
        ASSERT_TRUE(lecture.chargementXML(texte)) << c.nom << ": " << lecture.getMessageRefus();
        EXPECT_EQ(Decrit(Isf(lu).DonneeAnnexe4ISF()->getAnnexe4()), ecrite)
            << c.nom << (fiscal ? ", fiscal save" : ", whole study") << (pleine ? ", into a full list" : "");
      }
    }
  }
}

// Annex 4 is the text's when the text carries it, empty or not; a text
// without it gives the list its fixed elements again, as a new study has
// them, whatever the list held.
TEST(Form2725, Annex4IsTheTextsOrItsFixedElements) {
  const struct {
    const char* nom;
    bool declaration2725;
    bool porteAnnexe4;
    bool unElement;
    std::vector<std::string> attendue;
  } cas[] = {
      {"no annexes at all", false, false, false, {"1:(aucune):1", "18:(aucune):1", "21:(aucune):1"}},
      {"annexes without annex 4", true, false, false, {"1:(aucune):1", "18:(aucune):1", "21:(aucune):1"}},
      {"an empty annex 4", true, true, false, {}},
      {"an annex 4 of one element", true, true, true, {"5:seul:2"}},
  };
  for (const auto& c : cas) {
    Etude e;
    TDonneeAnnexe4ISF& liste = *Isf(e).DonneeAnnexe4ISF();
    liste.getAnnexe4().clear();
    liste.AjouteElement(Annexe4({"7", "ancien"}));
    vestra::CdeclarationType d = Declaration("{G2725}", "2725");
    if (c.declaration2725) {
      vestra::Cdeclaration_2725Type d2725;
      vestra::CannexesType revenus = Annexes("revenus_produits", {{{"REVENUS", "1"}}});
      d2725.Addannexes(revenus);
      vestra::CannexesType annexe4 = c.unElement ? Annexes("annexe_4", {{{"CATEGORIE", "5"}, {"VALEUR", "seul"}}})
                                                 : Annexes("annexe_4", {});
      if (c.porteAnnexe4) d2725.Addannexes(annexe4);
      d.Adddeclaration_2725(d2725);
    }
    ASSERT_TRUE(e.impl.ImportXMLDeclaration2725(d, "2012.2")) << c.nom;
    EXPECT_EQ(Decrit(liste.getAnnexe4()), c.attendue) << c.nom;
  }
}

// `texte` with `entree` put last in its annex 4.
std::string AvecEntreeAnnexe4(std::string texte, const std::string& entree) {
  const size_t code = texte.find("<code>annexe_4</code>");
  const size_t fin = texte.find("</annexes>", code);
  if (code == std::string::npos || fin == std::string::npos) return std::string();
  return texte.insert(fin, entree);
}

// A fiscal text whose annex 4 holds one more entry that the wealth-tax
// dictionary does not place (a letter of another release, a letter without
// name, an empty value, no letter at all) is read whole; the study it leaves
// saves, and its save reads back into the same list.
TEST(Form2725, AnImportedAnnex4SavesAndComesBackAsImported) {
  const char* const entrees[] = {
      "<annexe><id>3</id><base><lettre code=\"LETTRE_D_UNE_AUTRE_VERSION\">12</lettre></base></annexe>",
      "<annexe><id>3</id><base><lettre>sans nom</lettre></base></annexe>",
      "<annexe><id>3</id><base><lettre code=\"VALEUR\"></lettre></base></annexe>",
      "<annexe><id>3</id><base/></annexe>",
  };
  Etude source;
  Isf(source).DonneeAnnexe4ISF()->getAnnexe4()[0].Set(3101, "premier");
  std::string ecrit;
  ASSERT_TRUE(TEchangeXml(source.donnee).sauvegardeXML(ecrit));
  for (const char* entree : entrees) {
    const std::string texte = AvecEntreeAnnexe4(ecrit, entree);
    ASSERT_FALSE(texte.empty());
    Etude importee;
    TEchangeXml lecture(importee.donnee);
    ASSERT_TRUE(lecture.chargementXML(texte)) << entree << ": " << lecture.getMessageRefus();
    const std::vector<TDonneeAnnexe4>& liste = Isf(importee).DonneeAnnexe4ISF()->getAnnexe4();
    ASSERT_EQ(liste.size(), 4u) << entree;
    EXPECT_EQ(liste[3].getCategorie(), 0) << entree;
    std::string sauve;
    ASSERT_TRUE(lecture.sauvegardeXML(sauve)) << entree;
    Etude relue;
    ASSERT_TRUE(TEchangeXml(relue.donnee).chargementXML(sauve)) << entree;
    // An empty value is written only when the setting asks for empty letters:
    // the element comes back without it, as a blank element.
    std::vector<std::string> attendue = Decrit(liste);
    if (liste[3].Count() == 1) attendue[3] = "(aucune):(aucune):0";
    EXPECT_EQ(Decrit(Isf(relue).DonneeAnnexe4ISF()->getAnnexe4()), attendue) << entree;
  }
}

// An annex 4 as long as a list holds, its fixed elements first, is written
// and read back element for element.
TEST(Form2725, AnAnnex4AtTheMostAListHoldsComesBackWhole) {
  const ListeISF annexe4 = ListesISF()[4];
  Etude source;
  std::vector<TDonneeAnnexe4>& liste = Isf(source).DonneeAnnexe4ISF()->getAnnexe4();
  ASSERT_EQ(liste.size(), static_cast<size_t>(annexe4.fixes));
  for (int i = 0; i < annexe4.fixes; ++i) liste[static_cast<size_t>(i)].Set(3100, "fixe " + std::to_string(i));
  annexe4.remplit(Isf(source), kMaximum - annexe4.fixes);
  const std::vector<std::string> ecrite = Decrit(Isf(source).DonneeAnnexe4ISF()->getAnnexe4());
  ASSERT_EQ(ecrite.size(), static_cast<size_t>(kMaximum));
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  Etude lu;
  TEchangeXml lecture(lu.donnee);
  ASSERT_TRUE(lecture.importXml(texte, false)) << lecture.getMessageRefus();
  const std::vector<TDonneeAnnexe4>& relue = Isf(lu).DonneeAnnexe4ISF()->getAnnexe4();
  EXPECT_TRUE(Decrit(relue) == ecrite);
  for (int i = 0; i < annexe4.fixes; ++i) {
    const std::string* designation = relue[static_cast<size_t>(i)].Get(3100);
    EXPECT_EQ(designation != nullptr ? *designation : "(aucune)", "fixe " + std::to_string(i));
  }
}

}  // namespace
