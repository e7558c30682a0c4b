// The text export while the system fails one call of the write: the Nth of
// the opens, writes, syncs and renames under the file's folder fails with a
// descriptor short, a full disk or an I/O error, for every N until the
// export runs with no call failing. Each time the answer agrees with the
// file: YWN_FILE_ERROR with the older file as it was, or YWN_OK with the
// whole text; nothing is left beside it.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "suite/file_faults.h"

namespace ywn::test {
namespace {

namespace faults = suite::test::faults;

class ExportFaultsTest : public RegistryTest {
 protected:
  void TearDown() override {
    faults::Clear();
    std::filesystem::remove_all(folder_);
    RegistryTest::TearDown();
  }
  const std::string folder_ = TempFile("exports");
};

TEST_F(ExportFaultsTest, TheAnswerTellsWhatBecameOfTheFile) {
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Profil/Nom", "Dupont"), YWN_OK);
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "Profil/Rapport", 3), YWN_OK);
  std::filesystem::create_directories(folder_);
  const std::string file = folder_ + "/profil.txt";
  const std::string old = "l'ancien profil\n";
  WriteWholeFile(file, old);
  ASSERT_EQ(reg->Export(DN_SETUP_HANDLE, "Profil", file.c_str(), 0), YWN_OK);
  const std::string whole = ReadWholeFile(file);
  ASSERT_NE(whole, old);

  for (const int error : {EMFILE, ENOSPC, EIO}) {
    for (long n = 1;; ++n) {
      SCOPED_TRACE("errno " + std::to_string(error) + ", call " + std::to_string(n));
      WriteWholeFile(file, old);
      faults::Plan plan;
      plan.under = folder_;
      plan.fail_at = n;
      plan.fail_errno = error;
      plan.calls = faults::kOpen | faults::kWrite | faults::kSync | faults::kRename;
      faults::Set(plan);
      const int32_t code = reg->Export(DN_SETUP_HANDLE, "Profil", file.c_str(), 0);
      const bool failed = faults::FailureMade();
      faults::Clear();
      if (code == YWN_OK) {
        EXPECT_EQ(ReadWholeFile(file), whole);
      } else {
        EXPECT_EQ(code, YWN_FILE_ERROR);
        EXPECT_EQ(ReadWholeFile(file), old);
      }
      EXPECT_EQ(suite::test::FolderEntries(folder_), std::vector<std::string>{"profil.txt"});
      if (!failed || HasFailure()) break;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace ywn::test
