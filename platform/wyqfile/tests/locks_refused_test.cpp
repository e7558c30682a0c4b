// A file system that takes no lock (an NFS home whose lock service is not
// running, and others): the file helper works there as on a file system
// before locks, and says so once in the log. Each case runs in a child
// process of its own, with its own log and file system.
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
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"

// Named: the test program compiles its files together.
namespace locks_refused_test {
namespace {

namespace wf = wyq::file;
namespace faults = suite::test::faults;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kRoot{0, 0, {}};

// What a process of the user does with the files of `folder`, where every
// flock fails with `code`: locks taken on a file, on a file not there yet,
// shared, again by the same thread; writes by a rename and in place; reads.
// Answers 0, or the number of the step that failed; the log says once that
// the file system takes no lock.
int UseWithoutLocks(const std::string& folder, int code, bool inPlace) {
  faults::Plan plan;
  plan.under = folder;
  plan.flock_errno = code;
  const faults::Scoped refusing(plan);
  const suite::test::LogCapture log;
  const std::string file = folder + "/shared/profile.ini";
  const std::string absent = folder + "/shared/new.ini";
  try {
    {
      const wf::FileLock exclusive(file);
      const wf::FileLock again(file);
      const wf::FileLock folderOfAbsent(absent, wf::FileLock::Kind::Shared);
      // The holder writes under it.
      wf::WriteReplacing(absent, "made");
    }
    if (wf::ReadWhole(absent) != "made") return 2;
    {
      const wf::FileLock shared(file, wf::FileLock::Kind::Shared);
      if (wf::ReadWhole(file) != "old") return 3;
    }
    // By a rename where the user may, else in place, its old content kept
    // in the user's temporary folder (under `folder` too).
    wf::WriteReplacing(file, inPlace ? "written in place" : "renamed");
    wf::WriteReplacing(file, "twice", {wf::Access::Shared, true});
    if (wf::ReadWhole(file) != "twice") return 4;
  } catch (const wf::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 5;
  }
  const auto said = log.Lines("tessaly.wyqfile", "WARN");
  if (said.size() != 1) return 6;
  if (said[0].text.find("takes no lock") == std::string::npos) return 7;
  return 0;
}

// Every lock of the helper: on a file and on a folder, shared and
// exclusive, around a write by a rename and in place, and a read. Before,
// FileLock refused them all ("cannot lock"), and every write through the
// helper with them.
TEST(LocksRefused, TheWorkGoesOnWithoutTheLockSaidOnce) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  for (const int code : {ENOLCK, EINVAL, EOPNOTSUPP, ENOSYS}) {
    // Root replaces A's file by a rename; B writes it in place (a rename
    // would make it his).
    for (const TestUser& user : {kRoot, kUserB}) {
      SCOPED_TRACE(std::to_string(code) + " for user " + std::to_string(user.uid));
      const wf::TempFolder top("locks_refused");
      ASSERT_EQ(0, ::chmod(top.path().c_str(), 0755));
      const std::string shared = top.path() + "/shared";
      ASSERT_EQ(0, ::mkdir(shared.c_str(), 0777));
      WriteWholeFile(shared + "/profile.ini", "old");
      ASSERT_EQ(0, ::chown((shared + "/profile.ini").c_str(), kUserA.uid, kUserA.gid));
      ASSERT_EQ(0, ::chmod((shared + "/profile.ini").c_str(), 0666));
      // Anyone makes files there; A's is hers.
      ASSERT_EQ(0, ::chmod(shared.c_str(), 0777));
      const std::string temporary = top.path() + "/tmp";
      ASSERT_EQ(0, ::mkdir(temporary.c_str(), 0700));
      ASSERT_EQ(0, ::chown(temporary.c_str(), user.uid, user.gid));
      EXPECT_EQ(0, RunAs(
                       user, [&] { return UseWithoutLocks(top.path(), code, user.uid != 0); }, temporary));
      EXPECT_EQ("twice", ReadWholeFile(shared + "/profile.ini"));
      struct stat info {};
      ASSERT_EQ(0, ::stat((shared + "/profile.ini").c_str(), &info));
      EXPECT_EQ(kUserA.uid, info.st_uid);
      EXPECT_EQ(std::vector<std::string>{}, suite::test::AllFolderEntries(temporary)) << "left behind";
      EXPECT_EQ((std::vector<std::string>{"new.ini", "profile.ini"}), suite::test::AllFolderEntries(shared));
    }
  }
}

}  // namespace
}  // namespace locks_refused_test
