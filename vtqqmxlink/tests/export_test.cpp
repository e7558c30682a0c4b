// Export of the host's record as a QMX file.
#include <gtest/gtest.h>

#include <filesystem>

#include "etude_test_support.h"
#include "mappingqmx/MappingFiscalite.h"
#include "mappingqmx/servicemixte.h"
#include "suite/files.h"
#include "suite/link_targets.h"
#include "suite/log_capture.h"
#include "suite/shared_targets.h"

namespace {

using linktest::Dossier;
using linktest::Etude;
using linktest::Numero;
using Lines = std::vector<std::string>;

constexpr int16_t kSansNom = 999;  // a number the 2042 dictionary does not hold

// Exports the record into a temporary folder and returns the raw bytes of the file. They are read
// before `d` goes out of scope, which removes the folder.
std::string Exporte(Etude& e) {
  Dossier d;
  const std::string fichier = d.Fichier("etude.qmx");
  EXPECT_TRUE(mappingqmx::ExporteEtudeFiscale(fichier.c_str(), &e));
  return suite::test::ReadWholeFile(fichier);
}

// Path prefixes of the dump lines, which spell out the full path of their element. The later ones
// are built from kEtude, so it has to be defined before them.
const std::string kService = "/qmx/services/service";
const std::string kEtude = "/qmx/etudes/etude";
const std::string kPhysique = kEtude + "/personnes/personne/personne_physique";
const std::string kDeclaration = kEtude + "/fiscalite/declarations/declaration";
const std::string kFoyer = kEtude + "/fiscalite/foyers_fiscaux/foyer_fiscal";

// A letter is left out for one of three reasons: its number has no 2042 name, its text is empty,
// or its text is null. Of the five input letters two remain, SALAIRES_V and DIVIDENDES, and of the
// four results two remain, in list order.
TEST(Export, WritesTheStudyWithNamedLettersOnly) {
  Etude e;
  e.Ajoute2042(Numero("SALAIRES_V"), "30000");
  e.Ajoute2042(kSansNom, "5");
  e.Ajoute2042(Numero("PENSIONS_V"), "");
  e.Ajoute2042(Numero("PENSIONS_C"), nullptr);
  e.Ajoute2042(Numero("DIVIDENDES"), "1200,50");
  e.AjouteResultat(Numero("RES_RevenuBrutGlobal"), "31200");
  e.AjouteResultat(kSansNom, "7");
  e.AjouteResultat(Numero("RES_Decote"), "");
  e.AjouteResultat(Numero("RES_ImpotNet"), "1234");
  e.civilitePersonne = 1;
  Etude::Texte(e.nomPersonne, "Dupré");
  Etude::Texte(e.prenomPersonne, "Anaïs");
  // Day, month, year: this is 7 March 1965, expected below as 1965-03-07.
  e.dateNaissance = {7, 3, 1965};
  Etude::Texte(e.idEtude, "ETUDE1");
  Etude::Texte(e.idClient, "CLIENT");
  Etude::Texte(e.idFoyerFiscal, "FOYER1");
  Etude::Texte(e.idDeclaration, "D2042");

  const std::string texte = Exporte(e);
  // Searching backwards from position 0 can match at the very start and nowhere else, so this asks
  // for the prolog as the first bytes.
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << texte;
  EXPECT_NE(texte.find("<qmx version=\"2.1.10\">"), std::string::npos) << texte;
  // The raw bytes are searched here because the dump decodes the text and would hide the encoding;
  // in UTF-8 the same letter would take two bytes, C3 A9.
  EXPECT_NE(texte.find("Dupr\xE9"), std::string::npos);  // ISO-8859-1 in the file
  // Comparing the whole list checks the order of the elements as well as the absence of any extra
  // one. Attributes come sorted by name, which is why the household shows its code before its id
  // although the export adds the id first.
  EXPECT_EQ(linktest::Dump(texte), (Lines{
      "/qmx @version=2.1.10",
      "/qmx/services",
      kService + " @id=1",
      kService + "/reponse",
      kService + "/reponse/statut @code=OK",
      kService + "/reponse/resultat_fiscalite",
      kService + "/reponse/resultat_fiscalite/resultat",
      kService + "/reponse/resultat_fiscalite/resultat/lettre @code=RES_RevenuBrutGlobal \"31200\"",
      kService + "/reponse/resultat_fiscalite/resultat/lettre @code=RES_ImpotNet \"1234\"",
      "/qmx/etudes",
      kEtude + " @id=ETUDE1",
      kEtude + "/applications",
      kEtude + "/applications/etude_application @code=lettres_par_table",
      kEtude + "/personnes",
      kEtude + "/personnes/personne @id=CLIENT",
      kPhysique,
      kPhysique + "/civilite @code=MME",
      kPhysique + "/nom \"Dupré\"",
      kPhysique + "/prenom \"Anaïs\"",
      kPhysique + "/date_naissance \"1965-03-07\"",
      kEtude + "/fiscalite",
      kEtude + "/fiscalite/declarations",
      kDeclaration + " @id=D2042",
      kDeclaration + "/modele @code=2042",
      kDeclaration + "/formulaire_principal",
      kDeclaration + "/formulaire_principal/lettre @code=SALAIRES_V \"30000\"",
      kDeclaration + "/formulaire_principal/lettre @code=DIVIDENDES \"1200,50\"",
      kDeclaration + "/foyer_fiscal_id \"FOYER1\"",
      kEtude + "/fiscalite/foyers_fiscaux",
      kFoyer + " @code=ir @id=FOYER1",
      kFoyer + "/personne_ids",
      kFoyer + "/personne_ids/personne_id @role=CLIENT \"CLIENT\"",
  }));
}

// Without letters, ids or names the export skips no element: the two letter containers are written
// empty, the ids are empty attributes and civility 0 falls back to M. The dump adds a text when it
// holds more than blanks, so the empty name, date and household id show as bare paths.
TEST(Export, EmptyRecordStillWritesTheFrame) {
  Etude e;
  const Lines dump = linktest::Dump(Exporte(e));
  EXPECT_EQ(dump, (Lines{
      "/qmx @version=2.1.10",
      "/qmx/services",
      kService + " @id=1",
      kService + "/reponse",
      kService + "/reponse/statut @code=OK",
      kService + "/reponse/resultat_fiscalite",
      kService + "/reponse/resultat_fiscalite/resultat",
      "/qmx/etudes",
      kEtude + " @id=",
      kEtude + "/applications",
      kEtude + "/applications/etude_application @code=lettres_par_table",
      kEtude + "/personnes",
      kEtude + "/personnes/personne @id=",
      kPhysique,
      kPhysique + "/civilite @code=M",
      kPhysique + "/nom",
      kPhysique + "/prenom",
      kPhysique + "/date_naissance",
      kEtude + "/fiscalite",
      kEtude + "/fiscalite/declarations",
      kDeclaration + " @id=",
      kDeclaration + "/modele @code=2042",
      kDeclaration + "/formulaire_principal",
      kDeclaration + "/foyer_fiscal_id",
      kEtude + "/fiscalite/foyers_fiscaux",
      kFoyer + " @code=ir @id=",
      kFoyer + "/personne_ids",
      kFoyer + "/personne_ids/personne_id @role=CLIENT",
  }));
}

TEST(Export, CiviliteCodes) {
  // 1 and 2 have codes of their own; 0, 3 and -1 stand for the values that take the default, M.
  const std::pair<int32_t, const char*> cases[] = {{0, "M"}, {1, "MME"}, {2, "MLLE"}, {3, "M"}, {-1, "M"}};
  for (const auto& [civilite, code] : cases) {
    Etude e;
    e.civilitePersonne = civilite;
    const Lines dump = linktest::Dump(Exporte(e));
    EXPECT_EQ(dump.at(14), kPhysique + "/civilite @code=" + code) << civilite;
  }
}

TEST(Export, FieldsAreReadWithinTheirSize) {
  // Fields filled to their last byte, without NUL: nothing of the next
  // field is read.
  Etude e;
  // The fill covers the whole array, so there is no terminator to stop at and the length has to
  // come from the size of the field.
  std::memset(e.nomPersonne, 'N', sizeof e.nomPersonne);
  std::memset(e.prenomPersonne, 'P', sizeof e.prenomPersonne);
  std::memset(e.idClient, 'C', sizeof e.idClient);
  std::memset(e.idEtude, 'E', sizeof e.idEtude);
  const Lines dump = linktest::Dump(Exporte(e));
  // The expected lengths are the sizes of the fields in the record: 21 for the ids, 82 for the
  // name and 54 for the first name. Changing a field's size means changing its number here.
  EXPECT_EQ(dump.at(8), kEtude + " @id=" + std::string(21, 'E'));
  EXPECT_EQ(dump.at(12), kEtude + "/personnes/personne @id=" + std::string(21, 'C'));
  EXPECT_EQ(dump.at(15), kPhysique + "/nom \"" + std::string(82, 'N') + "\"");
  EXPECT_EQ(dump.at(16), kPhysique + "/prenom \"" + std::string(54, 'P') + "\"");
}

// The results are written from the letter that lettrageResultat points at, without going back to
// the head of the list, unlike the 2042 letters, which are rewound to their first one.
TEST(Export, ResultsAreWalkedFromTheLetterTheRecordDesignates) {
  Etude e;
  e.AjouteResultat(Numero("RES_ImpotBrut"), "2000");
  e.AjouteResultat(Numero("RES_ImpotNet"), "1234");
  // This has to follow the last AjouteResultat, which sets the pointer back to the first letter.
  // The list is still freed whole, since the record keeps it in `resultats` too.
  e.lettrageResultat = VaLettreSuivante(e.lettrageResultat);
  const Lines dump = linktest::Dump(Exporte(e));
  EXPECT_EQ(dump.at(7), kService + "/reponse/resultat_fiscalite/resultat/lettre @code=RES_ImpotNet \"1234\"");
  // The studies follow at once, so the letter before the designated one, RES_ImpotBrut, was not
  // written after it either.
  EXPECT_EQ(dump.at(8), "/qmx/etudes");
}

// The mapping is run directly, without ExporteEtudeFiscale, to get the text as it stands before
// its version is replaced. The output mode has to be set before Execute.
TEST(Export, VersionIsReplacedInTheSavedText) {
  Etude e;
  mappingqmx::MappingFiscalite mapping("", &e, false);
  mapping.SetModeMapping(MappingXML::MODE_SORTIE);
  const std::string sauve = mapping.Execute();
  // The serialized root carries 2.4; the exported file gets its 2.1.10 from the replacement alone.
  ASSERT_NE(sauve.find("<qmx version=\"2.4\">"), std::string::npos) << sauve;
  const std::string remplace = mappingqmx::RemplaceVersion(sauve, "2.1.10");
  EXPECT_EQ(linktest::Dump(remplace).at(0), "/qmx @version=2.1.10");
  // The same text with another attribute written before the version: the
  // root's version no longer follows its name, and keeps its value.
  std::string autreOrdre = sauve;
  // Position 4 is the blank after "<qmx", so the root becomes <qmx build="42" version="2.4">. The
  // text `qmx version="` no longer occurs in it, and the replacement returns it unchanged.
  autreOrdre.insert(autreOrdre.find("<qmx ") + 4, " build=\"42\"");
  EXPECT_EQ(linktest::Dump(mappingqmx::RemplaceVersion(autreOrdre, "2.1.10")).at(0),
            "/qmx @build=42 @version=2.4");
}

// An export that cannot write its file says so: it answers false, logs why,
// and leaves nothing behind.
TEST(Export, FileThatCannotBeWrittenIsLoggedAndLeavesNothing) {
  Dossier d;
  // The folder `absent` is not created, so the file has no place to go even though its parent
  // exists.
  const std::string fichier = d.Fichier("absent/etude.qmx");
  Etude e;
  suite::test::LogCapture cap;
  // Both entry points are tried, the second calling the first. Each failure is logged once, hence
  // two lines in the log and not three.
  EXPECT_FALSE(mappingqmx::ExporteEtudeFiscale(fichier.c_str(), &e));
  EXPECT_FALSE(LanceExportXMLFile(fichier.c_str(), &e));
  EXPECT_EQ(cap.Lines("tessaly.mappingxml", "ERROR").size(), 2u);
  // The line names the file and the reason.
  const std::string attendu = "Le fichier " + fichier + " n'a pas pu être écrit : ";
  for (const auto& line : cap.Lines("tessaly.mappingxml", "ERROR")) {
    EXPECT_EQ(line.text.rfind(attendu, 0), 0u) << line.text;
    EXPECT_NE(line.text.find("No such file or directory"), std::string::npos) << line.text;
  }
  // The export does not create the missing folder on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(d.Chemin() + "/absent"));
}

TEST(Export, ReplacesAnExistingFile) {
  Dossier d;
  const std::string fichier = d.Fichier("etude.qmx");
  // The old content is far longer than an empty study, so a write in place that did not cut the
  // file would leave x characters after the document.
  suite::test::WriteWholeFile(fichier, std::string(100000, 'x'));
  Etude e;
  Etude::Texte(e.idEtude, "E2");
  EXPECT_TRUE(LanceExportXMLFile(fichier.c_str(), &e));
  EXPECT_EQ(linktest::Dump(suite::test::ReadWholeFile(fichier)).at(8), kEtude + " @id=E2");
  size_t fichiers = 0;
  for ([[maybe_unused]] const auto& entree : std::filesystem::directory_iterator(d.Chemin())) ++fichiers;
  EXPECT_EQ(fichiers, 1u);  // no temporary file left beside it
}

// A study exported to a symbolic link is written to the file the link names
// (created where a dangling link points) and the link stays; a FIFO, a
// folder or a file no one may write is logged as a file that could not be
// written, left as it is, and the export answers false.
TEST(Export, ThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  suite::test::LinkTargets targets(".qmx");
  // `path` is what the export is given and `named` is the file expected to receive the study; the
  // two differ when the path is a link.
  for (const auto& w : targets.Writable()) {
    Etude e;
    Etude::Texte(e.idEtude, "E7");
    suite::test::LogCapture cap;
    EXPECT_TRUE(LanceExportXMLFile(w.path.c_str(), &e));
    EXPECT_TRUE(cap.Lines("tessaly.mappingxml", "ERROR").empty()) << w.path;
    const std::string texte = suite::test::ReadWholeFile(w.named);
    // The prolog is checked before the text is parsed, so a target that was not written is
    // reported with its content and the loop goes on to the next one.
    if (texte.rfind("<?xml", 0) != 0) {
      ADD_FAILURE() << w.path << " did not write " << w.named << ": \"" << texte << '"';
      continue;
    }
    EXPECT_EQ(linktest::Dump(texte).at(8), kEtude + " @id=E7") << w.path;
  }
  for (const std::string& refused : targets.Refused()) {
    Etude e;
    suite::test::LogCapture cap;
    EXPECT_FALSE(LanceExportXMLFile(refused.c_str(), &e)) << refused;
    const auto errors = cap.Lines("tessaly.mappingxml", "ERROR");
    // One refusal gives one line: the failure is logged where the write is attempted, and the
    // outer entry point passes on the false without logging again.
    EXPECT_EQ(errors.size(), 1u) << refused;
    for (const auto& line : errors)
      EXPECT_EQ(line.text.rfind("Le fichier " + refused + " n'a pas pu être écrit : ", 0), 0u) << line.text;
  }
  // Compares the targets' kinds with those found after the exports, which catches a link replaced
  // by a plain file.
  EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
}

// A study exported by a second user over files of another that he may write
// replaces them, keeping who may read and write them; over one he may not
// write, the export answers false and logs why.
TEST(Export, OverAnotherUsersFilesKeepsWhoMayUseThem) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  // A write counts as done when the export answers true and has logged no error, so a success with
  // a complaint is a failure here.
  const auto write = [](const std::string& path) {
    Etude e;
    Etude::Texte(e.idEtude, "E7");
    suite::test::LogCapture cap;
    return LanceExportXMLFile(path.c_str(), &e) && cap.Lines("tessaly.mappingxml", "ERROR").empty();
  };
  const auto written = [](const std::string& texte) {
    if (texte.rfind("<?xml", 0) != 0) return false;
    const auto dump = linktest::Dump(texte);
    return dump.size() > 8 && dump[8] == kEtude + " @id=E7";
  };
  suite::test::SharedTargets targets(".qmx");
  // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
  // faults themselves.
  EXPECT_EQ(std::vector<std::string>{}, targets.Faults(write, written));
}

}  // namespace
