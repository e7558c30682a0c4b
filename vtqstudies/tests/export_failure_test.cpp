// An export the system cannot write is told to the user and logged, naming
// the file and the system's reason, and answered as not written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "QMX_mapping/CValidator.h"
#include "TMdSuiviEtudes.h"
#include "fixtures.h"
#include "suite/files.h"
#include "suite/link_targets.h"
#include "suite/log_capture.h"
#include "suite/shared_targets.h"
#include "vcl/dialogs.h"
#include "vcl/wyqcxvcl.h"
#include "vtqdonnee/configuration.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using namespace suivi_test;
using suite::test::AllFolderEntries;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(SuiviExportTest, ATargetThatCannotBeWrittenIsReportedAndNotWritten) {
  QMX_mapping::CValidator::GetInstance()->SetState(true);
  TWyqCxVclConfig::setApplicationName("Vestra Patrimoine");
  EffaceChainesVestraREF();
  TempFolder folder;
  // A folder that is a file: no one may write in it, whatever their rights.
  const std::string notAFolder = folder.Write("lecture_seule", "un fichier");
  fs::create_directories(folder.path() + "/dossier.xml");
  const struct {
    const char* what;
    std::string target;
    int error;  // 0: written
  } cases[] = {
      {"writable folder", folder.path() + "/Dossiers.xml", 0},
      {"missing folder", folder.path() + "/absent/Dossiers.xml", ENOENT},
      {"folder that is a file", notAFolder + "/Dossiers.xml", ENOTDIR},
      {"target is a folder", folder.path() + "/dossier.xml", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSaveDialog::SetExecuteScript([&](TSaveDialog& d) {
      d.TypeFileName(c.target);
      d.ClickSave();
    });
    wyq::misc::ClearStatements();
    suite::test::LogCapture log;
    TMdSuiviEtudes model(nullptr);
    model.ExportTickedFiles();

    const std::vector<suite::test::LogLine> errors = log.Lines("tessaly.suivietudes", "ERROR");
    if (c.error == 0) {
      EXPECT_TRUE(wyq::misc::Statements().empty());
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(Exported(ReadFile(c.target)).Status(), "ERR");  // nothing was ticked
    } else {
      const std::string start = "Le fichier " + c.target + " n'a pas pu être écrit : ";
      EXPECT_EQ(wyq::misc::Statements().size(), 1u);
      for (const wyq::misc::Statement& shown : wyq::misc::Statements()) {
        EXPECT_EQ(shown.text.rfind(start, 0), 0u) << shown.text;
        EXPECT_TRUE(EndsWith(shown.text, std::strerror(c.error))) << shown.text;
        EXPECT_EQ(shown.kind, 2);
        EXPECT_EQ(shown.title, "Vestra Patrimoine");
        EXPECT_EQ(errors.size(), 1u);
        for (const suite::test::LogLine& line : errors) EXPECT_EQ(line.text, shown.text);
      }
      EXPECT_FALSE(fs::is_regular_file(c.target));
    }
    // The export's own answer: written or not.
    wyq::misc::ClearStatements();
    EXPECT_EQ(model.SaveDocumentAs(0, "", "xml", "Fichier xml (*.xml)|*.xml", "Dossiers.xml", "<qmx/>"),
              c.error == 0);
  }
  TSaveDialog::SetExecuteScript(nullptr);
  // Nothing left behind: no temporary file beside a target.
  EXPECT_EQ(AllFolderEntries(folder.path()), (std::vector<std::string>{"Dossiers.xml", "dossier.xml", "lecture_seule"}));
  EXPECT_EQ(ReadFile(notAFolder), "un fichier");
  EXPECT_TRUE(AllFolderEntries(folder.path() + "/dossier.xml").empty());
}

// An export saved to a symbolic link is written to the file the link names
// (created where a dangling link points) and the link stays; a FIFO or a
// folder is told to the user as a file that could not be written, and left
// as it is.
TEST(SuiviExportTest, SavingThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  TWyqCxVclConfig::setApplicationName("Vestra Patrimoine");
  suite::test::LinkTargets targets(".xml");
  std::string typed;
  TSaveDialog::SetExecuteScript([&](TSaveDialog& d) {
    d.TypeFileName(typed);
    d.ClickSave();
  });
  const auto save = [&](const std::string& target) {
    typed = target;
    wyq::misc::ClearStatements();
    TMdSuiviEtudes model(nullptr);
    return model.SaveDocumentAs(0, "", "xml", "Fichier xml (*.xml)|*.xml", "Dossiers.xml", "<qmx/>");
  };
  for (const auto& w : targets.Writable()) {
    EXPECT_TRUE(save(w.path)) << w.path;
    EXPECT_TRUE(wyq::misc::Statements().empty()) << w.path;
    EXPECT_EQ(ReadFile(w.named), "<qmx/>\n") << w.path;
  }
  for (const std::string& refused : targets.Refused()) {
    EXPECT_FALSE(save(refused)) << refused;
    EXPECT_EQ(wyq::misc::Statements().size(), 1u) << refused;
    for (const wyq::misc::Statement& shown : wyq::misc::Statements())
      EXPECT_EQ(shown.text.rfind("Le fichier " + refused + " n'a pas pu être écrit : ", 0), 0u) << shown.text;
  }
  TSaveDialog::SetExecuteScript(nullptr);
  EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
}

// An export saved by a second user over files of another that he may write
// replaces them, keeping who may read and write them; over one he may not
// write, the user is told the file could not be written.
TEST(SuiviExportTest, SavingOverAnotherUsersFilesKeepsWhoMayUseThem) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  TWyqCxVclConfig::setApplicationName("Vestra Patrimoine");
  std::string typed;
  TSaveDialog::SetExecuteScript([&](TSaveDialog& d) {
    d.TypeFileName(typed);
    d.ClickSave();
  });
  const auto save = [&](const std::string& target) {
    typed = target;
    wyq::misc::ClearStatements();
    TMdSuiviEtudes model(nullptr);
    const bool saved = model.SaveDocumentAs(0, "", "xml", "Fichier xml (*.xml)|*.xml", "Dossiers.xml", "<qmx/>");
    return saved && wyq::misc::Statements().empty();
  };
  suite::test::SharedTargets targets(".xml");
  EXPECT_EQ(std::vector<std::string>{},
            targets.Faults(save, [](const std::string& content) { return content == "<qmx/>\n"; }));
  TSaveDialog::SetExecuteScript(nullptr);
}

}  // namespace
