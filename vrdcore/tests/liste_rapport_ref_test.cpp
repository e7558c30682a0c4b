// The report list of a profile file: the selection read, one report chosen,
// and the selection written back into the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "suite/log_capture.h"
#include "vrd_logger.h"
#include "vrd/liste_rapport_ref.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

namespace vrd::test {
namespace {

// A profile as the registry's text export writes "Edition/Dossier": the
// selection (its current and reference values) and two report definitions.
std::string Profile(int32_t selection, int32_t reference = 1) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<Dossier Type=\"\">\n"
         "   <Valeur/>\n"
         "   <ValeurModifiable>OUI</ValeurModifiable>\n"
         "   <SelectionRapport Type=\"DR_INTEGER\">\n"
         "      <Valeur>" +
         std::to_string(selection) +
         "</Valeur>\n"
         "      <ValeurModifiable>OUI</ValeurModifiable>\n"
         "      <ValeurDefaut>" +
         std::to_string(reference) +
         "</ValeurDefaut>\n"
         "   </SelectionRapport>\n"
         "   <Rapport Type=\"DR_STRING\">\n"
         "      <Valeur>Bilan succinct</Valeur>\n"
         "      <ValeurModifiable>NON</ValeurModifiable>\n"
         "   </Rapport>\n"
         "   <Rapport Type=\"DR_STRING\">\n"
         "      <Valeur>Étude détaillée</Valeur>\n"
         "      <ValeurModifiable>NON</ValeurModifiable>\n"
         "   </Rapport>\n"
         "</Dossier>\n";
}

const char* const kProfileWithoutSelection =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<Dossier Type=\"\">\n"
    "   <Valeur/>\n"
    "   <ValeurModifiable>OUI</ValeurModifiable>\n"
    "</Dossier>\n";

class ListeRapportRefTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    file = TempFile("profil.prf");
    WriteWholeFile(file, Profile(2));
  }
  std::string file;
};

// Of the two selection slots that loading reads, a caller sees the reference
// one: the write-back after a choice keeps the reference value read when
// loading, even when the file changed since. (The current value read is
// replaced by the choice, and without a choice nothing is written back.)
TEST_F(ListeRapportRefTest, LoadKeepsTheReferenceSelectionAndLeavesNoProfile) {
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Edition/Dossier/Ancien", "reste d'une autre édition"), YWN_OK);
  {
    vrd::ListeRapportRef liste;
    EXPECT_TRUE(liste.load(file));
    EXPECT_EQ(liste.get_rapports().get_file(), file);
    EXPECT_FALSE(Exists("Edition/Dossier"));
    EXPECT_TRUE(Exists("Edition"));
    bool valueSelected = false;
    reg->IsValueSelected(&valueSelected);
    EXPECT_TRUE(valueSelected);

    WriteWholeFile(file, Profile(2, 7));
    liste.select_rapport(3);
  }
  EXPECT_EQ(ReadWholeFile(file), Profile(3, 1));
}

TEST_F(ListeRapportRefTest, ChosenReportIsWrittenBackIntoTheProfile) {
  for (const int32_t choix : {3, 0}) {
    {
      vrd::ListeRapportRef liste;
      ASSERT_TRUE(liste.load(file));
      liste.select_rapport(choix);
      EXPECT_EQ(liste.get_rapports().get_current_index(), static_cast<unsigned>(choix));
    }
    // Only the current value changed.
    EXPECT_EQ(ReadWholeFile(file), Profile(choix));
    EXPECT_FALSE(Exists("Edition/Dossier"));
  }
}

// The profile is gone or no longer readable when the choice is written back:
// the choice is not lost unsaid, the file stays as it is and the registry
// keeps nothing of the write-back.
TEST_F(ListeRapportRefTest, AChoiceThatCannotReachItsProfileIsLogged) {
  const struct {
    const char* what;
    bool removed;  // else the profile is cut short, in its selection
  } cases[] = {{"removed", true}, {"cut short", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(file, Profile(2));
    suite::test::LogCapture cap;
    {
      vrd::ListeRapportRef liste;
      ASSERT_TRUE(liste.load(file));
      liste.select_rapport(1);
      std::remove(file.c_str());
      if (!c.removed) WriteWholeFile(file, Profile(2).substr(0, 200));
    }
    std::vector<std::string> errors;
    for (const auto& line : cap.Lines(kLogger, "ERROR")) errors.push_back(line.text);
    EXPECT_EQ(errors,
              std::vector<std::string>{"ListeRapportRef::~ListeRapportRef : Impossible d'importer le profil " + file});
    EXPECT_EQ(std::filesystem::exists(file), !c.removed);
    if (!c.removed) {
      EXPECT_EQ(ReadWholeFile(file), Profile(2).substr(0, 200));
    }
    EXPECT_FALSE(Exists("Edition/Dossier"));
  }
}

TEST_F(ListeRapportRefTest, WithoutAChoiceNothingIsWrittenToTheRegistry) {
  {
    vrd::ListeRapportRef liste;
    ASSERT_TRUE(liste.load(file));
    ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Edition/Dossier/Marque", "intacte"), YWN_OK);
  }
  EXPECT_EQ(ReadWholeFile(file), Profile(2));
  EXPECT_EQ(ReadString("Edition/Dossier/Marque"), "intacte");
}

TEST_F(ListeRapportRefTest, ProfilesWithoutASelectionLoadAndAreNeverRewritten) {
  struct Case {
    const char* what;
    const char* content;  // null: no file at all
  };
  const Case cases[] = {{"no selection key", kProfileWithoutSelection}, {"no file", nullptr}};
  for (const Case& c : cases) {
    std::remove(file.c_str());
    if (c.content) WriteWholeFile(file, c.content);
    {
      vrd::ListeRapportRef liste;
      EXPECT_TRUE(liste.load(file)) << c.what;
      liste.select_rapport(1);
    }
    EXPECT_EQ(ReadWholeFile(file), c.content ? c.content : "") << c.what;
    EXPECT_FALSE(Exists("Edition/Dossier")) << c.what;
  }
}

TEST_F(ListeRapportRefTest, ReportNamesComeFromTheListOnly) {
  vrd::ListeRapportRef liste;
  ASSERT_TRUE(liste.load(file));
  suite::test::LogCapture cap;
  EXPECT_EQ(liste.get_nom_rapport(0), "");
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR", "ListeRapportRef::get_nom_rapport : Indice hors limite"));
  for (const char* nom : {"Bilan succinct", "Étude détaillée"}) {
    auto rapport = std::make_unique<Rapport>(nom);
    liste.rapports().push_back(rapport);
  }
  EXPECT_EQ(liste.get_nom_rapport(1), "Étude détaillée");
  EXPECT_EQ(liste.get_nom_rapport(-1), "");
}

TEST_F(ListeRapportRefTest, UnreachableRegistryFailsLoadAndWriteBackQuietly) {
  wyq::loader::HideLibraryForTests("ywnkeeper.dll");
  suite::test::LogCapture cap;
  {
    vrd::ListeRapportRef liste;
    EXPECT_FALSE(liste.load(file));
    liste.select_rapport(4);
    EXPECT_EQ(liste.get_rapports().get_current_index(), 4u);
  }
  std::vector<std::string> errors;
  for (const auto& line : cap.Lines(kLogger, "ERROR")) {
    errors.push_back(line.text);
    EXPECT_EQ(line.file, "src/vrd/liste_rapport_ref") << line.text;
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"ListeRapportRef::load : DataRegistry non accessible.",
                                              "ListeRapportRef::~ListeRapportRef : DataRegistry non accessible."}));
  EXPECT_EQ(ReadWholeFile(file), Profile(2));
}

TEST_F(ListeRapportRefTest, AChoiceWithoutAProfileFileLeavesTheRegistryAlone) {
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Edition/Dossier/Marque", "intacte"), YWN_OK);
  {
    vrd::ListeRapportRef liste;
    liste.select_rapport(1);
  }
  EXPECT_EQ(ReadString("Edition/Dossier/Marque"), "intacte");
}

}  // namespace
}  // namespace vrd::test
