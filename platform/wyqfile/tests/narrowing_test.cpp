// Files whose access a write narrows (Options::narrowing): run as root, each
// write runs in a child that became a test user, on a file system in memory
// that takes ACLs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scratch.h"
#include "suite/files.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

// Named: the test program compiles its files together.
namespace narrowing_test {
namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::EndOf;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::kSharedGroup;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::MayOpen;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::SetAcl;
using suite::test::StartAs;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kUserC{61003, 61003, {}};

// An ACL that names users and a group besides the file's own group.
constexpr const char* kNamingAcl = "u::rw-,u:61002:rw-,u:61003:r--,g::r--,g:61020:r--,m::rw-,o::r--";

wf::Options Taking(wf::Narrowing narrowing) {
  wf::Options options;
  options.narrowing = std::move(narrowing);
  return options;
}

// What a write's child answers.
enum Outcome { kWritten = 0, kRefused = 1, kOtherError = 2, kReasonNotTold = 3 };

// Writes `content` over `target` with `options`; a refusal (EACCES) must
// tell `reason`.
int Write(const std::string& target, const std::string& content, const wf::Options& options,
          const std::string& reason = "") {
  try {
    wf::WriteReplacing(target, content, options);
    return kWritten;
  } catch (const wf::Error& e) {
    if (e.code() != EACCES) return kOtherError;
    return std::string(e.what()).find(reason) == std::string::npos ? kReasonNotTold : kRefused;
  }
}

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class NarrowingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    scratch_.emplace();
    if (!SetAcl(scratch_->path(), "u::rwx,g::r-x,o::r-x")) GTEST_SKIP() << "no ACL here";
  }
  void TearDown() override {
    scratch_.reset();
    EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft()) << "left in the kept folders";
  }

  // A folder of `owner`'s (root's: no one else renames files there).
  std::string Folder(uid_t owner) {
    const std::string folder = scratch_->path() + "/folder";
    wf::RemoveTree(folder);
    if (::mkdir(folder.c_str(), 0755) != 0 || ::chown(folder.c_str(), owner, kSharedGroup) != 0) std::abort();
    return folder;
  }

  // A's file of the firm's group there, granting `mode`, or `acl`.
  static std::string File(const std::string& folder, const std::string& content, mode_t mode, const char* acl) {
    const std::string file = folder + "/report.txt";
    WriteWholeFile(file, content);
    if (::chown(file.c_str(), kUserA.uid, kSharedGroup) != 0 || ::chmod(file.c_str(), mode) != 0) std::abort();
    if (acl != nullptr && !SetAcl(file, acl)) std::abort();
    return file;
  }

  // A folder of `user`'s alone for the child's temporary files, checked
  // empty at the end of the test.
  std::string TemporaryOf(const TestUser& user) {
    const std::string folder = scratch_->path() + "/tmp-" + std::to_string(user.uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) std::abort();
    if (::chown(folder.c_str(), user.uid, user.gid) != 0) std::abort();
    return folder;
  }

  std::optional<wyqfile_test::ScratchFolder> scratch_;
};

// What a narrowing leaves a file granting: all it granted, less the part of
// those it names; the entries it names stay, granting nothing, and the mask
// keeps no bit no entry it limits has any more.
struct Narrowed {
  const char* what;
  mode_t mode;
  const char* acl;
  wf::Narrowing narrowing;
  mode_t modeAfter;
  const char* aclAfter;
};
const Narrowed kNarrowed[] = {
    {"the others' part", 0664, nullptr, {true, false, {}, {}}, 0660, "user::rw-\ngroup::rw-\nother::---"},
    {"the group's part", 0664, nullptr, {false, true, {}, {}}, 0604, "user::rw-\ngroup::---\nother::r--"},
    {"a named user's entry",
     0,
     kNamingAcl,
     {false, false, {61003}, {}},
     0664,
     "user::rw-\nuser:61002:rw-\nuser:61003:---\ngroup::r--\ngroup:61020:r--\nmask::rw-\nother::r--"},
    {"all but one named user's, the mask with them",
     0,
     kNamingAcl,
     {true, true, {61002}, {61020}},
     0640,
     "user::rw-\nuser:61002:---\nuser:61003:r--\ngroup::---\ngroup:61020:---\nmask::r--\nother::---"},
    {"users and groups the file does not name", 0644, nullptr, {false, false, {61003}, {61020}}, 0644,
     "user::rw-\ngroup::r--\nother::r--"},
};

// A file its owner replaces by a rename keeps all it granted but what the
// narrowing takes away, its owner and group with it.
TEST_F(NarrowingTest, ARenamedFileKeepsAllButWhatTheNarrowingTakesAway) {
  for (const Narrowed& c : kNarrowed) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder(kUserA.uid);
    const std::string file = File(folder, "old", c.mode, c.acl);
    const ino_t inode = InodeOf(file);
    EXPECT_EQ(kWritten, RunAs(kUserA, [&] { return Write(file, "new", Taking(c.narrowing)); }, TemporaryOf(kUserA)));
    EXPECT_EQ("new", ReadWholeFile(file));
    EXPECT_NE(inode, InodeOf(file)) << "not renamed";
    EXPECT_EQ((Grants{kUserA.uid, kSharedGroup, c.modeAfter, c.aclAfter}), GrantsOf(file));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
  }
  // Asked of the users themselves: C's entry grants him nothing, B's his part.
  const std::string file = File(Folder(kUserA.uid), "old", 0, kNamingAcl);
  EXPECT_EQ(kWritten, RunAs(
                          kUserA, [&] { return Write(file, "new", Taking({false, false, {61003}, {}})); },
                          TemporaryOf(kUserA)));
  EXPECT_TRUE(MayOpen(kUserB, file, O_RDONLY));
  EXPECT_FALSE(MayOpen(kUserC, file, O_RDONLY));
  EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(TemporaryOf(kUserA)));
}

// Written in place (a folder of root's, where only root renames), the file
// is narrowed by its owner before its new content goes in; a colleague who
// may write it is refused where the narrowing would take anything away,
// the file as it was, and writes it where it takes nothing away.
TEST_F(NarrowingTest, InPlaceOnlyItsOwnerNarrowsTheFile) {
  for (const Narrowed& c : kNarrowed) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder(0);
    const std::string file = File(folder, "old", c.mode, c.acl);
    const ino_t inode = InodeOf(file);
    EXPECT_EQ(kWritten, RunAs(kUserA, [&] { return Write(file, "new", Taking(c.narrowing)); }, TemporaryOf(kUserA)));
    EXPECT_EQ("new", ReadWholeFile(file));
    EXPECT_EQ(inode, InodeOf(file)) << "not written in place";
    EXPECT_EQ((Grants{kUserA.uid, kSharedGroup, c.modeAfter, c.aclAfter}), GrantsOf(file));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
  }
  struct Colleague {
    const char* what;
    mode_t mode;
    const char* acl;
    wf::Narrowing narrowing;
    Outcome outcome;
  };
  const Colleague colleagues[] = {
      {"the others' part", 0666, nullptr, {true, false, {}, {}}, kRefused},
      {"the group's part", 0666, nullptr, {false, true, {}, {}}, kRefused},
      {"a named user's entry", 0, "u::rw-,u:61002:rw-,u:61003:r--,g::---,m::rw-,o::---", {false, false, {61003}, {}},
       kRefused},
      {"nothing the file grants", 0660, "u::rw-,u:61003:---,g::rw-,m::rw-,o::---", {true, false, {61003}, {61020}},
       kWritten},
  };
  for (const Colleague& c : colleagues) {
    SCOPED_TRACE(std::string("B, taking away ") + c.what);
    const std::string folder = Folder(0);
    const std::string file = File(folder, "old", c.mode, c.acl);
    const Grants before = GrantsOf(file);
    EXPECT_EQ(c.outcome, RunAs(kUserB,
                               [&] {
                                 return Write(file, "new", Taking(c.narrowing),
                                              "only its owner may narrow who may read and write " + file);
                               },
                               TemporaryOf(kUserB)));
    EXPECT_EQ(c.outcome == kWritten ? "new" : "old", ReadWholeFile(file));
    EXPECT_EQ(before, GrantsOf(file));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
  }
  for (const TestUser& user : {kUserA, kUserB}) {
    EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(TemporaryOf(user)));
  }
}

// A write in place that narrows the file and fails part-way (the file-size
// limit), or is killed there, leaves the file narrowed only while its new
// content goes in: the failure gives its access back with its old content,
// and so does the next use of the helper by its owner after a kill.
TEST_F(NarrowingTest, AFailedOrKilledNarrowingInPlaceGivesTheAccessBack) {
  const std::string old = std::string(20000, 'o') + "end";
  const std::string fresh(100000, 'n');
  const char* acl = "u::rw-,u:61002:rw-,u:61003:rw-,g::rw-,m::rw-,o::rw-";
  const wf::Options options = Taking({true, false, {61003}, {}});
  const Grants narrowed{kUserA.uid, kSharedGroup, 0660,
                        "user::rw-\nuser:61002:rw-\nuser:61003:---\ngroup::rw-\nmask::rw-\nother::---"};
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "failed");
    const std::string folder = Folder(0);
    const std::string file = File(folder, old, 0, acl);
    const Grants before = GrantsOf(file);
    const std::string tmp = TemporaryOf(kUserA);
    const int answer = EndOf(StartAs(
        kUserA,
        [&] {
          wf::AtomicFile written(file, options);
          written.Write(fresh);
          std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
          const rlimit noCore{0, 0};
          const rlimit fileSize{50000, 50000};
          if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
          try {
            written.Commit();
            return 0;
          } catch (const wf::Error& e) {
            return e.code() == EFBIG ? 1 : 2;
          }
        },
        tmp));
    if (killed) {
      EXPECT_EQ(128 + SIGXFSZ, answer);
      EXPECT_NE(old, ReadWholeFile(file)) << "the kill did not tear the file";
      EXPECT_EQ(narrowed, GrantsOf(file)) << "the new content went in before the file was narrowed";
      EXPECT_EQ(0, RunAs(kUserA, [&] {
                  const wf::FileLock lock(file);
                  return 0;
                }, tmp));
    } else {
      EXPECT_EQ(1, answer);
    }
    EXPECT_TRUE(ReadWholeFile(file) == old) << "the file holds " << ReadWholeFile(file).substr(0, 40);
    EXPECT_EQ(before, GrantsOf(file));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
    EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(tmp));
  }
}

}  // namespace
}  // namespace narrowing_test
