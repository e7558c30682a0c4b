// The documents of an archive on the file systems users have: one that
// takes no lock (the archive is made without locks), one whose read fails
// part-way (the archive is refused, the older one left as it was).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <string>

#include "dzip32/dzip32.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/zip_entries.h"
#include "wyq/loader.h"
#include "wyqfile/atomic_file.h"

// Named: the test program compiles its files together.
namespace file_systems_test {
namespace {

namespace faults = suite::test::faults;

TEST(ZipFileSystems, NoLockMakesTheArchiveAFailedReadRefusesIt) {
  struct Case {
    const char* what;
    int flockErrno;
    int readErrno;  // of the first read of a document
    int answer;
  };
  const Case cases[] = {
      {"no lock (ENOLCK)", ENOLCK, 0, 0},
      {"no lock (EOPNOTSUPP)", EOPNOTSUPP, 0, 0},
      {"a read failing (EIO)", 0, EIO, dzip32::kFileOpenError},
  };
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  const wyq::file::TempFolder root("dzip32_fs");
  const std::string docs = root.path() + "/docs", archive = root.path() + "/docs.zip", items = docs + "/*.*";
  ASSERT_EQ(0, ::mkdir(docs.c_str(), 0755));
  const std::map<std::string, std::string> packed = {{"a.rtf", std::string(3000, 'a')}, {"b.rtf", "b"}};
  for (const auto& [name, content] : packed) suite::test::WriteWholeFile(docs + "/" + name, content);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    suite::test::WriteWholeFile(archive, "une archive plus ancienne");
    faults::Plan plan;
    plan.under = docs;
    plan.flock_errno = c.flockErrno;
    if (c.readErrno != 0) {
      plan.calls = faults::kRead;
      plan.fail_at = 1;
      plan.fail_errno = c.readErrno;
    }
    DZipCommandBlock block{};
    block.structSize = dzip32::kCommandBlockSize;
    block.command = dzip32::kCommandAdd;
    block.zipFileName = archive.c_str();
    block.itemSpec = items.c_str();
    int answer = -1;
    {
      const faults::Scoped planned(plan);
      answer = zip(&block);
    }
    EXPECT_EQ(c.answer, answer);
    if (c.answer == 0) {
      EXPECT_EQ(packed, suite::test::ZipEntries(archive));
    } else {
      EXPECT_EQ("une archive plus ancienne", suite::test::ReadWholeFile(archive));
    }
    EXPECT_EQ((std::vector<std::string>{"docs", "docs.zip"}), suite::test::AllFolderEntries(root.path()));
  }
  wyq::loader::Release(library);
}

// A write of a document by a rename, killed at its rename: its temporary
// file (".a.rtf.XXXXXX") stays beside the document with the access the
// document grants, which it was given just before. It is no document of the
// user's: an archive of the folder leaves it out, and packs what the
// document holds.
TEST(ZipFileSystems, TheTemporaryFileOfAWriteKilledAtItsRenameIsNotPacked) {
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  const wyq::file::TempFolder root("dzip32_fs");
  const std::string docs = root.path() + "/docs", archive = root.path() + "/docs.zip", items = docs + "/*.*";
  ASSERT_EQ(0, ::mkdir(docs.c_str(), 0755));
  const std::map<std::string, std::string> packed = {{"a.rtf", "ancien"}, {".notes.backup", "les notes"}};
  for (const auto& [name, content] : packed) {
    suite::test::WriteWholeFile(docs + "/" + name, content);
    ASSERT_EQ(0, ::chmod((docs + "/" + name).c_str(), 0644));
  }
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    faults::Plan plan;
    plan.under = docs;
    plan.calls = faults::kRename;
    plan.fail_at = 1;
    plan.end_signal = SIGKILL;
    faults::Set(plan);
    wyq::file::TryWriteReplacing(docs + "/a.rtf", "nouveau");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(writer, ::waitpid(writer, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write was not killed at its rename";
  const std::vector<std::string> left = suite::test::AllFolderEntries(docs);
  ASSERT_EQ(3u, left.size()) << "the temporary file stays beside the document";

  DZipCommandBlock block{};
  block.structSize = dzip32::kCommandBlockSize;
  block.command = dzip32::kCommandAdd;
  block.zipFileName = archive.c_str();
  block.itemSpec = items.c_str();
  EXPECT_EQ(0, zip(&block));
  EXPECT_EQ(packed, suite::test::ZipEntries(archive));
  wyq::loader::Release(library);
}

}  // namespace
}  // namespace file_systems_test
