// Files that several users share, replaced by one of them: run as root, each
// write runs in a child that became a test user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "scratch.h"
#include "suite/files.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"

namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::kNobodysGroup;
using suite::test::kSharedGroup;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::MayOpen;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::SetAcl;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kRoot{0, 0, {}};

// What a write in a child answered.
enum Outcome { kWritten = 0, kRefused = 1, kOtherError = 2, kTemporaryNotPrivate = 3 };

// How the content reaches the temporary file: through fd(), or as a file of
// the writer's own put in its place by name (as libzip does).
enum class Writer { kFd, kOwnFile };

Outcome WriteIn(const std::string& target, const std::string& content, wf::Access access, Writer writer) {
  try {
    wf::AtomicFile file(target, {access, false});
    const std::string temporary = file.path();
    const std::string folder = temporary.substr(0, temporary.rfind('/'));
    if (folder != target.substr(0, target.rfind('/'))) {
      // Written elsewhere than in the target's folder: a folder and a file
      // of the writer's alone.
      struct stat info {};
      if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & 0777) != 0700 || info.st_uid != ::geteuid() ||
          ::stat(temporary.c_str(), &info) != 0 || (info.st_mode & 0777) != 0600) {
        return kTemporaryNotPrivate;
      }
    }
    if (writer == Writer::kFd) {
      file.Write(content);
    } else {
      const std::string own = folder + "/own";
      WriteWholeFile(own, content);
      if (::rename(own.c_str(), temporary.c_str()) != 0) return kOtherError;
    }
    file.Commit();
    return kWritten;
  } catch (const wf::Error& e) {
    return e.code() == EACCES ? kRefused : kOtherError;
  }
}

// Who may open a file, for reading and for writing: A, B and others.
std::string WhoMayOpen(const std::string& path) {
  const TestUser other{61003, 61003, {}};
  std::string who;
  for (const TestUser& user : {kUserA, kUserB, other}) {
    who += MayOpen(user, path, O_RDONLY) ? "r" : "-";
    who += MayOpen(user, path, O_WRONLY) ? "w" : "-";
    who += " ";
  }
  return who;
}

class SharedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    char pattern[] = "/tmp/wyqfile_shared.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    base_ = pattern;
    ASSERT_EQ(0, ::chmod(base_.c_str(), 0755));
  }
  void TearDown() override {
    if (!base_.empty()) wf::RemoveTree(base_);
    for (const std::string& root : roots_) wf::RemoveTree(root);
  }

  // A folder of its own for each user's temporary files, checked empty at the end.
  std::string RootOf(const TestUser& user) {
    roots_.push_back(suite::test::PrivateFolderOf(user, "wyqfile_root"));
    return roots_.back();
  }

  Outcome WriteAs(const TestUser& user, const std::string& target, const std::string& content,
                  wf::Access access = wf::Access::Shared, Writer writer = Writer::kFd) {
    const std::string root = RootOf(user);
    const int answer = RunAs(
        user, [&] { return WriteIn(target, content, access, writer); }, root);
    EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(root)) << "left in the temporary folder";
    EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft()) << "left in the kept folders";
    return static_cast<Outcome>(answer);
  }

  std::string base_;
  std::vector<std::string> roots_;
};

// A folder, or a file in it, as a case makes it.
struct Made {
  uid_t owner;
  gid_t group;
  mode_t mode;
  const char* acl;  // access ACL, and default ACL of a folder; nullptr for none
};

// A file keeps what its folder gives it.
constexpr const char* kAsTheFolderGives = "as the folder gives";

// A user who may write a file replaces it, whether or not the folder lets
// him make files there or rename over it: afterwards the file has the same
// owner, group, permission bits and ACL entries, and whoever could read or
// write it still can. A user who may not write it (nor read it, to keep its
// content until the new one is whole; nor make private content of a file
// others read) is refused and the file stays as it was. Nothing is left in
// the folder or in the writer's temporary folder.
TEST_F(SharedFilesTest, AUserWhoMayWriteAFileReplacesItKeepingWhoMayUseIt) {
  const char* sharedAcl = "u::rwx,u:61001:rwx,u:61002:rwx,g::---,m::rwx,o::---";
  const char* fileAcl = "u::rw-,u:61002:rw-,g::r--,m::rw-,o::---";
  const char* readAcl = "u::rw-,u:61002:r--,g::---,m::rw-,o::---";
  struct Case {
    const char* what;
    Made folder;
    Made file;
    TestUser writer;
    wf::Access access;
    Outcome expected;
  };
  const uid_t a = kUserA.uid;
  const Case cases[] = {
      {"ACL-shared folder, B over A's file",
       {a, kNobodysGroup, 0770, sharedAcl},
       {a, a, 0660, kAsTheFolderGives},
       kUserB,
       wf::Access::Shared,
       kWritten},
      {"ACL-shared folder, A over her file",
       {a, kNobodysGroup, 0770, sharedAcl},
       {a, a, 0660, kAsTheFolderGives},
       kUserA,
       wf::Access::Shared,
       kWritten},
      {"ACL-shared folder, root",
       {a, kNobodysGroup, 0770, sharedAcl},
       {a, a, 0660, kAsTheFolderGives},
       kRoot,
       wf::Access::Shared,
       kWritten},
      {"named entry on the file, B",
       {a, a, 0755, nullptr},
       {a, a, 0660, fileAcl},
       kUserB,
       wf::Access::Shared,
       kWritten},
      {"named entry on the file, A",
       {a, a, 0755, nullptr},
       {a, a, 0660, fileAcl},
       kUserA,
       wf::Access::Shared,
       kWritten},
      {"group file in a folder B may not write",
       {a, a, 0755, nullptr},
       {a, kSharedGroup, 0664, nullptr},
       kUserB,
       wf::Access::Shared,
       kWritten},
      {"0666 file in its owner's sticky folder",
       {a, a, 01777, nullptr},
       {a, a, 0666, nullptr},
       kUserB,
       wf::Access::Shared,
       kWritten},
      {"A over her 0644 file in a sticky folder",
       {0, 0, 01777, nullptr},
       {a, a, 0644, nullptr},
       kUserA,
       wf::Access::Shared,
       kWritten},
      {"0666 file A left in root's sticky folder",
       {0, 0, 01777, nullptr},
       {a, a, 0666, nullptr},
       kUserB,
       wf::Access::Shared,
       kRefused},
      {"root over A's file in a sticky folder",
       {0, 0, 01777, nullptr},
       {a, a, 0666, nullptr},
       kRoot,
       wf::Access::Shared,
       kRefused},
      {"0666 file A left in a sticky folder of B's",
       {kUserB.uid, kUserB.gid, 01777, nullptr},
       {a, a, 0666, nullptr},
       kUserB,
       wf::Access::Shared,
       kRefused},
      {"A's group not hers",
       {a, a, 0777, nullptr},
       {a, kNobodysGroup, 0646, nullptr},
       kUserA,
       wf::Access::Shared,
       kWritten},
      {"private over her own file in a folder she may not write",
       {0, 0, 0755, nullptr},
       {a, a, 0644, nullptr},
       kUserA,
       wf::Access::Private,
       kWritten},
      {"A's 0644 file in an open folder",
       {0, 0, 0777, nullptr},
       {a, a, 0644, nullptr},
       kUserB,
       wf::Access::Shared,
       kRefused},
      {"A's 0644 file in a sticky folder",
       {0, 0, 01777, nullptr},
       {a, a, 0644, nullptr},
       kUserB,
       wf::Access::Shared,
       kRefused},
      {"named entry reading only", {0, 0, 0777, nullptr}, {a, a, 0660, readAcl}, kUserB, wf::Access::Shared, kRefused},
      {"a file B may write but not read",
       {0, 0, 01777, nullptr},
       {a, kNobodysGroup, 0602, nullptr},
       kUserB,
       wf::Access::Shared,
       kRefused},
      {"private content over a file others read",
       {0, 0, 01777, nullptr},
       {a, a, 0666, nullptr},
       kUserB,
       wf::Access::Private,
       kRefused},
  };
  for (const Case& c : cases) {
    for (const Writer writer : {Writer::kFd, Writer::kOwnFile}) {
      SCOPED_TRACE(std::string(c.what) + (writer == Writer::kFd ? "" : ", own file"));
      const std::string folder = base_ + "/folder";
      wf::RemoveTree(folder);
      ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
      ASSERT_EQ(0, ::chown(folder.c_str(), c.folder.owner, c.folder.group));
      ASSERT_EQ(0, ::chmod(folder.c_str(), c.folder.mode));
      if (c.folder.acl != nullptr) {
        if (!SetAcl(folder, c.folder.acl) || !SetAcl(folder, c.folder.acl, true)) GTEST_SKIP() << "no ACL here";
      }
      const std::string target = folder + "/report.txt";
      // The file as a plain program makes it there.
      const int made = ::open(target.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
      ASSERT_TRUE(made >= 0 && ::write(made, "old", 3) == 3 && ::close(made) == 0);
      ASSERT_EQ(0, ::chown(target.c_str(), c.file.owner, c.file.group));
      if (c.file.acl != kAsTheFolderGives) {
        ASSERT_EQ(0, ::chmod(target.c_str(), c.file.mode));
        if (c.file.acl != nullptr) {
          ASSERT_TRUE(SetAcl(target, c.file.acl));
        }
      }
      const Grants before = GrantsOf(target);
      // Who may open it, asked of the users themselves (once per case).
      const bool asked = c.access == wf::Access::Shared && writer == Writer::kFd;
      const std::string mayOpen = asked ? WhoMayOpen(target) : "";

      EXPECT_EQ(c.expected, WriteAs(c.writer, target, "new", c.access, writer));
      EXPECT_EQ(c.expected == kWritten ? "new" : "old", ReadWholeFile(target));
      Grants expected = before;
      if (c.access == wf::Access::Private && c.expected == kWritten) {
        expected.mode &= 0700;
        expected.acl = "user::rw-\ngroup::---\nother::---";
      }
      EXPECT_EQ(expected, GrantsOf(target));
      if (asked) {
        EXPECT_EQ(mayOpen, WhoMayOpen(target));
      }
      EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
    }
  }
}

// In a folder with a default ACL, a new file gets what the system gives a
// file any program makes there (the umask then plays no part), unless its
// content is private; the users the folder is shared with then replace
// each other's files.
TEST_F(SharedFilesTest, ANewFileInAFolderWithADefaultAclIsSharedAsTheFolderSays) {
  const std::string folder = base_ + "/shared";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0770));
  ASSERT_EQ(0, ::chown(folder.c_str(), kUserA.uid, kNobodysGroup));
  const char* acl = "u::rwx,u:61001:rwx,u:61002:rwx,g::---,m::rwx,o::---";
  if (!SetAcl(folder, acl) || !SetAcl(folder, acl, true)) GTEST_SKIP() << "no ACL here";
  const std::string model = folder + "/model.txt";
  ASSERT_EQ(0, RunAs(kUserB, [&] {
              const int fd = ::open(model.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
              return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
            }));
  const std::string made = folder + "/made.txt";
  const std::string secret = folder + "/secret.txt";
  EXPECT_EQ(kWritten, WriteAs(kUserB, made, "B"));
  EXPECT_EQ(kWritten, WriteAs(kUserB, secret, "B", wf::Access::Private));
  EXPECT_EQ(GrantsOf(model), GrantsOf(made));
  EXPECT_EQ(0600u, GrantsOf(secret).mode);
  EXPECT_EQ("user::rw-\ngroup::---\nother::---", GrantsOf(secret).acl);
  EXPECT_EQ(kWritten, WriteAs(kUserA, made, "A"));
  EXPECT_EQ("A", ReadWholeFile(made));
  EXPECT_EQ(GrantsOf(model), GrantsOf(made));
  EXPECT_EQ(kRefused, WriteAs(kUserA, secret, "A"));
}

// A write in place that fails part-way (the file-size limit reached while
// the new content is copied over the old) puts the old content back, at its
// old size; one whose old content cannot be kept aside (the limit reached
// there first) fails before touching the file, its error naming the file.
// Either way the file keeps its access and nothing is left behind.
TEST_F(SharedFilesTest, AWriteInPlaceThatFailsLeavesTheOldContent) {
  const std::string folder = base_ + "/sticky";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
  ASSERT_EQ(0, ::chown(folder.c_str(), kUserA.uid, kUserA.gid));
  ASSERT_EQ(0, ::chmod(folder.c_str(), 01777));
  const std::string target = folder + "/report.txt";
  for (const size_t oldSize : {6000u, 20000u}) {
    SCOPED_TRACE(oldSize);
    const std::string old = std::string(oldSize, 'o') + "end";
    WriteWholeFile(target, old);
    ASSERT_EQ(0, ::chown(target.c_str(), kUserA.uid, kUserA.gid));
    ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
    const Grants before = GrantsOf(target);
    const std::string root = RootOf(kUserB);
    const int answer = RunAs(
        kUserB,
        [&] {
          try {
            wf::AtomicFile file(target);
            file.Write(std::string(100000, 'n'));
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{8192, 8192};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            file.Commit();
            return 1;
          } catch (const wf::Error& e) {
            // Named for the file that could not be written, wherever the
            // limit bit.
            const std::string named = "cannot write " + target + ": File too large";
            return e.code() != EFBIG                                                              ? 2
                   : e.path() == target && named == std::string(e.what()).substr(0, named.size()) ? 0
                                                                                                  : 4;
          }
        },
        root);
    EXPECT_EQ(0, answer) << "1: reported as written, 2: another error, 4: the error names another file";
    EXPECT_EQ(old, ReadWholeFile(target));
    EXPECT_EQ(before, GrantsOf(target));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
    EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(root));
    EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft()) << "left in the kept folders";
  }
}

// Where the file's folder takes nothing from the writer, the old content is
// kept in the writer's own kept folder: when that is full, the write is
// refused naming where the room ran out, not the file's disk, and the file
// stays as it was. Before, the refusal named only the file written.
TEST_F(SharedFilesTest, AFullKeptFolderIsNamedInTheRefusal) {
  const std::string folder = base_ + "/root_only";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  const std::string target = folder + "/report.txt";
  const std::string old(200000, 'o');
  WriteWholeFile(target, old);
  ASSERT_EQ(0, ::chown(target.c_str(), kUserA.uid, kUserA.gid));
  ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
  const std::string kept = "/var/tmp/wyqfile-kept." + std::to_string(kUserB.uid);
  ASSERT_EQ(0, ::mkdir(kept.c_str(), 0700));
  ASSERT_EQ(0, ::mount("tmpfs", kept.c_str(), "tmpfs", 0, "size=64k,mode=0700"));
  ASSERT_EQ(0, ::chown(kept.c_str(), kUserB.uid, kUserB.gid));
  const std::string root = RootOf(kUserB);
  const int answer = RunAs(
      kUserB,
      [&] {
        std::string why;
        if (wf::TryWriteReplacing(target, "new", {}, &why)) return 1;
        // Where: the user's kept folder.
        const std::string start = "cannot write " + target + ": No space left on device in " + kept + "/";
        const std::string end = ", where its content is kept until the new one is whole";
        const bool named = why.compare(0, start.size(), start) == 0 && why.size() > end.size() &&
                           why.compare(why.size() - end.size(), end.size(), end) == 0;
        return named ? 0 : 2;
      },
      root);
  EXPECT_EQ(0, answer) << "1: written, 2: another refusal";
  EXPECT_TRUE(ReadWholeFile(target) == old);
  EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
  ::umount2(kept.c_str(), MNT_DETACH);
  ::rmdir(kept.c_str());
}

// A symbolic link that another user left in a sticky folder anyone may write
// (/tmp) is not followed, as the system follows none for a plain program:
// whoever planted it there would otherwise choose which of the writer's
// files the write replaces, or where it makes one. The writer's own links,
// and those of the folder's owner or in other folders, are followed.
TEST_F(SharedFilesTest, ALinkAnotherUserLeftInAFolderAnyoneMayWriteIsNotFollowed) {
  const std::string home = base_ + "/home";
  ASSERT_EQ(0, ::mkdir(home.c_str(), 0700));
  ASSERT_EQ(0, ::chown(home.c_str(), kUserB.uid, kUserB.gid));
  const std::string precious = home + "/precious.txt";
  struct Case {
    const char* what;
    mode_t folder;
    uid_t linkOwner;
    const char* to;  // in B's folder
    Outcome expected;
  };
  const Case cases[] = {
      {"A's link to B's file in a sticky folder anyone may write", 01777, kUserA.uid, "precious.txt", kRefused},
      {"A's dangling link there", 01777, kUserA.uid, "made.txt", kRefused},
      {"B's own link there", 01777, kUserB.uid, "precious.txt", kWritten},
      {"the folder owner's link there", 01777, 0, "precious.txt", kWritten},
      {"A's link in a sticky folder of a group", 01775, kUserA.uid, "precious.txt", kWritten},
      {"A's link in a folder anyone may write, not sticky", 0777, kUserA.uid, "precious.txt", kWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(precious, "old");
    ASSERT_EQ(0, ::chown(precious.c_str(), kUserB.uid, kUserB.gid));
    const std::string folder = base_ + "/public";
    wf::RemoveTree(folder);
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    ASSERT_EQ(0, ::chmod(folder.c_str(), c.folder));
    const std::string link = folder + "/report.txt";
    const std::string to = home + "/" + c.to;
    ASSERT_EQ(0, ::symlink(to.c_str(), link.c_str()));
    ASSERT_EQ(0, ::lchown(link.c_str(), c.linkOwner, c.linkOwner));

    EXPECT_EQ(c.expected, WriteAs(kUserB, link, "new"));
    EXPECT_EQ(c.expected == kWritten && to == precious ? "new" : "old", ReadWholeFile(precious));
    EXPECT_EQ(std::vector<std::string>{"precious.txt"}, AllFolderEntries(home));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, AllFolderEntries(folder));
    wf::RemoveTree(home + "/made.txt");
  }
}

}  // namespace
