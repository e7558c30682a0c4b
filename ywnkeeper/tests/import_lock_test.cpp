// The text import of a file whose lock the file helper refuses: the file is
// not read, the answer says so, the target stays as it was and the log
// gives the reason. Only a file system that takes no lock at all (flock
// answering ENOLCK, EINVAL, EOPNOTSUPP or ENOSYS) is read without one.
#include <cerrno>
#include <filesystem>
#include <string>

#include "registry_fixture.h"
#include "suite/file_faults.h"
#include "suite/log_capture.h"
#include "wyq/system_text.h"

namespace ywn::test {
namespace {

namespace faults = suite::test::faults;

const char* const kProfile =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<Dossier Type=\"\">\n"
    "   <Valeur/>\n"
    "   <ValeurModifiable>OUI</ValeurModifiable>\n"
    "   <SelectionRapport Type=\"DR_INTEGER\">\n"
    "      <Valeur>2</Valeur>\n"
    "      <ValeurModifiable>OUI</ValeurModifiable>\n"
    "      <ValeurDefaut>1</ValeurDefaut>\n"
    "   </SelectionRapport>\n"
    "</Dossier>\n";

class ImportLockTest : public TextFileTest {
 protected:
  void TearDown() override {
    faults::Clear();
    std::filesystem::remove_all(folder_);
    TextFileTest::TearDown();
  }
  const std::string folder_ = TempFile("locked");
};

TEST_F(ImportLockTest, ALockRefusedForAnyReasonButNoLocksRefusesTheImport) {
  std::filesystem::create_directories(folder_);
  const std::string file = folder_ + "/profil.txt";
  WriteWholeFile(file, kProfile);
  MakeKey("Cible");
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Cible/Deja", "là"), YWN_OK);
  const struct {
    int flock_errno;
    bool read;  // else refused
  } cases[] = {{ENOLCK, true}, {EINVAL, true}, {EOPNOTSUPP, true}, {ENOSYS, true},
               {EIO, false},   {EBADF, false}, {ENOMEM, false},     {EACCES, false}};
  for (const auto& c : cases) {
    const std::string reason = wyq::system::Reason(c.flock_errno);
    SCOPED_TRACE(reason);
    const std::string before = ExportOf("");
    suite::test::LogCapture capture;
    faults::Plan plan;
    plan.under = folder_;
    plan.flock_errno = c.flock_errno;
    faults::Set(plan);
    const int32_t code = reg->Import(DN_SETUP_HANDLE, "Cible", file.c_str(), 0);
    faults::Clear();
    if (c.read) {
      EXPECT_EQ(code, YWN_OK);
      EXPECT_EQ(ExportOf("Cible/Dossier"), kProfile);
      ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Cible/Dossier"), YWN_OK);
      EXPECT_EQ(ExportOf(""), before);
      continue;
    }
    EXPECT_EQ(code, YWN_FILE_ERROR);
    EXPECT_EQ(ExportOf(""), before);
    bool told = false;
    for (const auto& line : capture.Lines(kLogger, "ERROR")) {
      told = told || (line.text.rfind(file + " : ", 0) == 0 &&
                      line.text.find(reason) != std::string::npos);
    }
    EXPECT_TRUE(told) << "no ERROR line names the file and the reason";
  }
  EXPECT_EQ(ReadWholeFile(file), kProfile);
}

}  // namespace
}  // namespace ywn::test
