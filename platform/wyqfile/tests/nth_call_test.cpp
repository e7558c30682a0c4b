// A write whose Nth system call on the files it touches (an open, a write, a
// sync of a file or a folder, a rename, a cut) fails (a descriptor short, a
// full disk, an I/O error), for every N until the write completes without
// meeting the failure: its answer tells what happened to the file.
// Run as root: the write in place runs in a child that became a test user.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <string>

#include "scratch.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/read_file.h"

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
    {"renamed", kRoot, true, false, false},          {"renamed, synced", kRoot, true, true, true},
    {"made, synced", kRoot, false, true, false},     {"in place", kUserB, true, false, true},
    {"in place, synced", kUserB, true, true, false},
};

int WriteFailingAt(const Way& way, const std::string& top, const std::string& target, const std::string& fresh, long n,
                   int code) {
  faults::Plan plan;
  plan.under = top;
  plan.calls = faults::kOpen | faults::kWrite | faults::kSync | faults::kRename | faults::kTruncate;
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

// The files of a write in place (its file, and the user's kept folder where
// its old content is kept) lie in /var/tmp, of the test's own.
TEST(NthCall, TheAnswerTellsWhatHappenedToTheFile) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
  const std::string old = std::string(70000, 'o') + "end";
  const std::string fresh = std::string(150000, 'n') + "fin";
  // The reasons in turn, from one call to the next and one way to the next.
  const int reasons[] = {EMFILE, ENOSPC, EIO};
  for (size_t w = 0; w < std::size(kWays); ++w) {
    const Way& way = kWays[w];
    long n = 1;
    for (;; ++n) {
      const int code = reasons[(w + static_cast<size_t>(n)) % 3];
      SCOPED_TRACE(std::string(way.what) + ", call " + std::to_string(n) + " failing with " + std::to_string(code));
      char pattern[] = "/var/tmp/nth_call.XXXXXX";
      ASSERT_NE(nullptr, ::mkdtemp(pattern));
      const std::string top = pattern;
      ASSERT_EQ(0, ::chmod(top.c_str(), 0755));
      const std::string folder = top + "/folder";
      ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
      const std::string target = folder + "/report.rtf";
      if (way.exists) {
        WriteWholeFile(target, old);
        ASSERT_EQ(0, ::chown(target.c_str(), kUserA.uid, kUserA.gid));
        ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
      }
      // The writer's temporary folder, where a write in place keeps the
      // old content: its calls fail too.
      const std::string tmp = top + "/tmp";
      ASSERT_EQ(0, ::mkdir(tmp.c_str(), 0700));
      ASSERT_EQ(0, ::chown(tmp.c_str(), way.writer.uid, way.writer.gid));
      const int answer = suite::test::RunAs(
          way.writer, [&] { return WriteFailingAt(way, "/var/tmp", target, fresh, n, code); }, tmp);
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
      EXPECT_EQ(there ? std::vector<std::string>{"report.rtf"} : std::vector<std::string>{}, AllFolderEntries(folder))
          << "left beside the file";
      EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(tmp)) << "left in the temporary folder";
      EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft(top)) << "left in the kept folders";
      wf::RemoveTree(top);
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

// Where a colleague's write in place keeps A's file's old content: beside
// the file in a folder of their group that takes B's files, or in B's kept
// folder where the folder takes nothing of B's.
struct Where {
  const char* what;
  mode_t folder;
  mode_t file;
};
const Where kPlaces[] = {{"beside the file", 02775, 0664}, {"in the writer's kept folder", 02755, 0666}};

// A's file of their group's folder, holding `old`, and B's own folder.
struct SharedFile {
  std::string top, folder, own, target;
};

void MakeSharedFile(const Where& where, const std::string& old, SharedFile& made) {
  char pattern[] = "/var/tmp/nth_call.XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(pattern));
  made.top = pattern;
  ASSERT_EQ(0, ::chmod(made.top.c_str(), 0755));
  made.folder = made.top + "/share";
  ASSERT_EQ(0, ::mkdir(made.folder.c_str(), 0755));
  ASSERT_EQ(0, ::chown(made.folder.c_str(), 0, suite::test::kSharedGroup));
  ASSERT_EQ(0, ::chmod(made.folder.c_str(), where.folder));
  made.own = made.top + "/own";
  ASSERT_EQ(0, ::mkdir(made.own.c_str(), 0700));
  ASSERT_EQ(0, ::chown(made.own.c_str(), kUserB.uid, kUserB.gid));
  made.target = made.folder + "/clients.txt";
  WriteWholeFile(made.target, old);
  ASSERT_EQ(0, ::chown(made.target.c_str(), kUserA.uid, suite::test::kSharedGroup));
  ASSERT_EQ(0, ::chmod(made.target.c_str(), where.file));
}

// A colleague's write in place of A's file, in a folder of their group, is
// killed at each of its calls in turn (the user's kill -9, before it began
// to keep the old content as well as after), its old content kept beside
// the file, or in the writer's kept folder where the folder takes nothing
// of the writer's (A's read then may be refused until the writer's next
// use). A's read, and A's read after the killed writer's next use of the
// helper, get a whole content: the old one, or the new one once the write
// had ended; nothing is left beside the file or in the kept folders.
// Before, a kill between the making of the journal and its record left an
// empty journal that every read of A's refused for good (the writer's
// alone), or that stayed beside the file for good, told as one that cannot
// be read.
TEST(NthCall, AWriteInPlaceKilledAtEachCallLeavesAWholeFile) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
  const std::string old = std::string(70000, 'o') + "end";
  const std::string fresh = std::string(150000, 'n') + "fin";
  // What A reads: 0 the old content, 1 the new one, 2 a refusal, 3 anything else.
  const auto readByA = [&](const std::string& target) {
    return suite::test::RunAs(kUserA, [&] {
      try {
        const std::string content = wf::ReadWhole(target);
        return content == old ? 0 : content == fresh ? 1 : 3;
      } catch (const wf::Error&) {
        return 2;
      }
    });
  };
  for (const Where& where : kPlaces) {
    long n = 1;
    for (;; ++n) {
      SCOPED_TRACE(std::string(where.what) + ", killed at call " + std::to_string(n));
      SharedFile shared;
      ASSERT_NO_FATAL_FAILURE(MakeSharedFile(where, old, shared));
      const std::string& top = shared.top;
      const std::string& folder = shared.folder;
      const std::string& own = shared.own;
      const std::string& target = shared.target;
      const int killed = suite::test::EndOf(suite::test::StartAs(kUserB, [&] {
        wf::AtomicFile file(target);
        file.Write(fresh);
        faults::Plan plan;
        plan.under = "/var/tmp";
        plan.fail_at = n;
        plan.end_signal = SIGKILL;
        faults::Set(plan);
        file.Commit();
        return 0;
      }));
      ASSERT_TRUE(killed == 0 || killed == 128 + SIGKILL) << killed;
      const int first = readByA(target);
      EXPECT_TRUE(first == 0 || first == 1 || (first == 2 && where.folder == 02755)) << "A's read answered " << first;
      // The killed writer's next use of the helper, for a file of its own.
      EXPECT_EQ(0, suite::test::RunAs(kUserB, [&] { return wf::TryWriteReplacing(own + "/notes.txt", "notes") ? 0 : 1; }));
      const int then = readByA(target);
      EXPECT_TRUE(then == 0 || then == 1) << "A's read answered " << then;
      if (first == 0 || first == 1) {
        EXPECT_EQ(first, then);
      }
      EXPECT_EQ(std::vector<std::string>{"clients.txt"}, AllFolderEntries(folder)) << "left beside the file";
      EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft(top)) << "left in the kept folders";
      wf::RemoveTree(top);
      if (killed == 0 || n == 2000 || ::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(n, 10) << where.what << ": the write met too few of the planned calls";
    if (::testing::Test::HasFailure()) return;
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


// The same colleague's write in place killed part-way (the file-size
// limit's signal, in the new content's second part); then the process that
// puts its old content back is killed at each of its calls in turn: A's
// read where the journal lies beside the file, the writer's next use where
// it lies in the writer's kept folder. A's next read gets the old content
// (or, while the file's mark names a journal only the writer reaches, is
// refused), and once the writer used the helper again, the old content;
// nothing is left. Before, a put-back killed once the writer's folder was
// removed, but not yet the file's mark, left A refused for good.
TEST(NthCall, APutBackKilledAtEachCallLeavesTheOldContent) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
  const std::string old = std::string(70000, 'o') + "end";
  const std::string fresh = std::string(150000, 'n') + "fin";
  const auto killedAt = [](long n) {
    faults::Plan plan;
    plan.under = "/var/tmp";
    plan.fail_at = n;
    plan.end_signal = SIGKILL;
    faults::Set(plan);
  };
  // What A reads (killed at call `n` when not 0): 0 the old content, 2 a
  // refusal, 3 anything else.
  const auto readByA = [&](const std::string& target, long n) {
    return suite::test::EndOf(suite::test::StartAs(kUserA, [&] {
      if (n > 0) killedAt(n);
      try {
        return wf::ReadWhole(target) == old ? 0 : 3;
      } catch (const wf::Error&) {
        return 2;
      }
    }));
  };
  for (const Where& where : kPlaces) {
    const bool away = where.folder == 02755;
    long n = 1;
    for (;; ++n) {
      SCOPED_TRACE(std::string(where.what) + ", put back killed at call " + std::to_string(n));
      SharedFile shared;
      ASSERT_NO_FATAL_FAILURE(MakeSharedFile(where, old, shared));
      const std::string& top = shared.top;
      const std::string& folder = shared.folder;
      const std::string& own = shared.own;
      const std::string& target = shared.target;
      ASSERT_EQ(128 + SIGXFSZ, suite::test::EndOf(suite::test::StartAs(kUserB, [&] {
                  wf::AtomicFile file(target);
                  file.Write(fresh);
                  std::signal(SIGXFSZ, SIG_DFL);
                  const rlimit noCore{0, 0};
                  const rlimit fileSize{100000, 100000};
                  if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
                  file.Commit();
                  return 0;
                })));
      const auto writersNextUse = [&](long at) {
        return suite::test::EndOf(suite::test::StartAs(kUserB, [&] {
          if (at > 0) killedAt(at);
          return wf::TryWriteReplacing(own + "/notes.txt", "notes") ? 0 : 1;
        }));
      };
      const int putBack = away ? writersNextUse(n) : readByA(target, n);
      const int read = readByA(target, 0);
      EXPECT_TRUE(read == 0 || (read == 2 && away)) << "A's read answered " << read;
      EXPECT_EQ(0, writersNextUse(0));
      EXPECT_EQ(0, readByA(target, 0)) << "A's read after the writer's next use";
      EXPECT_TRUE(ReadWholeFile(target) == old);
      EXPECT_EQ(std::vector<std::string>{"clients.txt"}, AllFolderEntries(folder)) << "left beside the file";
      EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft(top)) << "left in the kept folders";
      wf::RemoveTree(top);
      if (putBack != 128 + SIGKILL || n == 2000 || ::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(n, 10) << where.what << ": the put-back met too few of the planned calls";
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace nth_call_test
