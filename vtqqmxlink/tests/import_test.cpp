// Import of QMX studies into the host's record.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "etude_test_support.h"
#include "mappingqmx/servicemixte.h"
#include "msgbox/msgbox.h"
#include "suite/files.h"
#include "suite/log_capture.h"

namespace {

using linktest::Dossier;
using linktest::Etude;
using linktest::Numero;
using Lettres = std::vector<std::pair<int16_t, std::string>>;
using Lines = std::vector<std::string>;

constexpr const char* kLogger = "tessaly.mappingxml";
const std::string kAucuneEtude = "Aucune étude n'a été trouvée dans le flux d'entrée";
const std::string kAucunFoyer = "Aucun 'foyers_fiscaux' n'a été trouvée dans le flux d'entrée";
const std::string kAucuneDeclaration = "Aucune declaration modele 2042 n'a été trouvée dans le flux.";
std::string Discordance(const std::string& id) {
  return "La déclaration " + id + " a un identifiant du foyer fiscal qui ne correspond pas avec celui de foyers_fiscaux.";
}

// A QMX text with one study holding `contenu`.
std::string Etude1(const std::string& contenu) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.4\"><etudes><etude id=\"E1\">" +
         contenu + "</etude></etudes></qmx>";
}
std::string Fiscalite(const std::string& foyers, const std::string& declarations) {
  return "<fiscalite>" + declarations + foyers + "</fiscalite>";
}
std::string Foyer(const std::string& id, const std::string& personnes) {
  return "<foyers_fiscaux><foyer_fiscal id=\"" + id + "\" code=\"ir\"><personne_ids>" + personnes +
         "</personne_ids></foyer_fiscal></foyers_fiscaux>";
}
std::string Declaration(const std::string& id, const std::string& modele, const std::string& foyer,
                        const std::string& lettres) {
  return "<declaration id=\"" + id + "\"><modele code=\"" + modele + "\"/><formulaire_principal>" + lettres +
         "</formulaire_principal><foyer_fiscal_id>" + foyer + "</foyer_fiscal_id></declaration>";
}
std::string Lettre(const std::string& code, const std::string& texte) {
  return "<lettre code=\"" + code + "\">" + texte + "</lettre>";
}
const std::string kClient = "<personne_id role=\"CONJOINT\">P2</personne_id><personne_id role=\"CLIENT\">P1</personne_id>";

// What the import leaves in the record.
struct Champs {
  std::string idEtude, idFoyerFiscal, idClient, idClientCopie, idDeclaration;
  int clientTrouve;
  bool operator==(const Champs& o) const {
    return idEtude == o.idEtude && idFoyerFiscal == o.idFoyerFiscal && idClient == o.idClient &&
           idClientCopie == o.idClientCopie && idDeclaration == o.idDeclaration && clientTrouve == o.clientTrouve;
  }
};
std::ostream& operator<<(std::ostream& os, const Champs& c) {
  return os << "{" << c.idEtude << ", " << c.idFoyerFiscal << ", " << c.idClient << ", " << c.idClientCopie
            << ", " << c.idDeclaration << ", " << c.clientTrouve << "}";
}
Champs ChampsDe(const Etude& e) {
  using mappingqmx::TexteChamp;
  return {TexteChamp(e.idEtude),       TexteChamp(e.idFoyerFiscal), TexteChamp(e.idClient),
          TexteChamp(e.idClientCopie), TexteChamp(e.idDeclaration), e.clientTrouve};
}

// A record whose fields hold "avant" before the import.
void Prepare(Etude& e, bool lireFoyer) {
  for (char* champ : {e.idEtude, e.idFoyerFiscal, e.idClient, e.idClientCopie, e.idDeclaration}) {
    std::strcpy(champ, "avant");
  }
  e.lireFoyerFiscal = lireFoyer ? 1 : 0;
}
const Champs kAvant{"avant", "avant", "avant", "avant", "avant", 0};

// Every byte of a record, with the list's first letter (its address and
// what it holds).
using Octets = std::string;
Octets OctetsDe(const Etude& e) {
  const structEtudeFiscale& champs = e;
  Octets octets(reinterpret_cast<const char*>(&champs), sizeof champs);
  for (const structListeLettres* l = VaPremiereLettre(e.lettrage2042); l != nullptr; l = l->suivant) {
    octets += std::to_string(reinterpret_cast<uintptr_t>(l)) + ":" + std::to_string(l->numero) + "=" +
              (l->texte != nullptr ? l->texte : "<null>") + ";";
  }
  return octets;
}

TEST(Import, Cases) {
  struct Case {
    const char* nom;
    bool lireFoyer;
    std::string qmx;
    bool resultat;
    Champs champs;
    Lettres lettres;
    Lines messages;
  };
  const std::string foyerF1 = Foyer("F1", kClient);
  const Case cases[] = {
      {"whole study", true,
       Etude1(Fiscalite(foyerF1, "<declarations>" +
                                     Declaration("D1", "2042", "F1",
                                                 Lettre("SALAIRES_V", "30000") + Lettre("DIVIDENDES", "1200")) +
                                     "</declarations>")),
       true, {"E1", "F1", "P1", "P1", "D1", 1},
       {{Numero("SALAIRES_V"), "30000"}, {Numero("DIVIDENDES"), "1200"}}, {}},
      {"no etudes", true, "<qmx version=\"2.4\"/>", false, kAvant, {}, {kAucuneEtude}},
      {"etudes without etude", true, "<qmx version=\"2.4\"><etudes/></qmx>", false, kAvant, {}, {kAucuneEtude}},
      {"household not read", false,
       Etude1(Fiscalite(foyerF1, "<declarations>" + Declaration("D1", "2042", "F1", "") + "</declarations>")),
       false, kAvant, {}, {kAucunFoyer}},
      {"no fiscalite", true, Etude1(""), false, kAvant, {}, {kAucunFoyer}},
      {"no foyers_fiscaux", true,
       Etude1(Fiscalite("", "<declarations>" + Declaration("D1", "2042", "F1", "") + "</declarations>")), false,
       kAvant, {}, {kAucunFoyer}},
      {"no declarations", true, Etude1(Fiscalite(foyerF1, "")), false, kAvant, {}, {kAucuneDeclaration}},
      // The binding cannot read what the reading asks for: the run reports it,
      // the import is refused.
      {"households without a household", true,
       Etude1(Fiscalite("<foyers_fiscaux/>", "<declarations>" + Declaration("D1", "2042", "F1", "") + "</declarations>")),
       false, kAvant, {}, {}},
      {"household without an id", true,
       Etude1(Fiscalite("<foyers_fiscaux><foyer_fiscal code=\"ir\"/></foyers_fiscaux>",
                        "<declarations>" + Declaration("D1", "2042", "", "") + "</declarations>")),
       false, kAvant, {}, {}},
      {"household without client", true,
       Etude1(Fiscalite(Foyer("F1", "<personne_id role=\"CONJOINT\">P2</personne_id>"),
                        "<declarations>" + Declaration("D1", "2042", "F1", "") + "</declarations>")),
       true, {"E1", "F1", "avant", "avant", "D1", 0}, {}, {}},
      {"declaration of another household", true,
       Etude1(Fiscalite(foyerF1, "<declarations>" + Declaration("D1", "2042", "F2", Lettre("SALAIRES_V", "1")) +
                                     "</declarations>")),
       false, kAvant, {}, {Discordance("D1"), kAucuneDeclaration}},
      {"2044 passed over", true,
       Etude1(Fiscalite(foyerF1, "<declarations>" + Declaration("D0", "2044", "F2", Lettre("SALAIRES_V", "1")) +
                                     Declaration("D1", "2042", "F1", Lettre("SALAIRES_C", "2")) +
                                     "</declarations>")),
       true, {"E1", "F1", "P1", "P1", "D1", 1}, {{Numero("SALAIRES_C"), "2"}}, {}},
      {"declarations lacking a part passed over", true,
       Etude1(Fiscalite(foyerF1, "<declarations>"
                                 "<declaration><modele code=\"2042\"/><foyer_fiscal_id>F1</foyer_fiscal_id></declaration>"
                                 "<declaration id=\"D2\"><foyer_fiscal_id>F1</foyer_fiscal_id></declaration>"
                                 "<declaration id=\"D3\"><modele/><foyer_fiscal_id>F1</foyer_fiscal_id></declaration>"
                                 "<declaration id=\"D4\"><modele code=\"2042\"/></declaration>"
                                 "</declarations>")),
       false, kAvant, {}, {kAucuneDeclaration}},
      {"two matching declarations: the later one", true,
       Etude1(Fiscalite(foyerF1, "<declarations>" + Declaration("D1", "2042", "F1", Lettre("SALAIRES_V", "1")) +
                                     Declaration("D2", "2042", "F1", Lettre("SALAIRES_V", "2")) +
                                     "</declarations>")),
       true, {"E1", "F1", "P1", "P1", "D2", 1}, {{Numero("SALAIRES_V"), "2"}}, {}},
      {"unknown letter between known ones", true,
       Etude1(Fiscalite(foyerF1, "<declarations>" +
                                     Declaration("D1", "2042", "F1",
                                                 Lettre("PENSIONS_V", "10") + Lettre("ID42_PENSIONS_C", "11") +
                                                     "<lettre>12</lettre>" + Lettre("INCONNUE", "13") +
                                                     Lettre("PENSIONS_C", "")) +
                                     "</declarations>")),
       true, {"E1", "F1", "P1", "P1", "D1", 1}, {{Numero("PENSIONS_V"), "10"}, {Numero("PENSIONS_C"), ""}}, {}},
      {"ids cut at 20 characters", true,
       "<qmx version=\"2.4\"><etudes><etude id=\"ETUDE6789012345678901234\">" +
           Fiscalite(Foyer("FOYER6789012345678901", "<personne_id role=\"CLIENT\">P1</personne_id>"),
                     "<declarations>" + Declaration("DECLA6789012345678901", "2042", "FOYER6789012345678901", "") +
                         "</declarations>") +
           "</etude></etudes></qmx>",
       // the household's full id no longer equals the record's copy: no client, no declaration
       false, kAvant, {}, {Discordance("DECLA6789012345678901"), kAucuneDeclaration}},
      {"not a QMX text", true, "<qmx", false, kAvant, {}, {}},
      {"empty text", true, "", false, kAvant, {}, {}},
  };
  for (const Case& c : cases) {
    Etude e;
    Prepare(e, c.lireFoyer);
    e.Ajoute2042(Numero("NBENFANTSCHARGE"), "2");  // letters are appended after what the list holds
    Lettres attendues{{Numero("NBENFANTSCHARGE"), "2"}};
    attendues.insert(attendues.end(), c.lettres.begin(), c.lettres.end());
    const Octets avant = OctetsDe(e);
    suite::test::LogCapture cap;
    EXPECT_EQ(mappingqmx::LanceMappingFiscalite(c.qmx, &e, false), c.resultat) << c.nom;
    EXPECT_EQ(ChampsDe(e), c.champs) << c.nom;
    EXPECT_EQ(linktest::Lettres(e.lettrage2042), attendues) << c.nom;
    // A refused import leaves every byte of the record as it was.
    if (!c.resultat) {
      EXPECT_EQ(OctetsDe(e), avant) << c.nom;
    }
    Lines messages;
    for (const auto& line : cap.Lines(kLogger, "INFO")) messages.push_back(line.text);
    EXPECT_EQ(messages, c.messages) << c.nom;
  }
}

// An id of 25 characters lands in its field as its first 20; the 21st byte
// stays as the host left it.
TEST(Import, LongIdLeavesTheLastByteOfItsField) {
  Etude e;
  Prepare(e, true);
  e.idEtude[20] = 'Z';
  e.idFoyerFiscal[20] = 'Z';
  // The declaration is matched against the record's copy of the household
  // id, its 21st byte included.
  EXPECT_TRUE(mappingqmx::LanceMappingFiscalite(
      "<qmx version=\"2.4\"><etudes><etude id=\"ETUDE67890123456789012345\">" +
          Fiscalite(Foyer("FOYER6789012345678901", ""),
                    "<declarations>" + Declaration("D1", "2042", "FOYER678901234567890Z", "") + "</declarations>") +
          "</etude></etudes></qmx>",
      &e, false));
  EXPECT_EQ(std::string(e.idEtude, 21), "ETUDE678901234567890Z");
  EXPECT_EQ(std::string(e.idFoyerFiscal, 21), "FOYER678901234567890Z");
  EXPECT_EQ(mappingqmx::TexteChamp(e.idDeclaration), "D1");
}

// A letter read for a number the list holds replaces that letter where it
// stands (the host's pointer to it stays good); a number read twice keeps
// the later text. Reading the file again changes nothing, with or without
// validation, through the text or through the file.
TEST(Import, ReadingAFileTwiceGivesWhatReadingItOnceGives) {
  const std::string qmx =
      Etude1(Fiscalite(Foyer("F1", kClient),
                       "<declarations>" +
                           Declaration("D1", "2042", "F1",
                                       Lettre("SALAIRES_V", "30000") + Lettre("DIVIDENDES", "1200") +
                                           Lettre("SALAIRES_V", "31000") + Lettre("PENSIONS_C", "")) +
                           "</declarations>"));
  Dossier d;
  const std::string fichier = d.Fichier("deux_fois.qmx");
  suite::test::WriteWholeFile(fichier, qmx);
  // The file's two SALAIRES_V are two letters of the record, each read
  // again into its own place.
  const Lettres attendues{{Numero("NBENFANTSCHARGE"), "2"},
                          {Numero("DIVIDENDES"), "1200"},
                          {Numero("SALAIRES_V"), "30000"},
                          {Numero("SALAIRES_V"), "31000"},
                          {Numero("PENSIONS_C"), ""}};
  for (const bool validate : {false, true}) {
    for (const bool parFichier : {false, true}) {
      SCOPED_TRACE(std::string(validate ? "validated" : "not validated") + (parFichier ? ", file" : ", text"));
      Etude e;
      Prepare(e, true);
      e.Ajoute2042(Numero("NBENFANTSCHARGE"), "2");
      e.Ajoute2042(Numero("DIVIDENDES"), "5");
      const structListeLettres* dividendes = CherchePremiereLettre(e.lettrage2042, Numero("DIVIDENDES"));
      const auto importe = [&] {
        return parFichier ? LanceMappingXMLFile(fichier.c_str(), &e, validate)
                          : mappingqmx::LanceMappingFiscalite(qmx, &e, validate);
      };
      ASSERT_TRUE(importe());
      EXPECT_EQ(linktest::Lettres(e.lettrage2042), attendues);
      EXPECT_EQ(CherchePremiereLettre(e.lettrage2042, Numero("DIVIDENDES")), dividendes);
      const Octets une = OctetsDe(e);
      ASSERT_TRUE(importe());
      EXPECT_EQ(OctetsDe(e), une);
    }
  }
}

// Letters as the tests write them: "S=1" a SALAIRES_V of text 1 outside any
// table, "S[2]=" one of table 2 without text, "D[0][1]=5" a DIVIDENDES of a
// table of tables (its second index may be any but -1: "S[2][-7]=8"),
// "S=<null>" one without value.
struct LettreDecrite {
  int16_t numero;
  std::string texte;  // "<null>" for no value
  int32_t indice = -1, indice2 = -1;
};
LettreDecrite Decrit(const std::string& d) {
  LettreDecrite l{Numero(d[0] == 'S' ? "SALAIRES_V" : "DIVIDENDES"), d.substr(d.find('=') + 1)};
  std::sscanf(d.c_str() + 1, "[%d][%d]", &l.indice, &l.indice2);
  return l;
}
std::vector<std::string> Decrit(structListeLettres* liste) {
  std::vector<std::string> out;
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    std::string d = l->numero == Numero("SALAIRES_V") ? "S" : "D";
    if (l->indice >= 0 || l->indice2 >= 0) d += "[" + std::to_string(l->indice) + "]";
    if (l->indice >= 0 ? l->indice2 != -1 : l->indice2 >= 0) d += "[" + std::to_string(l->indice2) + "]";
    out.push_back(d + "=" + (l->texte != nullptr ? l->texte : "<null>"));
  }
  return out;
}

// Each letter read takes the place its number, its table and its value give
// it (PlacesLettres.h): the record's letters stay where they are, the new
// ones go at the end, and reading the same file again changes nothing. A
// file none of whose letters carries a type is of the format written before
// letters carried their table, which wrote a table's letters as any other,
// in the list's order: its letters take their places by number alone. A
// study marked as the link writes them now (an application extension of its
// own code) names its tables, whatever letters it holds: a letter without
// type is outside any. Another application's extension is no such mark.
TEST(Import, LettersReadTakeTheirPlaces) {
  struct Case {
    const char* nom;
    std::vector<std::string> hote;
    std::string lettres;  // of the file's declaration
    std::vector<std::string> attendues;
    const char* application = nullptr;  // the code of the study's application extension
  };
  const auto s = [](const std::string& texte) { return Lettre("SALAIRES_V", texte); };
  const auto t = [](const std::string& type, const std::string& texte) {
    return "<lettre code=\"SALAIRES_V\" type=\"" + type + "\">" + texte + "</lettre>";
  };
  const Case cases[] = {
      {"a list of empty letters is filled in order", {"S=<null>", "S=", "D="}, s("1") + s("2"),
       {"S=1", "S=2", "D="}},
      {"the letters holding a value are taken first", {"S=", "S=x", "S=<null>", "S=y"}, s("1"),
       {"S=", "S=1", "S=<null>", "S=y"}},
      {"then the earliest empty ones", {"S=", "S=x", "S=<null>", "S=y"}, s("1") + s("2") + s("3"),
       {"S=1", "S=2", "S=<null>", "S=3"}},
      {"a letter read without value empties one", {"S=x", "S=y"}, s(""), {"S=", "S=y"}},
      {"an empty one first", {"S=x", "S=<null>", "S=y"}, s("") + s("1"), {"S=1", "S=", "S=y"}},
      {"left over at the end, in the order read", {"S=x", "D=5"}, s("1") + Lettre("DIVIDENDES", "6") + s("") + s("2"),
       {"S=1", "D=6", "S=", "S=2"}},
      {"letters of tables by their table", {"S=x", "S[0]=t0", "S[1]=t1", "S[0][2]=u"},
       t("[1]", "v1") + s("1") + t("[0][2]", "w") + t("[0][3]", "z") + t("[-1][4]", "n"),
       {"S=1", "S[0]=t0", "S[1]=v1", "S[0][2]=w", "S[0][3]=z", "S[-1][4]=n"}},
      {"a second index below -1 is a table of its own", {"S=x", "S[2]=x", "S[2][-7]=y"},
       t("[2][-7]", "1") + t("[2]", "2") + t("[2][-2147483648]", "3"),
       {"S=x", "S[2]=2", "S[2][-7]=1", "S[2][-2147483648]=3"}},
      {"a type of another meaning is no table", {"S=x"},
       t("montant", "1") + t("[x]", "2") + t("[-1]", "3") + t("[2147483648]", "4") + t("[1][-1]", "5") + t("[1] ", "6"),
       {"S=1", "S=2", "S=3", "S=4", "S=5", "S=6"}},
      {"without types, tables included, by number and order", {"D=5", "S[0][0]=1000", "S=200", "S[1]=t1", "S[2]="},
       s("1001") + Lettre("DIVIDENDES", "6") + s("201") + s("t2") + s("u"),
       {"D=6", "S[0][0]=1001", "S=201", "S[1]=t2", "S[2]=u"}},
      {"without types, the letters holding a value first, then the empty ones",
       {"D=5", "S[0]=", "S=x", "S[1][1]=<null>", "S[2]=y"}, s("1") + s("2") + s("3") + s(""),
       {"D=5", "S[0]=1", "S=2", "S[1][1]=", "S[2]=3"}},
      {"one type, and the file is read by tables", {"S=200", "S[0][0]=1000"}, t("[0][0]", "2") + s("1"),
       {"S=1", "S[0][0]=2"}},
      {"a marked study without types: its letters outside any table", {"D=", "S[0]=", "D[0]=", "S="},
       s("7") + Lettre("DIVIDENDES", "6"), {"D=6", "S[0]=", "D[0]=", "S=7"}, "lettres_par_table"},
      {"a marked study leaves a table's letter it does not name as it was", {"D=", "S[0]=3", "D[0]=", "S=<null>"},
       s("7"), {"D=", "S[0]=3", "D[0]=", "S=7"}, "lettres_par_table"},
      {"another application's extension: by number", {"D=", "S[0]=3", "D[0]=", "S=<null>"}, s("7"),
       {"D=", "S[0]=7", "D[0]=", "S=<null>"}, "autre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    Etude e;
    Prepare(e, true);
    for (const std::string& d : c.hote) {
      const LettreDecrite l = Decrit(d);
      const char* texte = l.texte == "<null>" ? nullptr : l.texte.c_str();
      if (l.indice >= 0 ? l.indice2 != -1 : l.indice2 >= 0) {
        AjouteTabTabLettre(e.lettrage2042, l.indice, l.indice2, l.numero, texte, 0);
      } else if (l.indice >= 0) {
        AjouteTabLettre(e.lettrage2042, l.indice, l.numero, texte, 0);
      } else {
        AjouteLettre(&e.lettrage2042, l.numero, texte, 0, 0, 1, 1);
      }
    }
    ASSERT_EQ(Decrit(e.lettrage2042), c.hote);
    std::vector<const structListeLettres*> noeuds;
    for (const structListeLettres* l = VaPremiereLettre(e.lettrage2042); l != nullptr; l = l->suivant) noeuds.push_back(l);
    std::string qmx = Etude1(Fiscalite(
        Foyer("F1", kClient), "<declarations>" + Declaration("D1", "2042", "F1", c.lettres) + "</declarations>"));
    if (c.application != nullptr) {
      qmx.insert(qmx.find("<etude id=\"E1\">") + 15,
                 std::string("<applications><etude_application code=\"") + c.application +
                     "\"/></applications>");
    }
    for (int fois = 0; fois < 2; ++fois) {
      ASSERT_TRUE(mappingqmx::LanceMappingFiscalite(qmx, &e, fois == 1)) << fois;
      EXPECT_EQ(Decrit(e.lettrage2042), c.attendues) << fois;
      std::vector<const structListeLettres*> apres;
      for (const structListeLettres* l = VaPremiereLettre(e.lettrage2042); l != nullptr; l = l->suivant) apres.push_back(l);
      ASSERT_GE(apres.size(), noeuds.size());
      EXPECT_TRUE(std::equal(noeuds.begin(), noeuds.end(), apres.begin())) << "a letter of the record moved";
    }
  }
}

TEST(ImportFile, MissingFileIsReportedInAMessageBox) {
  Dossier d;
  const std::string fichier = d.Fichier("absent.qmx");
  Etude e;
  Prepare(e, true);
  msgbox::ClearBoxes();
  EXPECT_FALSE(LanceMappingXMLFile(fichier.c_str(), &e, false));
  ASSERT_EQ(msgbox::Boxes().size(), 1u);
  const msgbox::Shown& box = msgbox::Boxes()[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.text, "Le fichier " + fichier + " n'a pas pu être ouvert.");
  EXPECT_EQ(box.caption, " Erreur ");
  EXPECT_EQ(box.style, msgbox::MB_OK);
  EXPECT_EQ(ChampsDe(e), kAvant);
  msgbox::ClearBoxes();
}

// What cannot be read as a file is reported as a file that could not be
// opened, at once: a folder, a FIFO no one writes into (the import must not
// wait for a writer: the child's alarm ends an import that does), a link to
// that FIFO, a device. Each runs in a child, which answers 0 when the import
// answered false, showed the box and left the record as it was.
TEST(ImportFile, WhatIsNoFileIsReportedWithoutWaiting) {
  Dossier d;
  const std::string fifo = d.Fichier("fifo.qmx");
  const std::string lien = d.Fichier("lien.qmx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("fifo.qmx", lien.c_str()), 0);
  for (const std::string& chemin : {d.Chemin(), fifo, lien, std::string("/dev/null")}) {
    SCOPED_TRACE(chemin);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);
      Etude e;
      Prepare(e, true);
      e.Ajoute2042(Numero("SALAIRES_V"), "1");
      const Octets avant = OctetsDe(e);
      msgbox::ClearBoxes();
      const bool lu = LanceMappingXMLFile(chemin.c_str(), &e, false);
      const bool boite = msgbox::Boxes().size() == 1 &&
                         msgbox::Boxes()[0].text == "Le fichier " + chemin + " n'a pas pu être ouvert.";
      ::_exit(!lu && boite && OctetsDe(e) == avant ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the import waited on the path";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
}

TEST(ImportFile, FilesThatCannotBeOpenedAllDayKeepOnlyTheLatestBoxes) {
  Dossier d;
  Etude e;
  Prepare(e, true);
  msgbox::ClearBoxes();
  for (int i = 0; i < 5000; ++i) {
    const std::string fichier = d.Fichier("absent" + std::to_string(i) + ".qmx");
    EXPECT_FALSE(LanceMappingXMLFile(fichier.c_str(), &e, false));
  }
  EXPECT_LE(msgbox::Boxes().size(), 512u);
  ASSERT_FALSE(msgbox::Boxes().empty());
  EXPECT_EQ(msgbox::Boxes().back().text, "Le fichier " + d.Fichier("absent4999.qmx") + " n'a pas pu être ouvert.");
  msgbox::ClearBoxes();
}

TEST(ImportFile, EmptyFileAnswersFalseWithoutMessage) {
  Dossier d;
  const std::string fichier = d.Fichier("vide.qmx");
  suite::test::WriteWholeFile(fichier, "");
  Etude e;
  Prepare(e, true);
  msgbox::ClearBoxes();
  EXPECT_FALSE(LanceMappingXMLFile(fichier.c_str(), &e, false));
  EXPECT_TRUE(msgbox::Boxes().empty());
  EXPECT_EQ(ChampsDe(e), kAvant);
  EXPECT_EQ(e.lettrage2042, nullptr);
}

TEST(ImportFile, ByteFFDoesNotEndTheReading) {
  Dossier d;
  const std::string fichier = d.Fichier("ff.qmx");
  // "ÿ" is the byte 0xFF in ISO-8859-1; everything after it must be read.
  const std::string qmx = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.4\"><etudes><etude id=\"E\xFF" "1\">" +
                          Fiscalite(Foyer("F1", kClient), "<declarations>" +
                                                              Declaration("D1", "2042", "F1", Lettre("SALAIRES_V", "\xFF")) +
                                                              "</declarations>") +
                          "</etude></etudes></qmx>";
  suite::test::WriteWholeFile(fichier, qmx);
  for (bool validate : {false, true}) {
    Etude e;
    Prepare(e, true);
    EXPECT_TRUE(LanceMappingXMLFile(fichier.c_str(), &e, validate)) << validate;
    EXPECT_EQ(ChampsDe(e), (Champs{"E\xFF" "1", "F1", "P1", "P1", "D1", 1}));
    EXPECT_EQ(linktest::Lettres(e.lettrage2042), (Lettres{{Numero("SALAIRES_V"), "\xFF"}}));
  }
}

}  // namespace
