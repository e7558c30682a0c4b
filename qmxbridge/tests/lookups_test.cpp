// Study lookups, relations and ids.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "suite/locales.h"
#include "test_qmx.h"

using qmxtest::Adaptateur;

namespace {

// Several tests depend on the counts and the order here: two stocks, one flow and three persons
// make the numbers 1 to 6 in ScanEtude. S1 insures CLIENT and P2 but not CONJOINT, S2 insures
// nobody, and there is no relations element, so AjouteRelationQMX has to create it.
const std::string kEtude =
    "<qmx version=\"2.4\"><etudes><etude id=\"E1\">"
    "<personnes><personne id=\"CLIENT\"/><personne id=\"CONJOINT\"/><personne id=\"P2\"/></personnes>"
    "<stocks>"
    "<stock id=\"S1\"><avoir_financier><assurance><assures><personne_id>CLIENT</personne_id>"
    "<personne_id>P2</personne_id></assures></assurance></avoir_financier></stock>"
    "<stock id=\"S2\"/>"
    "</stocks>"
    "<fluxs><flux id=\"F1\"/></fluxs>"
    "</etude></etudes></qmx>";

// The root that Lire gives is a temporary, so the tests rely on the study staying usable after
// that root object is gone.
QMX_mapping::Cetude_type etude(const std::string& text = kEtude) {
  return qmxtest::Lire(text).Getetudes().GetetudeAt(0);
}

TEST(ComputeID, EveryKind) {
  struct Case {
    int32_t n;
    MappingXML::eTypeID kind;
    const char* id;
  };
  // Persons 0 and 1 have fixed names and numbering shows only from 2 on (P2). The other kinds put
  // a prefix before the number, sign included, so -4 gives "E-4". ID_AUCUN and the kind cast from
  // 9 give an empty id.
  const Case cases[] = {
      {0, MappingXML::ID_PERSONNE, "CLIENT"}, {1, MappingXML::ID_PERSONNE, "CONJOINT"},
      {2, MappingXML::ID_PERSONNE, "P2"},     {3, MappingXML::ID_ADRESSE, "ADR3"},
      {-4, MappingXML::ID_ELEMENT, "E-4"},    {7, MappingXML::ID_RELATION, "R7"},
      {8, MappingXML::ID_STOCK, "S8"},        {9, MappingXML::ID_MC, "MC9"},
      {10, MappingXML::ID_FLUX, "F10"},       {1, MappingXML::ID_AUCUN, ""},
      {1, static_cast<MappingXML::eTypeID>(9), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MappingXML::computeID(c.n, c.kind), c.id) << c.n << "/" << c.kind;
}

TEST(StockMustBeDivideUp, ClassesByExactCode) {
  // The match is exact: the lower-case code falls to 0, the same answer as for an empty one.
  const std::pair<const char*, int> cases[] = {
      {"ASSURANCE_EURO", 1}, {"PEP_ASSVIE_UC", 1}, {"ASSURANCE_TEMPORAIRE_DECES", 2},
      {"PREVOYANCE", 3},     {"ASSURANCE_VIE_ENTIERE", 4}, {"assurance_euro", 0}, {"", 0},
  };
  for (const auto& [code, value] : cases) EXPECT_EQ(MappingXML::StockMustBeDivideUp(code), value) << code;
}

TEST(ScanEtude, OneRunningNumberAcrossStocksFlowsAndPersons) {
  Adaptateur manager("");
  QMX_mapping::Cetude_type e = etude();
  // An entry already in the list, with a number far from the others, shows two things at once: the
  // list is appended to, and numbering starts at 1 instead of going on from 99.
  ID earlier;
  earlier.texte = "déjà";
  earlier.numero = 99;
  std::vector<ID> stocks{earlier}, fluxs, personnes;
  manager.ScanEtude(e, stocks, fluxs, personnes);
  ASSERT_EQ(stocks.size(), 3u);  // appended, not emptied
  EXPECT_EQ(stocks[1].texte, "S1");
  EXPECT_EQ(stocks[1].numero, 1);
  EXPECT_EQ(stocks[2].numero, 2);
  ASSERT_EQ(fluxs.size(), 1u);
  // The two stocks took 1 and 2, so the flow gets 3 and the persons 4 to 6. A number is therefore
  // unique across the three lists, and the order of the scan decides it.
  EXPECT_EQ(fluxs[0].numero, 3);
  ASSERT_EQ(personnes.size(), 3u);
  EXPECT_EQ(personnes[0].numero, 4);
  EXPECT_EQ(personnes[2].texte, "P2");
  EXPECT_EQ(personnes[2].numero, 6);

  // The two lookups are inverses over the list ScanEtude filled: 5 is the second person, CONJOINT.
  // A miss gives "" one way and 0 the other, and 0 cannot be mistaken for an item since the scan
  // numbered from 1. Unlike the Recherche methods, GetItemID respects case.
  EXPECT_EQ(MappingXML::GetItemIDQMX(personnes, 5), "CONJOINT");
  EXPECT_EQ(MappingXML::GetItemIDQMX(personnes, 42), "");
  EXPECT_EQ(MappingXML::GetItemID(personnes, "P2"), 6);
  EXPECT_EQ(MappingXML::GetItemID(personnes, "p2"), 0);

  // Empty lists and a study without them read nothing.
  QMX_mapping::Cetude_type bare = etude("<qmx><etudes><etude id=\"E\"><stocks/></etude></etudes></qmx>");
  // One list can serve for all three arguments because nothing is expected to be added to it.
  std::vector<ID> none;
  manager.ScanEtude(bare, none, none, none);
  EXPECT_TRUE(none.empty());
}

TEST(Recherche, ByIdWithoutRegardToCase) {
  Adaptateur manager("");
  QMX_mapping::Cetude_type e = etude();
  QMX_mapping::Cstocks_type stocks = e.Getstocks();
  QMX_mapping::Cfluxs_type fluxs = e.Getfluxs();
  QMX_mapping::Cpersonnes_type personnes = e.Getpersonnes();
  bool found = false;
  EXPECT_EQ(std::string(manager.RechercheStock(stocks, "s2", found).Getid()), "S2");
  EXPECT_TRUE(found);
  // The flag is still true from the hit above, so this also shows that a miss writes false instead
  // of leaving the flag alone.
  manager.RechercheStock(stocks, "S9", found);
  EXPECT_FALSE(found);
  EXPECT_EQ(std::string(manager.RechercheFlux(fluxs, "f1", found).Getid()), "F1");
  EXPECT_TRUE(found);
  EXPECT_EQ(std::string(manager.RecherchePersonne(personnes, "conjoint", found).Getid()), "CONJOINT");
  EXPECT_TRUE(found);
  manager.RecherchePersonne(personnes, "P3", found);
  EXPECT_FALSE(found);
}

// Ids are compared as the C runtime's _stricmp compares them in its C
// locale, whatever the process's: A to Z without regard to case, every
// other byte (accented capitals among them) exactly.
TEST(Recherche, IdsFoldOnlyAsciiLettersInEveryLocale) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><qmx><etudes><etude id=\"E\">"
      "<personnes><personne id=\"ÉLISE\"/><personne id=\"élise\"/></personnes>"
      "<stocks><stock id=\"Épargne\"/><stock id=\"livret\"/></stocks><fluxs><flux id=\"ŒUVRE\"/></fluxs>"
      "</etude></etudes></qmx>";
  struct Case {
    char kind;  // s stock, p person, f flow
    const char* id;
    const char* found;  // the id of the element found, "" for none
  };
  // The two persons differ only in the case of their accented letter. A wider folding would answer
  // "élise" with the first of them, ÉLISE, while the ASCII one must pass over it. Likewise
  // "ÉPARGNE" finds "Épargne", where only A to Z differ, but "éPARGNE" finds nothing.
  const Case cases[] = {
      {'s', "Épargne", "Épargne"}, {'s', "éPARGNE", ""},    {'s', "ÉPARGNE", "Épargne"}, {'s', "LIVRET", "livret"},
      {'p', "éLISE", "élise"},     {'p', "Élise", "ÉLISE"}, {'p', "élise", "élise"},     {'f', "œuvre", ""},
      {'f', "Œuvre", "ŒUVRE"},
  };
  for (const char* locale : suite::test::kFrenchAndCLocales) {
    const suite::test::LocaleScope scope(locale);
    // A missing locale fails the test, since running on without it would prove nothing about that
    // locale.
    ASSERT_TRUE(scope.Set()) << "the " << locale << " locale is missing (scripts/setup generates it)";
    Adaptateur manager("");
    QMX_mapping::Cetude_type e = etude(text);
    QMX_mapping::Cstocks_type stocks = e.Getstocks();
    QMX_mapping::Cpersonnes_type personnes = e.Getpersonnes();
    QMX_mapping::Cfluxs_type fluxs = e.Getfluxs();
    for (const Case& c : cases) {
      bool found = false;
      std::string id;  // the id of the element found (the object given back with none is not to be used)
      if (c.kind == 's') {
        QMX_mapping::Cstock_type s = manager.RechercheStock(stocks, c.id, found);
        if (found) id = std::string(s.Getid());
      } else if (c.kind == 'p') {
        QMX_mapping::Cpersonne_type p = manager.RecherchePersonne(personnes, c.id, found);
        if (found) id = std::string(p.Getid());
      } else {
        QMX_mapping::Cflux_type f = manager.RechercheFlux(fluxs, c.id, found);
        if (found) id = std::string(f.Getid());
      }
      EXPECT_EQ(id, c.found) << c.id << " in " << locale;
    }
  }
}

// AssureCible looks in the stock's own list of insured persons and compares exactly: "p2" is
// refused, and so is CONJOINT, who is in the study but not in that list. A stock without an
// avoir_financier element simply answers false.
TEST(Recherche, InsuredPersons) {
  Adaptateur manager("");
  QMX_mapping::Cstocks_type stocks = etude().Getstocks();
  QMX_mapping::Cstock_type insured = stocks.GetstockAt(0);
  QMX_mapping::Cstock_type plain = stocks.GetstockAt(1);
  EXPECT_TRUE(manager.AssureCible(insured, "P2"));
  EXPECT_FALSE(manager.AssureCible(insured, "p2"));
  EXPECT_FALSE(manager.AssureCible(insured, "CONJOINT"));
  EXPECT_FALSE(manager.AssureCible(plain, "CLIENT"));
}

TEST(Recherche, ProductCharacteristics) {
  Adaptateur manager("");
  // Three products share one id to show which is read: the first has no columns and is passed
  // over, the second supplies the values, and the third's 99 is ignored. Column ids match without
  // regard to case (plafond_depots), and the text "x" reads as 0.
  QMX_mapping::Cqmx_type root = qmxtest::Lire(
      "<qmx><reference><catalogue><produits>"
      "<produit id=\"LIVRET\"/>"
      "<produit id=\"LIVRET\"><cols><col id=\"plafond_depots\">22950.5</col><col id=\"SOLDE_MIN\">10</col>"
      "<col id=\"AUTRE\">1</col><col id=\"PLAFOND_VERSEMENTS\">x</col></cols></produit>"
      "<produit id=\"LIVRET\"><cols><col id=\"SOLDE_MIN\">99</col></cols></produit>"
      "</produits></catalogue></reference></qmx>");
  QMX_mapping::Ccatalogue_produits_type catalogue = root.Getreference().Getcatalogue().Getproduits();
  // Starting from -1 tells a 0 that was written from a variable left untouched.
  double depots = -1, solde = -1, versements = -1;
  manager.RechercheProduit(catalogue, "LIVRET", depots, solde, versements);
  EXPECT_DOUBLE_EQ(depots, 22950.5);
  EXPECT_DOUBLE_EQ(solde, 10.0);  // the first product with columns wins
  EXPECT_DOUBLE_EQ(versements, 0.0);
  // Product ids, unlike column ids, are matched with case. The variables still hold the values of
  // the hit above, so the zeros show that a miss resets them.
  manager.RechercheProduit(catalogue, "livret", depots, solde, versements);
  EXPECT_DOUBLE_EQ(depots, 0.0);
  EXPECT_DOUBLE_EQ(solde, 0.0);
}

// A characteristic's text is read as the C runtime's atof reads it, in the C
// locale whatever the process's.
TEST(Recherche, ProductColumnsReadAsAtofDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  // The longest leading part that forms a number counts and the rest is dropped: "1e" has no
  // exponent digits and gives 1, "0x" stops after its 0, and "+-5" has no number at all. "0x1.8p3"
  // is 1.5 times 8, so 12. "1,5" must stop at the comma and give 1 even where the locale's decimal
  // sign is a comma.
  const std::pair<const char*, double> cases[] = {
      {"+-5", 0.0},        {"1e999", inf},     {"-1e999", -inf},      {" 12.5abc", 12.5}, {"", 0.0},
      {"\t 7", 7.0},       {"+3", 3.0},        {"1,5", 1.0},          {".5", 0.5},        {"-.5e1", -5.0},
      {"5.", 5.0},         {"1e", 1.0},        {"12 34", 12.0},       {"abc", 0.0},       {"0x1.8p3", 12.0},
      {"0x", 0.0},         {"inf", inf},       {"-Infinity", -inf},   {"1e-400", 0.0},    {"2.5E-3", 0.0025},
      {"nan", std::nan("")},
  };
  Adaptateur manager("");
  // Under a French numeric locale when the system has one.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  // The earlier locale's name was copied into a string first, because a later setlocale call may
  // overwrite the text its pointer refers to.
  std::setlocale(LC_ALL, "fr_FR.UTF-8");
  for (const auto& [text, value] : cases) {
    QMX_mapping::Cqmx_type root = qmxtest::Lire(
        std::string("<qmx><reference><catalogue><produits><produit id=\"P\"><cols><col id=\"SOLDE_MIN\">") + text +
        "</col></cols></produit></produits></catalogue></reference></qmx>");
    QMX_mapping::Ccatalogue_produits_type catalogue = root.Getreference().Getcatalogue().Getproduits();
    double depots = -1, solde = -1, versements = -1;
    manager.RechercheProduit(catalogue, "P", depots, solde, versements);
    // NaN equals nothing, itself included, so it needs its own test. The others are compared
    // exactly, which also works for the infinities.
    EXPECT_TRUE(std::isnan(value) ? std::isnan(solde) : solde == value) << "\"" << text << "\" gave " << solde;
  }
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, before.c_str());
}

TEST(AjouteRelationQMX, NumbersRelationsPerManager) {
  Adaptateur manager("");
  manager.AjouteRelationQMX("EPOUX", "P1", "P2", "");  // no study yet: nothing, no number used
  QMX_mapping::Cetude_type e = etude();
  // The manager is given the study's address and writes relations into that object, so the study
  // must stay alive while the manager uses it.
  manager.SetEtude(&e);
  manager.AjouteRelationQMX("EPOUX", "P1", "P2", "");
  manager.AjouteRelationQMX("ENFANT", "P1", "", "P3");
  // A kind that is not recognised still adds a relation and uses up a number: R3 below has neither
  // type nor persons.
  manager.AjouteRelationQMX("VOISIN", "P1", "P2", "P3");
  manager.AjouteRelationQMX("TIERCE_PERSONNE", "P1", "P4", "");
  ASSERT_TRUE(e.Hasrelations());
  QMX_mapping::Crelations_type relations = e.Getrelations();
  ASSERT_EQ(relations.GetrelationCount(), 4);

  struct Expected {
    const char* id;
    const char* type;  // "" for none
    std::vector<std::pair<std::string, std::string>> personnes;  // id, role
  };
  // The kind decides the type, the roles and which argument names the second person. EPOUX and
  // TIERCE_PERSONNE take the third argument and give both persons the same role. ENFANT takes the
  // fourth, and makes P1 the PARENT.
  const Expected expected[] = {
      {"R1", "COUPLE", {{"P1", "EPOUX"}, {"P2", "EPOUX"}}},
      {"R2", "FAMILLE", {{"P1", "PARENT"}, {"P3", "ENFANT"}}},
      {"R3", "", {}},
      {"R4", "TP", {{"P1", "TIERCE_PERSONNE"}, {"P4", "TIERCE_PERSONNE"}}},
  };
  for (int i = 0; i < 4; ++i) {
    QMX_mapping::CrelationType r = relations.GetrelationAt(i);
    EXPECT_EQ(std::string(r.Getid()), expected[i].id);
    // The type is optional, so its presence is asked first and its absence is read as "".
    EXPECT_EQ(r.Hastype() ? std::string(r.Gettype()) : "", expected[i].type);
    std::vector<std::pair<std::string, std::string>> personnes;
    for (int j = 0; j < r.Getpersonne_idCount(); ++j) {
      QMX_mapping::Cpersonne_id_relation_type p = r.Getpersonne_idAt(j);
      personnes.emplace_back(qmxtest::Texte(p), std::string(p.Getrole()));
    }
    EXPECT_EQ(personnes, expected[i].personnes) << expected[i].id;
  }
  // A study met later keeps the count.
  QMX_mapping::Cetude_type other = etude();
  manager.SetEtude(&other);
  manager.AjouteRelationQMX("PACSES", "P1", "P2", "");
  // This is the first relation of a new study, yet it is R5: the number comes from the manager's
  // own count, not from how many relations the study holds.
  EXPECT_EQ(std::string(other.Getrelations().GetrelationAt(0).Getid()), "R5");
}

}  // namespace
