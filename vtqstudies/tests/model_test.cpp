// The study tracking model: check states, and the QMX document written for
// the ticked client files.
#include <gtest/gtest.h>

#include <map>

#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Cid_type.h"
#include "QMX_mapping/ClettreType.h"
#include "QMX_mapping/Cliste_lettre_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesIR_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesIRs_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesISF_type.h"
#include "QMX_mapping/Cresultat_vestra_etude_type.h"
#include "QMX_mapping/Cresultat_vestra_etudes_type.h"
#include "QMX_mapping/Cservice_code.h"
#include "QMX_mapping/Cservice_type.h"
#include "QMX_mapping/Cstatut_reponse_code.h"
#include "QMX_mapping/Cstatut_reponse_type.h"
#include "QMX_mapping/CversionType.h"
#include "TMdSuiviEtudes.h"
#include "altova/exception.h"
#include "fixtures.h"
#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_vestra.h"
#include "wyq/assert.h"

namespace {

using namespace suivi_test;
using Letters = std::map<std::string, std::string>;

// Letters are keyed by code, so a comparison ignores the order they were written in. A code
// written twice would keep only its last value, so the sizes checked below count distinct codes.
Letters Read(const QMX_mapping::Cliste_lettre_type& list) {
  Letters letters;
  for (int i = 0; i < list.GetlettreCount(); ++i) {
    QMX_mapping::ClettreType l = list.GetlettreAt(i);
    letters[static_cast<std::string>(l.Getcode())] = static_cast<std::string>(l);
  }
  return letters;
}

std::string Id(const QMX_mapping::Cresultat_vestra_donneesIR_type& household) {
  return static_cast<std::string>(household.Getid());
}

// The model keeps to the address of the info beside it. Members are built in declaration order and
// destroyed in reverse, so info must stay declared first to outlive the model.
struct Model {
  TInfoSuiviEtudes info{"Vestra", "/dossiers"};
  TMdSuiviEtudes model{&info};

  // The files, each ticked or not.
  void Files(const std::vector<std::pair<std::string, bool>>& files) {
    model.ClearFiles();
    for (const auto& f : files) model.FoundFiles()->push_back(f.first);
    // ClearFiles leaves the old ticks in place. This call, made once the paths are in the list,
    // gives one unticked state per file; made earlier, it would leave no rows to tick.
    model.ResetChecks(false);
    for (size_t i = 0; i < files.size(); ++i) {
      // SetEditedRowCheck acts on the row chosen last, so the row is set first at each turn.
      model.SetEditedRow(static_cast<int>(i));
      model.SetEditedRowCheck(files[i].second ? 1 : 0);
    }
  }
  // The build is expected to succeed even when no study could be written: such a document says ERR
  // instead of failing. A failed expectation is recorded and the text is still returned, because
  // an ASSERT cannot leave a function that returns a value.
  std::string Export() {
    std::string text;
    EXPECT_TRUE(model.BuildStudyDocument(text));
    return text;
  }
};

class SuiviModelTest : public ::testing::Test {
 protected:
  // The validator's state outlasts a test, and the last test here turns it off. Setting it before
  // each test keeps the results independent of the order they run in.
  void SetUp() override { QMX_mapping::CValidator::GetInstance()->SetState(true); }
  TempFolder folder;
};

TEST_F(SuiviModelTest, LoadedTickedFilesBecomeStudiesWithHouseholdsAndWealthTax) {
  // Lines after a "foyer" line belong to that household. The first one has an entry with a value,
  // an entry without one and a result; the second has only 2725 lines, which come out in the
  // study's own wealth tax part.
  const std::string ir = folder.Write(
      "a.qzf", ClientFile("IR", "{E-A}", "Étude Dupont", "DOS-17",
                          {"foyer={F-A1}", "2042.SALAIRES_V=32000", "2042.PENSIONS_V=", "res2042.RES_ImpotNet=1500",
                           "foyer={F-A2}", "2725.LIQUIDITES=900000", "res2725.RES_ImpotNet=4000"}));
  const std::string other =
      folder.Write("b.qzf", ClientFile("Patrimoine", "{E-B}", "Étude Martin", "DOS-18",
                                       {"foyer={F-B1}", "2042.SALAIRES_C=20000"}));
  const std::string unticked = folder.Write("c.qzf", ClientFile("IR", "{E-C}", "Non cochée", "DOS-19"));
  // This file is ticked but cannot be loaded. Three files are ticked and two studies are expected,
  // so a file that fails is left out without stopping the others.
  const std::string broken = folder.Write("d.qzf", "pas un dossier");
  Model m;
  // Studies come out in the order of the files, which is why the checks below read {E-A} at 0 and
  // {E-B} at 1.
  m.Files({{ir, true}, {other, true}, {unticked, false}, {broken, true}});
  const std::string text = m.Export();

  // With a start position of 0, rfind can match only at the beginning, so this tests a prefix
  // without searching the rest of the text.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << text.substr(0, 60);
  EXPECT_NE(text.find("Étude Martin"), std::string::npos);  // Latin-1 bytes, as the study holds them
  Exported doc(text);
  EXPECT_EQ(static_cast<std::string>(doc.root.Getversion()), "2.4");
  QMX_mapping::Cservice_type service = doc.root.Getservices().Getservice();
  EXPECT_EQ(static_cast<std::string>(service.Getcode()), "vestra_suivi_etudes");
  EXPECT_EQ(static_cast<std::string>(service.Getid()), "service_1");
  EXPECT_EQ(doc.Status(), "OK");
  ASSERT_EQ(doc.StudyCount(), 2);

  QMX_mapping::Cresultat_vestra_etudes_type etudes = doc.response.Getresultat_vestra_suivi_etudes().Getetudes();
  QMX_mapping::Cresultat_vestra_etude_type a = etudes.GetetudeAt(0);
  EXPECT_EQ(static_cast<std::string>(a.Getid()), "{E-A}");
  EXPECT_EQ(static_cast<std::string>(a.Getnom()), "Étude Dupont");
  EXPECT_EQ(static_cast<std::string>(a.Getref_externe()), "DOS-17");
  ASSERT_EQ(a.GetdonneesIRs().GetdonneesIRCount(), 2);
  QMX_mapping::Cresultat_vestra_donneesIR_type a1 = a.GetdonneesIRs().GetdonneesIRAt(0);
  EXPECT_EQ(Id(a1), "{F-A1}");  // an "IR" study keeps its households' GUIDs
  // Entries: only the letters with a value; results: every result letter, empty ones too.
  EXPECT_EQ(Read(a1.Getdonnees2042()), (Letters{{"SALAIRES_V", "32000"}}));
  const Letters results = Read(a1.Getresultats2042());
  size_t resultLetters = 0;
  // The letter table ends at the entry whose numero is 0. Counting its RES_ names here, instead of
  // writing a fixed number, keeps the check right when result letters are added to the table.
  for (const TDetailLettrage* e = TransfertLettrageVersDetail2042(); e->numero != 0; ++e) {
    if (std::string(e->nom).rfind("RES_", 0) == 0) ++resultLetters;
  }
  EXPECT_EQ(results.size(), resultLetters);
  EXPECT_EQ(results.at("RES_ImpotNet"), "1500");
  // The client file never sets this letter. Since at() throws for a missing key, the line proves
  // that the letter was written and is empty.
  EXPECT_EQ(results.at("RES_Decote"), "");
  QMX_mapping::Cresultat_vestra_donneesIR_type a2 = a.GetdonneesIRs().GetdonneesIRAt(1);
  EXPECT_EQ(Id(a2), "{F-A2}");
  // Without any 2042 entry the element itself is left out, not written as an empty list.
  EXPECT_FALSE(a2.Hasdonnees2042());
  QMX_mapping::Cresultat_vestra_donneesISF_type isf = a.GetdonneesISF();
  EXPECT_EQ(Read(isf.Getdonnees2725()), (Letters{{"LIQUIDITES", "900000"}}));
  EXPECT_EQ(Read(isf.Getresultats2725()).size(), 7u);
  EXPECT_EQ(Read(isf.Getresultats2725()).at("RES_ImpotNet"), "4000");

  // Another type of study gets new household GUIDs at every export.
  QMX_mapping::Cresultat_vestra_etude_type b = etudes.GetetudeAt(1);
  EXPECT_EQ(static_cast<std::string>(b.Getid()), "{E-B}");
  const std::string first = Id(b.GetdonneesIRs().GetdonneesIR());
  EXPECT_NE(first, "{F-B1}");
  // A GUID in text form has 32 hexadecimal digits, 4 hyphens and 2 braces: 38 characters.
  EXPECT_EQ(first.size(), 38u);
  // The same model is exported again with its files and ticks unchanged, so a different identifier
  // can only come from the export itself. The "IR" household checked last must keep its own.
  Exported again(m.Export());
  const std::string second =
      Id(again.response.Getresultat_vestra_suivi_etudes().Getetudes().GetetudeAt(1).GetdonneesIRs().GetdonneesIR());
  EXPECT_NE(second, first);
  EXPECT_EQ(Id(again.response.Getresultat_vestra_suivi_etudes().Getetudes().GetetudeAt(0).GetdonneesIRs().GetdonneesIR()),
            "{F-A1}");
}

// A document without a study still carries its result element, but with no list of studies in it.
// Readers have to test Hasetudes before going further, as StudyCount does.
TEST_F(SuiviModelTest, WithoutAStudyTheDocumentSaysErr) {
  const std::string good = folder.Write("bon.qzf", ClientFile("IR", "{E}", "Bon", "R"));
  // The header is correct here and the second line has no equals sign, so loading fails later than
  // for a file whose first line is already wrong.
  const std::string bad = folder.Write("mauvais.qzf", "QZF 1\nligne sans égal\n");
  const std::vector<std::vector<std::pair<std::string, bool>>> cases = {
      {},                                                          // no file
      {{good, false}},                                             // nothing ticked
      {{bad, true}, {folder.path() + "/absent.qzf", true}},        // ticked files that do not load
  };
  for (const auto& files : cases) {
    Model m;
    m.Files(files);
    Exported doc(m.Export());
    EXPECT_EQ(doc.Status(), "ERR");
    EXPECT_TRUE(doc.response.Hasresultat_vestra_suivi_etudes());
    EXPECT_FALSE(doc.response.Getresultat_vestra_suivi_etudes().Hasetudes());
  }
}

// Each load starts from a study without GUID: a client file without one gets
// a new one at every export.
TEST_F(SuiviModelTest, AStudyWithoutGuidGetsANewOneAtEveryExport) {
  Model m;
  // An empty guid argument still writes a "guid=" line with nothing after it. The household does
  // get an identifier, because an empty one in an "IR" study would stop the validated export.
  m.Files({{folder.Write("x.qzf", ClientFile("IR", "", "Sans GUID", "R", {"foyer={F}"})), true}});
  // Each call builds the document again from the same model, so two calls compare two exports of
  // one unchanged file.
  auto studyId = [&m] {
    Exported doc(m.Export());
    return static_cast<std::string>(doc.response.Getresultat_vestra_suivi_etudes().Getetudes().Getetude().Getid());
  };
  const std::string first = studyId();
  EXPECT_EQ(first.size(), 38u);
  EXPECT_EQ(first.front(), '{');
  const std::string second = studyId();
  EXPECT_EQ(second.size(), 38u);
  EXPECT_NE(second, first);
}

TEST_F(SuiviModelTest, CheckStatesFollowTheRowsAndStayInRange) {
  Model m;
  m.Files({{"a", false}, {"b", false}, {"c", false}});
  struct Step {
    const char* what;
    std::function<void(TMdSuiviEtudes&)> action;
    std::vector<bool> checks;
    bool anyTicked;
  };
  // The steps run in order on one model, each starting from the state the previous one left. Rows
  // 3 and -1 lie outside the rows 0 to 2 and must leave row 1 as the only one ticked. "oui" is
  // given when nothing is ticked, so that step shows only that it ticks nothing.
  const Step steps[] = {
      {"tick row 1", [](TMdSuiviEtudes& md) { md.SetEditedRow(1); md.SetEditedRowCheck(1); }, {false, true, false}, true},
      {"row past the end", [](TMdSuiviEtudes& md) { md.SetEditedRow(3); md.SetEditedRowCheck(1); }, {false, true, false}, true},
      {"negative row", [](TMdSuiviEtudes& md) { md.SetEditedRow(-1); md.SetEditedRowCheck(1); }, {false, true, false}, true},
      {"tick all", [](TMdSuiviEtudes& md) { md.SetAllChecks("1"); }, {true, true, true}, true},
      {"untick all", [](TMdSuiviEtudes& md) { md.SetAllChecks("0"); }, {false, false, false}, false},
      {"tick all, other text", [](TMdSuiviEtudes& md) { md.SetAllChecks("oui"); }, {false, false, false}, false},
      {"reset ticked", [](TMdSuiviEtudes& md) { md.ResetChecks(true); }, {true, true, true}, true},
      {"files cleared: checks stay", [](TMdSuiviEtudes& md) { md.ClearFiles(); }, {true, true, true}, true},
      {"reset with no file", [](TMdSuiviEtudes& md) { md.ResetChecks(true); }, {}, false},
      {"tick all with no file", [](TMdSuiviEtudes& md) { md.SetEditedRow(0); md.SetAllChecks("1"); }, {}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.action(m.model);
    EXPECT_EQ(m.model.Checks(), s.checks);
    EXPECT_EQ(m.model.HasTickedFiles(), s.anyTicked);
    // The count follows the ticks, not the file list: after ClearFiles it is still 3 with no file
    // left. Whoever clears the files must reset the checks before relying on the ticked rows.
    EXPECT_EQ(m.model.TickedFiles().size(), static_cast<size_t>(std::count(s.checks.begin(), s.checks.end(), true)));
  }
}

// The model takes the host's information object; only the study tracking's
// own says which folder to search first.
TEST_F(SuiviModelTest, TheFolderSearchedFirstIsTheHostsPath) {
  TInfoSuiviEtudes suivi("Vestra", "/dossiers");
  TInfoFramework autre("Vestra");
  // The cast gives both pointers one type, without which the braced list could not be deduced. The
  // model therefore receives a base pointer both times and has to tell the two objects apart
  // itself.
  for (TInfoFramework* info : {static_cast<TInfoFramework*>(&suivi), &autre}) {
    TMdSuiviEtudes model(info);
    EXPECT_EQ(model.GetFolder(), info == &suivi ? "/dossiers" : "");
    EXPECT_EQ(info->getCouleur(), 0xFFE6E6u);
  }
}

TEST_F(SuiviModelTest, ANullObjectGivenToALetterWriterIsReportedAndWritesNothing) {
  Model m;
  struct Case {
    std::function<bool(QMX_mapping::Cliste_lettre_type&)> write;
    const char* message;
  };
  // The lambdas hold m by reference and so must be called within this test. Both 2725 writers
  // report the same text, while the 2042 ones tell entries from results.
  const Case cases[] = {
      {[&](QMX_mapping::Cliste_lettre_type& l) { return m.model.AddData2042(nullptr, l); },
       "La donnée 2042 n'est pas défini"},
      {[&](QMX_mapping::Cliste_lettre_type& l) { return m.model.AddResults2042(nullptr, l); },
       "Le résultat 2042 n'est pas défini"},
      {[&](QMX_mapping::Cliste_lettre_type& l) { return m.model.AddData2725(nullptr, l); },
       "La donnee vestra n'est pas définie"},
      {[&](QMX_mapping::Cliste_lettre_type& l) { return m.model.AddResults2725(nullptr, l); },
       "La donnee vestra n'est pas définie"},
  };
  for (const Case& c : cases) {
    // Reports add up from one call to the next. Clearing them first makes the single report
    // expected below the one of this case.
    wyq::Assert::ClearReports();
    QMX_mapping::Cliste_lettre_type list;
    EXPECT_FALSE(c.write(list));
    EXPECT_FALSE(list.Haslettre());
    ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
    EXPECT_EQ(wyq::Assert::Reports()[0].message, c.message);
    EXPECT_EQ(wyq::Assert::Reports()[0].unit, "TMdSuiviEtudes");
    EXPECT_EQ(wyq::Assert::Reports()[0].level, 2);
  }
}

// While the binding checks its values, a household of an income-tax study
// without GUID stops the export: its identifier, empty, is shorter than the
// identifier type allows. Without the checks it is written as it is.
TEST_F(SuiviModelTest, AnIncomeTaxHouseholdWithoutGuidStopsAValidatedExport) {
  Model m;
  m.Files({{folder.Write("x.qzf", ClientFile("IR", "{E}", "N", "R", {"foyer=", "2042.SALAIRES_V=5"})), true}});
  std::string text;
  EXPECT_THROW(m.model.BuildStudyDocument(text), altova::CXmlException);
  // The caller's string is untouched when the build throws, so no partial document can be taken
  // for a finished one.
  EXPECT_EQ(text, "");

  // The same model and file are used again, so only the validator's state explains the different
  // outcome. SetUp turns it on again for the next test.
  QMX_mapping::CValidator::GetInstance()->SetState(false);
  text = m.Export();
  EXPECT_NE(text.find("<donneesIR id=\"\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<lettre code=\"SALAIRES_V\">5</lettre>"), std::string::npos) << text;
}

}  // namespace
