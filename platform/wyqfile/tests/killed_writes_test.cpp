// Writes in place killed part-way, and what the writer's next use of the
// helper makes of what they left. Run as root: each write runs in a child
// that became a test user and is killed by the file-size limit's own signal
// at a chosen byte (while the old content is kept aside, or while the new
// one goes in).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "suite/files.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"

// Named: the test program compiles its files together.
namespace killed_writes_test {
namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::EndOf;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::StartAs;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kUserC{61003, 61003, {}};

// Writes `content` over `target` and commits it with the file-size limit at
// `limit` bytes, its signal left to kill the process there.
int WriteKilledAt(const std::string& target, const std::string& content, wf::Access access, rlim_t limit) {
  wf::AtomicFile file(target, {access, false});
  file.Write(content);
  std::signal(SIGXFSZ, SIG_DFL);
  const rlimit noCore{0, 0};
  const rlimit fileSize{limit, limit};
  if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
  file.Commit();
  return 0;
}

// What the writer does next with the helper.
enum class NextUse { kWriteAnother, kLock, kRead, kWriteIt };

class KilledWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    char pattern[] = "/tmp/wyqfile_killed.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    base_ = pattern;
    ASSERT_EQ(0, ::chmod(base_.c_str(), 0755));
  }
  void TearDown() override {
    if (!base_.empty()) wf::RemoveTree(base_);
  }

  std::string base_;
};

// Whatever the kill left, once the writer used the helper again (a write of
// another file, a lock, a read of the file, a write of it), the file holds
// its old content and grants what it granted (a private write had made it
// its owner's alone), or what was written whole since; nothing of the
// killed write is left in the writer's temporary folder or beside the file.
TEST_F(KilledWritesTest, TheNextUseOfTheHelperPutsTheOldContentBack) {
  const std::string old = std::string(20000, 'o') + "end";
  const std::string fresh(100000, 'n');
  const std::string between(30000, 'c');
  struct Case {
    const char* what;
    TestUser writer;
    wf::Access access;
    rlim_t limit;
    bool torn;  // the kill leaves the file neither old nor new
    std::optional<TestUser> wholeSince;
    NextUse next;
    const std::string& expected;
  };
  const std::string next = "next";
  const Case cases[] = {
      {"killed keeping the old content aside", kUserB, wf::Access::Shared, 8192, false, {}, NextUse::kWriteAnother,
       old},
      {"killed writing, then another file written", kUserB, wf::Access::Shared, 50000, true, {},
       NextUse::kWriteAnother, old},
      {"killed writing, then a lock", kUserB, wf::Access::Shared, 50000, true, {}, NextUse::kLock, old},
      {"killed writing, then the file read", kUserB, wf::Access::Shared, 50000, true, {}, NextUse::kRead, old},
      {"killed writing, then the file written", kUserB, wf::Access::Shared, 50000, true, {}, NextUse::kWriteIt, next},
      {"private write killed once the file was hers alone", kUserA, wf::Access::Private, 50000, true, {},
       NextUse::kLock, old},
      {"killed writing, then written whole by another", kUserB, wf::Access::Shared, 50000, true, kUserC,
       NextUse::kLock, between},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A's file, which a rename cannot replace for anyone: her folder is root's.
    const std::string folder = base_ + "/folder";
    wf::RemoveTree(folder);
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    const std::string target = folder + "/report.txt";
    WriteWholeFile(target, old);
    ASSERT_EQ(0, ::chown(target.c_str(), kUserA.uid, kUserA.gid));
    ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
    const Grants before = GrantsOf(target);
    const std::string root = suite::test::PrivateFolderOf(c.writer, "wyqfile_root");

    EXPECT_EQ(128 + SIGXFSZ, EndOf(StartAs(
                                 c.writer, [&] { return WriteKilledAt(target, fresh, c.access, c.limit); }, root)));
    if (c.torn) {
      EXPECT_NE(old, ReadWholeFile(target)) << "the kill did not tear the file";
      if (c.access == wf::Access::Private) {
        EXPECT_EQ(0600u, GrantsOf(target).mode);
      }
    }
    if (c.wholeSince) {
      const std::string own = suite::test::PrivateFolderOf(*c.wholeSince, "wyqfile_root");
      EXPECT_EQ(0, RunAs(
                       *c.wholeSince, [&] { return wf::TryWriteReplacing(target, between) ? 0 : 1; }, own));
      wf::RemoveTree(own);
    }
    const int used = RunAs(
        c.writer,
        [&] {
          switch (c.next) {
            case NextUse::kWriteAnother:
              wf::WriteReplacing(root + "/another", "x");
              return ::unlink((root + "/another").c_str()) == 0 ? 0 : 1;
            case NextUse::kLock: {
              const wf::FileLock lock(root + "/another");
              return 0;
            }
            case NextUse::kRead:
              return wf::ReadWhole(target) == old ? 0 : 1;
            case NextUse::kWriteIt:
              wf::WriteReplacing(target, next);
              return 0;
          }
          return 2;
        },
        root);
    EXPECT_EQ(0, used);
    EXPECT_TRUE(ReadWholeFile(target) == c.expected) << "the file holds " << ReadWholeFile(target).substr(0, 40);
    EXPECT_EQ(before, GrantsOf(target));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
    EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(root)) << "left in the writer's temporary folder";
    wf::RemoveTree(root);
  }
}

}  // namespace
}  // namespace killed_writes_test
