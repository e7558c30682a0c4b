// A study exported by the link and read back by it.
#include <gtest/gtest.h>

#include "etude_test_support.h"
#include "mappingqmx/servicemixte.h"
#include "suite/files.h"
#include "suite/log_capture.h"

namespace {

using linktest::Etude;
using linktest::Numero;
using Lettres = std::vector<std::pair<int16_t, std::string>>;

TEST(RoundTrip, IdsAndNamedLettersComeBack) {
  Etude source;
  source.Ajoute2042(Numero("SALAIRES_V"), "30000");
  source.Ajoute2042(999, "perdue");  // no name: not exported
  source.Ajoute2042(Numero("PENSIONS_C"), "");  // no value: not exported
  source.Ajoute2042(Numero("PERP_V"), "1500,25");
  source.Ajoute2042(Numero("SITUATIONFAMILLE"), "M");
  source.AjouteResultat(Numero("RES_ImpotNet"), "1234");
  source.civilitePersonne = 2;
  Etude::Texte(source.nomPersonne, "Lefèvre");
  Etude::Texte(source.idEtude, "ETUDE-2024");
  Etude::Texte(source.idClient, "CLIENT");
  Etude::Texte(source.idFoyerFiscal, "FOYER-IR");
  Etude::Texte(source.idDeclaration, "DECL-2042");

  linktest::Dossier d;
  const std::string fichier = d.Fichier("aller-retour.qmx");
  ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &source));

  for (bool validate : {false, true}) {
    Etude lue;
    lue.lireFoyerFiscal = 1;
    EXPECT_TRUE(LanceMappingXMLFile(fichier.c_str(), &lue, validate)) << validate;
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idEtude), "ETUDE-2024");
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idFoyerFiscal), "FOYER-IR");
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idClient), "CLIENT");
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idClientCopie), "CLIENT");
    EXPECT_EQ(lue.clientTrouve, 1);
    EXPECT_EQ(mappingqmx::TexteChamp(lue.idDeclaration), "DECL-2042");
    EXPECT_EQ(linktest::Lettres(lue.lettrage2042),
              (Lettres{{Numero("SALAIRES_V"), "30000"}, {Numero("PERP_V"), "1500,25"}, {Numero("SITUATIONFAMILLE"), "M"}}));
    // The results, the identity and the birth date are not read back.
    EXPECT_EQ(lue.lettrageResultat, nullptr);
    EXPECT_EQ(lue.civilitePersonne, 0);
    EXPECT_EQ(mappingqmx::TexteChamp(lue.nomPersonne), "");
  }
}

TEST(RoundTrip, ControlCharactersDoNotCostTheStudy) {
  Etude source;
  source.Ajoute2042(Numero("SALAIRES_V"), "300\x01" "00");
  source.Ajoute2042(Numero("PERP_V"), "1500");
  Etude::Texte(source.nomPersonne, "Du\x0C" "pré");
  Etude::Texte(source.idEtude, "ETUDE-1");
  Etude::Texte(source.idClient, "CLIENT");
  Etude::Texte(source.idFoyerFiscal, "FOYER-IR");
  Etude::Texte(source.idDeclaration, "DECL-2042");

  linktest::Dossier d;
  const std::string fichier = d.Fichier("controle.qmx");
  suite::test::LogCapture log;
  ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &source));
  EXPECT_TRUE(log.Lines("tessaly.mappingxml", "ERROR").empty());
  EXPECT_FALSE(log.Lines("altova.xml", "WARN").empty());
  const std::vector<std::string> dump = linktest::Dump(suite::test::ReadWholeFile(fichier));
  EXPECT_NE(std::find(dump.begin(), dump.end(), "/qmx/etudes/etude/personnes/personne/personne_physique/nom \"Du pré\""),
            dump.end());

  Etude lue;
  lue.lireFoyerFiscal = 1;
  EXPECT_TRUE(LanceMappingXMLFile(fichier.c_str(), &lue, true));
  EXPECT_EQ(mappingqmx::TexteChamp(lue.idEtude), "ETUDE-1");
  EXPECT_EQ(linktest::Lettres(lue.lettrage2042), (Lettres{{Numero("SALAIRES_V"), "300 00"}, {Numero("PERP_V"), "1500"}}));
}

}  // namespace

namespace {

// A study exported and read back into itself, again and again, stays as it
// was: its letters neither grow nor move, its ids keep their texts.
TEST(RoundTrip, AStudyReadBackIntoItselfStaysAsItWas) {
  Etude etude;
  etude.lireFoyerFiscal = 1;
  etude.Ajoute2042(Numero("SALAIRES_V"), "30000");
  etude.Ajoute2042(999, "sans nom");
  etude.Ajoute2042(Numero("PENSIONS_C"), "");
  etude.Ajoute2042(Numero("PERP_V"), "1500,25");
  Etude::Texte(etude.idEtude, "ETUDE-2024");
  Etude::Texte(etude.idClient, "CLIENT");
  Etude::Texte(etude.idClientCopie, "CLIENT");
  Etude::Texte(etude.idFoyerFiscal, "FOYER-IR");
  Etude::Texte(etude.idDeclaration, "DECL-2042");
  etude.clientTrouve = 1;
  std::vector<const structListeLettres*> noeuds;
  for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
    noeuds.push_back(l);
  }
  const Lettres lettres = linktest::Lettres(etude.lettrage2042);
  const structEtudeFiscale avant = etude;

  linktest::Dossier d;
  const std::string fichier = d.Fichier("cycle.qmx");
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, cycle == 1));
    EXPECT_EQ(linktest::Lettres(etude.lettrage2042), lettres);
    std::vector<const structListeLettres*> apres;
    for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
      apres.push_back(l);
    }
    EXPECT_EQ(apres, noeuds);
    const auto champ = [](const char (&c)[21]) { return std::string(c, sizeof c); };
    EXPECT_EQ(champ(etude.idEtude), champ(avant.idEtude));
    EXPECT_EQ(champ(etude.idClient), champ(avant.idClient));
    EXPECT_EQ(champ(etude.idClientCopie), champ(avant.idClientCopie));
    EXPECT_EQ(champ(etude.idFoyerFiscal), champ(avant.idFoyerFiscal));
    EXPECT_EQ(champ(etude.idDeclaration), champ(avant.idDeclaration));
    EXPECT_EQ(etude.clientTrouve, 1);
  }
}

}  // namespace

namespace {

// A record that holds a letter number twice (as records an older release
// doubled do), exported and read back into itself: each letter keeps its
// own text, the record is as the host set it.
TEST(RoundTrip, ALetterNumberHeldTwiceKeepsBothTexts) {
  Etude etude;
  etude.Identifie();
  etude.Ajoute2042(Numero("SALAIRES_V"), "100");
  etude.Ajoute2042(Numero("DIVIDENDES"), "7");
  etude.Ajoute2042(Numero("SALAIRES_V"), "200");
  const Lettres hote{{Numero("SALAIRES_V"), "100"}, {Numero("DIVIDENDES"), "7"}, {Numero("SALAIRES_V"), "200"}};
  linktest::Dossier d;
  const std::string fichier = d.Fichier("double.qmx");
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, false));
    EXPECT_EQ(linktest::Lettres(etude.lettrage2042), hote);
  }
}

}  // namespace

namespace {

// number=text[index][index] of each letter, from the first.
std::vector<std::string> Decrites(structListeLettres* liste) {
  std::vector<std::string> out;
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    out.push_back(std::to_string(l->numero) + "=" + (l->texte != nullptr ? l->texte : "<null>") + "[" +
                  std::to_string(l->indice) + "][" + std::to_string(l->indice2) + "]");
  }
  return out;
}

// A record whose list holds tables (of one index and of two, a second index
// below -1 included), empty letters beside filled ones of the same number
// and table, letters without a name and a letter without value, exported and
// read back into itself three times: each time the list is as the host made
// it, letter for letter, node for node. A letter of a table travels as a
// `lettre` whose `type` names its table.
TEST(RoundTrip, TablesAndEmptyLettersComeBackAsTheyWere) {
  Etude etude;
  etude.Identifie();
  const int16_t s = Numero("SALAIRES_V");
  const int16_t p = Numero("PERP_V");
  etude.Ajoute2042(s, "");
  etude.Ajoute2042(s, "100");
  etude.Ajoute2042(Numero("DIVIDENDES"), nullptr);
  etude.Ajoute2042(Numero("DIVIDENDES"), "7");
  etude.Ajoute2042(999, "sans nom");
  AjouteTabLettre(etude.lettrage2042, 0, p, "10", 0);
  AjouteTabLettre(etude.lettrage2042, 1, p, "", 0);
  AjouteTabLettre(etude.lettrage2042, 1, p, "11", 0);
  AjouteTabLettre(etude.lettrage2042, 2, s, "12", 0);
  AjouteTabTabLettre(etude.lettrage2042, 0, 1, p, "13", 0);
  AjouteTabTabLettre(etude.lettrage2042, 3, 0, s, "14", 0);
  AjouteTabLettre(etude.lettrage2042, 0, 999, "sans nom", 0);
  AjouteTabTabLettre(etude.lettrage2042, 2, -7, s, "15", 0);
  etude.Ajoute2042(s, "200");
  const std::vector<std::string> hote = Decrites(etude.lettrage2042);
  std::vector<const structListeLettres*> noeuds;
  for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
    noeuds.push_back(l);
  }

  linktest::Dossier d;
  const std::string fichier = d.Fichier("tables.qmx");
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
    if (cycle == 0) {
      std::vector<std::string> lettres;
      for (const std::string& ligne : linktest::Dump(suite::test::ReadWholeFile(fichier))) {
        const size_t at = ligne.find("/formulaire_principal/lettre ");
        if (at != std::string::npos) lettres.push_back(ligne.substr(at + 29));
      }
      EXPECT_EQ(lettres, (std::vector<std::string>{
                             "@code=SALAIRES_V \"100\"", "@code=DIVIDENDES \"7\"", "@code=PERP_V @type=[0] \"10\"",
                             "@code=PERP_V @type=[1] \"11\"", "@code=SALAIRES_V @type=[2] \"12\"",
                             "@code=PERP_V @type=[0][1] \"13\"", "@code=SALAIRES_V @type=[3][0] \"14\"",
                             "@code=SALAIRES_V @type=[2][-7] \"15\"", "@code=SALAIRES_V \"200\""}));
    }
    ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, cycle == 1));
    EXPECT_EQ(Decrites(etude.lettrage2042), hote);
    std::vector<const structListeLettres*> apres;
    for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
      apres.push_back(l);
    }
    EXPECT_EQ(apres, noeuds);
  }
}

}  // namespace

namespace {

// A letter of the record: its number, its text (null: no value) and its
// table's indexes.
struct LettreTenue {
  int16_t numero;
  const char* texte;
  int32_t indice = -1, indice2 = -1;
};

// Fills the record's 2042 list with `lettres`, in their order.
void Remplit(Etude& etude, const std::vector<LettreTenue>& lettres) {
  for (const LettreTenue& l : lettres) {
    if (l.indice < 0 && l.indice2 < 0) {
      etude.Ajoute2042(l.numero, l.texte);
    } else if (l.indice2 == -1) {
      AjouteTabLettre(etude.lettrage2042, l.indice, l.numero, l.texte, 0);
    } else {
      AjouteTabTabLettre(etude.lettrage2042, l.indice, l.indice2, l.numero, l.texte, 0);
    }
  }
}

std::vector<std::string> Decrites(const std::vector<LettreTenue>& lettres) {
  std::vector<std::string> out;
  for (const LettreTenue& l : lettres) {
    out.push_back(std::to_string(l.numero) + "=" + (l.texte != nullptr ? l.texte : "<null>") + "[" +
                  std::to_string(l.indice) + "][" + std::to_string(l.indice2) + "]");
  }
  return out;
}

// The file of a study in the format written before letters carried their
// table: `lettres` the declaration's, each a `lettre` with its code alone.
std::string EtudeSansTypes(const std::string& lettres) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.1.10\"><etudes><etude id=\"ETUDE\">"
         "<fiscalite><declarations><declaration id=\"DECL\"><modele code=\"2042\"/><formulaire_principal>" +
         lettres +
         "</formulaire_principal><foyer_fiscal_id>FOYER</foyer_fiscal_id></declaration></declarations>"
         "<foyers_fiscaux><foyer_fiscal id=\"FOYER\" code=\"ir\"><personne_ids><personne_id role=\"CLIENT\">CLIENT"
         "</personne_id></personne_ids></foyer_fiscal></foyers_fiscaux></fiscalite></etude></etudes></qmx>";
}

// A file none of whose letters carries a `type` (the format files had before
// letters carried their table: an earlier release's, a peer's), read into
// the record it came from, gives the record as the host filled it, letter
// for letter and node for node, tables included: the letters written in the
// list's order, each named by its number alone, take back their places by
// number and order. The file is the link's own export with its types and
// its mark taken out, and one written by hand as an earlier release wrote it.
TEST(RoundTrip, AFileWithoutTypesComesBackIntoTheRecordItCameFrom) {
  const int16_t s = Numero("SALAIRES_V");
  const int16_t p = Numero("PERP_V");
  const int16_t d = Numero("DIVIDENDES");
  const std::vector<LettreTenue> tenues{
      {s, "200"},        {s, "1000", 0, 0},  {p, "10", 0},   {d, ""},          {p, "11", 1},
      {s, "", 1, 0},     {999, "sans nom"},  {d, "7"},       {p, "12", 1, -7}, {s, "300", 1, 1},
      {d, nullptr, 2},   {d, "8", 2},        {s, "400"},
  };
  // As an earlier release wrote that record: its named letters holding a
  // value, in the list's order, a table's as any other.
  const std::string aLaMain = EtudeSansTypes(
      "<lettre code=\"SALAIRES_V\">200</lettre><lettre code=\"SALAIRES_V\">1000</lettre>"
      "<lettre code=\"PERP_V\">10</lettre><lettre code=\"PERP_V\">11</lettre><lettre code=\"DIVIDENDES\">7</lettre>"
      "<lettre code=\"PERP_V\">12</lettre><lettre code=\"SALAIRES_V\">300</lettre>"
      "<lettre code=\"DIVIDENDES\">8</lettre><lettre code=\"SALAIRES_V\">400</lettre>");
  for (const bool exportee : {true, false}) {
    SCOPED_TRACE(exportee ? "the export without its types" : "written by hand");
    Etude etude;
    etude.Identifie();
    Remplit(etude, tenues);
    ASSERT_EQ(Decrites(etude.lettrage2042), Decrites(tenues));
    std::vector<const structListeLettres*> noeuds;
    for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
      noeuds.push_back(l);
    }
    linktest::Dossier dossier;
    const std::string fichier = dossier.Fichier("sans_types.qmx");
    if (exportee) {
      ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &etude));
      std::string texte = suite::test::ReadWholeFile(fichier);
      size_t types = 0;
      for (size_t at = texte.find(" type=\""); at != std::string::npos; at = texte.find(" type=\"", at), ++types) {
        texte.erase(at, texte.find('"', at + 7) + 1 - at);
      }
      EXPECT_EQ(types, 6u);
      const size_t marque = texte.find("<applications>");
      const std::string fin = "</applications>";
      ASSERT_NE(texte.find("lettres_par_table", marque), std::string::npos) << texte;
      texte.erase(marque, texte.find(fin, marque) + fin.size() - marque);
      suite::test::WriteWholeFile(fichier, texte);
    } else {
      suite::test::WriteWholeFile(fichier, aLaMain);
    }
    for (const bool validate : {false, true}) {
      ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &etude, validate)) << validate;
      EXPECT_EQ(Decrites(etude.lettrage2042), Decrites(tenues)) << validate;
      std::vector<const structListeLettres*> apres;
      for (const structListeLettres* l = VaPremiereLettre(etude.lettrage2042); l != nullptr; l = l->suivant) {
        apres.push_back(l);
      }
      EXPECT_EQ(apres, noeuds) << validate;
      // The list designates the place of the last letter read.
      EXPECT_EQ(etude.lettrage2042, noeuds.back()) << validate;
    }
  }
}

// An export read into another record than the one it came from, whose list
// holds the letters it writes among others of their numbers, inside tables
// and outside, in another order: each letter written comes back into the
// letters of its number and table, in the order written, whichever letters
// are filled; the others stay as they were, and no letter moves. A file the
// link writes is known as such even when no letter of a table holds a value,
// the household's most common kind.
TEST(RoundTrip, AnExportComesBackAsWrittenIntoAnotherRecord) {
  const int16_t m = Numero("DIVIDENDES");
  const int16_t n = Numero("SALAIRES_V");
  struct Cas {
    const char* nom;
    std::vector<LettreTenue> exportee, autre, attendue;
  };
  const Cas cas[] = {
      {"no letter of a table holds a value",
       {{m, nullptr}, {n, "", 0}, {m, "", 0}, {n, "7"}},
       {{m, nullptr}, {n, nullptr, 0}, {m, nullptr, 0}, {n, nullptr}},
       {{m, nullptr}, {n, nullptr, 0}, {m, nullptr, 0}, {n, "7"}}},
      {"a letter of a table the file does not name keeps its value",
       {{m, nullptr}, {n, "", 0}, {m, "", 0}, {n, "7"}},
       {{m, nullptr}, {n, "3", 0}, {m, nullptr, 0}, {n, ""}},
       {{m, nullptr}, {n, "3", 0}, {m, nullptr, 0}, {n, "7"}}},
      {"letters of tables in another order",
       {{n, "1"}, {n, "2", 0}, {m, "3", 0, 1}, {n, "4", 0}, {m, "5"}},
       {{m, ""}, {m, "x", 0, 1}, {n, nullptr, 0}, {n, "", 0}, {n, nullptr}, {m, "gardée", 1}},
       {{m, "5"}, {m, "3", 0, 1}, {n, "2", 0}, {n, "4", 0}, {n, "1"}, {m, "gardée", 1}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Etude exportee;
    exportee.Identifie();
    Remplit(exportee, c.exportee);
    linktest::Dossier dossier;
    const std::string fichier = dossier.Fichier("autre.qmx");
    ASSERT_TRUE(LanceExportXMLFile(fichier.c_str(), &exportee));
    for (const bool validate : {false, true}) {
      Etude autre;
      autre.lireFoyerFiscal = 1;
      Remplit(autre, c.autre);
      ASSERT_EQ(Decrites(autre.lettrage2042), Decrites(c.autre));
      std::vector<const structListeLettres*> noeuds;
      for (const structListeLettres* l = VaPremiereLettre(autre.lettrage2042); l != nullptr; l = l->suivant) {
        noeuds.push_back(l);
      }
      ASSERT_TRUE(LanceMappingXMLFile(fichier.c_str(), &autre, validate)) << validate;
      EXPECT_EQ(Decrites(autre.lettrage2042), Decrites(c.attendue)) << validate;
      std::vector<const structListeLettres*> apres;
      for (const structListeLettres* l = VaPremiereLettre(autre.lettrage2042); l != nullptr; l = l->suivant) {
        apres.push_back(l);
      }
      EXPECT_EQ(apres, noeuds) << validate;
    }
    EXPECT_EQ(Decrites(exportee.lettrage2042), Decrites(c.exportee));
  }
}

}  // namespace
