// A write whose Nth system call on the files it touches fails (a descriptor
// short, a full disk, an I/O error), for every N until the write completes
// without meeting the failure: its answer tells what happened to the file.
// Run as root: the write in place runs in a child that became a test user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"

// Named: the test program compiles its files together.
namespace nth_call_test {
namespace {

namespace wf = wyq::file;
namespace faults = suite::test::faults;
using suite::test::AllFolderEntries;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::ReadWholeFile;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kRoot{0, 0, {}};

// What a write answered, and whether the planned failure took place.
enum : int { kWritten = 1, kFailureMade = 2 };

struct Way {
  const char* what;
  TestUser writer;
  bool exists;
  bool sync;
  bool streamed;  // through AtomicFile, written in two parts
};

// Root replaces A's file by a rename (or makes it); B, who may write it but
// not make it his, writes it in place.
const Way kWays[] = {
    {"renamed", kRoot, true, false, false},
    {"renamed, synced", kRoot, true, true, true},
    {"made, synced", kRoot, false, true, false},
};

int WriteFailingAt(const Way& way, const std::string& top, const std::string& target, const std::string& fresh,
                   long n, int code) {
  faults::Plan plan;
  plan.under = top;
  plan.fail_at = n;
  plan.fail_errno = code;
  int answer = 0;
  {
    const faults::Scoped failing(plan);
    try {
      const wf::Options options{wf::Access::Shared, way.sync};
      if (way.streamed) {
        wf::AtomicFile file(target, options);
        file.Write(fresh.substr(0, fresh.size() / 2));
        file.Write(fresh.substr(fresh.size() / 2));
        file.Commit();
      } else {
        wf::WriteReplacing(target, fresh, options);
      }
      answer = kWritten;
    } catch (const wf::Error&) {
    }
    if (faults::FailureMade()) answer |= kFailureMade;
  }
  return answer;
}

TEST(NthCall, TheAnswerTellsWhatHappenedToTheFile) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  const std::string old = std::string(70000, 'o') + "end";
  const std::string fresh = std::string(150000, 'n') + "fin";
  for (const int code : {EMFILE, ENOSPC, EIO}) {
    for (const Way& way : kWays) {
      long n = 1;
      for (;; ++n) {
        SCOPED_TRACE(std::string(way.what) + ", call " + std::to_string(n) + " failing with " + std::to_string(code));
        const wf::TempFolder top("nth_call");
        ASSERT_EQ(0, ::chmod(top.path().c_str(), 0755));
        const std::string folder = top.path() + "/folder";
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        const std::string target = folder + "/report.rtf";
        if (way.exists) {
          WriteWholeFile(target, old);
          ASSERT_EQ(0, ::chown(target.c_str(), kUserA.uid, kUserA.gid));
          ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
        }
        // The writer's temporary folder, where a write in place keeps the
        // old content: its calls fail too.
        const std::string tmp = top.path() + "/tmp";
        ASSERT_EQ(0, ::mkdir(tmp.c_str(), 0700));
        ASSERT_EQ(0, ::chown(tmp.c_str(), way.writer.uid, way.writer.gid));
        const int answer = suite::test::RunAs(
            way.writer, [&] { return WriteFailingAt(way, top.path(), target, fresh, n, code); }, tmp);
        ASSERT_LT(answer, 4) << "the writer did not end by itself";
        struct stat info {};
        const bool there = ::stat(target.c_str(), &info) == 0;
        if ((answer & kWritten) != 0) {
          EXPECT_TRUE(there && ReadWholeFile(target) == fresh) << "answered written, the file is not the new one";
        } else if (way.exists) {
          EXPECT_TRUE(there && ReadWholeFile(target) == old) << "answered failed, the file is not the old one";
        } else {
          EXPECT_FALSE(there) << "answered failed, a file was made";
        }
        if (way.exists) {
          EXPECT_EQ(kUserA.uid, info.st_uid);
          EXPECT_EQ(0666u, info.st_mode & 07777);
        }
        EXPECT_EQ(there ? std::vector<std::string>{"report.rtf"} : std::vector<std::string>{},
                  AllFolderEntries(folder))
            << "left beside the file";
        EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(tmp)) << "left in the temporary folder";
        if ((answer & kFailureMade) == 0) {
          EXPECT_NE(0, answer & kWritten) << "no failure, yet not written";
          break;
        }
        if (n == 2000 || ::testing::Test::HasFailure()) break;
      }
      EXPECT_GT(n, 3) << way.what << ": the write met too few of the planned calls";
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The sync of the folder, the last call of a synced write by a rename,
// fails once the file is renamed: the write succeeded, and the log says the
// new name may not survive a power cut.
TEST(NthCall, AFolderNotSyncedOnceTheFileIsRenamedIsLogged) {
  const wf::TempFolder top("nth_call");
  const std::string target = top.path() + "/settings.ini";
  WriteWholeFile(target, "old");
  faults::Plan plan;
  plan.under = top.path();
  plan.calls = faults::kSync;
  plan.fail_at = 2;  // the file's, then the folder's
  plan.fail_errno = EIO;
  const suite::test::LogCapture log;
  {
    const faults::Scoped failing(plan);
    std::string why;
    EXPECT_TRUE(wf::TryWriteReplacing(target, "new", {wf::Access::Shared, true}, &why)) << why;
    EXPECT_TRUE(faults::FailureMade());
  }
  EXPECT_EQ("new", ReadWholeFile(target));
  const auto warned = log.Lines("tessaly.wyqfile", "WARN");
  ASSERT_EQ(1u, warned.size());
  EXPECT_EQ(target + " is written, but the new name may not survive a power cut: cannot sync folder " + top.path() +
                ": Input/output error",
            warned[0].text);
}

}  // namespace
}  // namespace nth_call_test
