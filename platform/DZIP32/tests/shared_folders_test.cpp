// Archives of folders that colleagues share: run as root, each zip runs in a
// child that became one of three users of one group, with the umask each
// keeps (022, 077, 002). Archives are read back with unzip.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dzip32/dzip32.h"
#include "suite/files.h"
#include "suite/other_users.h"
#include "suite/second_process.h"
#include "wyq/loader.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

namespace {

namespace wf = wyq::file;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::kSharedGroup;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::SetAcl;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kUserC{61003, 61003, {kSharedGroup}};
const TestUser kOutsider{61004, 61004, {}};  // in no group of the firm's

// What unzip finds in an archive: entry name -> content.
std::map<std::string, std::string> Unzipped(const std::string& archive) {
  std::map<std::string, std::string> found;
  const suite::test::ProgramRun names = suite::test::RunProgram({"unzip", "-Z1", archive});
  if (names.status != 0) return found;
  size_t at = 0;
  for (size_t end = names.out.find('\n'); end != std::string::npos; at = end + 1, end = names.out.find('\n', at)) {
    const std::string name = names.out.substr(at, end - at);
    found[name] = suite::test::RunProgram({"unzip", "-p", archive, name}).out;
  }
  return found;
}

// The test's own view of the machine: a mount namespace of its own, where
// the test users and their group are known to the user database (as a
// firm's users are), the folders where writes in place keep old content are
// its own, and its files lie on a file system in memory that takes ACLs.
// False when the system does not let the test have one.
bool MachineOfItsOwn() {
  static const bool made = [] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount("tmpfs", "/var/tmp", "tmpfs", 0, "size=256m,mode=1777") != 0) return false;
    char folder[] = "/tmp/dzip32_users.XXXXXX";
    if (::mkdtemp(folder) == nullptr || ::mount("tmpfs", folder, "tmpfs", 0, "size=1m,mode=0755") != 0) return false;
    const std::string passwd = std::string(folder) + "/passwd", group = std::string(folder) + "/group";
    WriteWholeFile(passwd, ReadWholeFile("/etc/passwd") +
                               "zipa:x:61001:61001::/nonexistent:/usr/sbin/nologin\n"
                               "zipb:x:61002:61002::/nonexistent:/usr/sbin/nologin\n"
                               "zipc:x:61003:61003::/nonexistent:/usr/sbin/nologin\n"
                               "zipd:x:61004:61004::/nonexistent:/usr/sbin/nologin\n");
    WriteWholeFile(group, ReadWholeFile("/etc/group") +
                              "zipa:x:61001:\nzipb:x:61002:\nzipc:x:61003:\nzipd:x:61004:\n"
                              "cabinet:x:61010:zipa,zipb,zipc\n");
    return ::chmod(passwd.c_str(), 0644) == 0 && ::chmod(group.c_str(), 0644) == 0 &&
           ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(group.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
  }();
  return made;
}

using ZipFunction = int (*)(DZipCommandBlock*);

class ZipSharedFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!MachineOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    char pattern[] = "/tmp/dzip32_shared.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    base_ = pattern;
    ASSERT_EQ(0, ::mount("tmpfs", base_.c_str(), "tmpfs", 0, "size=256m,mode=0755"));
    library_ = wyq::loader::Load("DZIP32.DLL");
    ASSERT_NE(library_, nullptr);
    zip_ = reinterpret_cast<ZipFunction>(wyq::loader::Symbol(library_, dzip32::kEntryName));
    ASSERT_NE(zip_, nullptr);
  }
  void TearDown() override {
    if (library_ != nullptr) wyq::loader::Release(library_);
    if (base_.empty()) return;
    ::umount2(base_.c_str(), MNT_DETACH);
    ::rmdir(base_.c_str());
    EXPECT_EQ(std::vector<std::string>{}, suite::test::AllFolderEntries("/var/tmp")) << "left in the kept folders";
  }

  // A folder of the firm's group: set-group-ID, and with `acl` as its
  // access and default ACL when given.
  std::string Folder(const std::string& name, mode_t mode, const char* acl = nullptr) {
    const std::string folder = base_ + "/" + name;
    EXPECT_EQ(0, ::mkdir(folder.c_str(), 0700));
    EXPECT_EQ(0, ::chown(folder.c_str(), kUserA.uid, kSharedGroup));
    EXPECT_EQ(0, ::chmod(folder.c_str(), mode));
    if (acl != nullptr && !(SetAcl(folder, acl) && SetAcl(folder, acl, true))) return "";
    return folder;
  }

  // A file as `user` makes it with a plain program under `umask`; then
  // given `mode` or `acl` when asked.
  static void Make(const std::string& path, const std::string& content, const TestUser& user, mode_t umask,
                   std::optional<mode_t> mode = std::nullopt, const char* acl = nullptr) {
    ASSERT_EQ(0, RunAs(user, [&] {
                ::umask(umask);
                const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0666);
                const bool written = fd >= 0 && ::write(fd, content.data(), content.size()) ==
                                                    static_cast<ssize_t>(content.size());
                if (fd >= 0) ::close(fd);
                if (mode && ::chmod(path.c_str(), *mode) != 0) return 2;
                return written ? 0 : 1;
              })) << path;
    if (acl != nullptr) {
      ASSERT_TRUE(SetAcl(path, acl)) << path;
    }
  }

  // The zip library's answer to `user` packing `folder` into `archive`
  // under `umask`; what it said on its standard error in `said`.
  int ZipAs(const TestUser& user, mode_t umask, const std::string& archive, const std::string& folder,
            std::string* said = nullptr) {
    const std::string errors = base_ + "/said.txt";
    WriteWholeFile(errors, "");
    ::chmod(errors.c_str(), 0666);
    const int answer = RunAs(user, [&] {
      ::umask(umask);
      const int fd = ::open(errors.c_str(), O_TRUNC | O_WRONLY | O_CLOEXEC);
      if (fd < 0 || ::dup2(fd, 2) < 0) return 120;
      const std::string items = folder + "/*.*";
      DZipCommandBlock block{};
      block.structSize = dzip32::kCommandBlockSize;
      block.command = dzip32::kCommandAdd;
      block.zipFileName = archive.c_str();
      block.itemSpec = items.c_str();
      return zip_(&block);
    });
    if (said != nullptr) *said = ReadWholeFile(errors);
    std::remove(errors.c_str());
    return answer;
  }

  // Until the zip `zipper` waits for a lock (its only sleep) or has ended,
  // looking every 200 microseconds at most 100000 times (a guard).
  static void WaitUntilItWaitsForALock(pid_t zipper) {
    const std::string state = "/proc/" + std::to_string(zipper);
    for (int look = 0; look < 100000; ++look) {
      const std::string call = ReadWholeFile(state + "/syscall");
      const std::string stat = ReadWholeFile(state + "/stat");
      const auto closing = stat.rfind(')');
      if (call.rfind("230 ", 0) == 0 || call.rfind("35 ", 0) == 0) return;
      if (closing != std::string::npos && stat.compare(closing + 2, 1, "Z") == 0) return;
      ::usleep(200);
    }
  }

  // Who of the three users and an outsider may read `path`, asked of them.
  static std::string WhoMayRead(const std::string& path) {
    std::string who;
    for (const TestUser& user : {kUserA, kUserB, kUserC, kOutsider})
      who += suite::test::MayOpen(user, path, O_RDONLY) ? "r" : "-";
    return who;
  }

  std::string base_;
  wyq::loader::Handle library_ = nullptr;
  ZipFunction zip_ = nullptr;
};

// The default ACL of a folder the three users share by name (their group
// granted nothing).
constexpr const char* kNamedAcl = "u::rwx,u:61001:rwx,u:61002:rwx,u:61003:rwx,g::---,m::rwx,o::---";

// A new archive takes what its folder gives (the umask, the folder's group,
// its default ACL), and is read by no one who may not read every file it
// packs: where a file is read by fewer, only its readers keep their part
// (the group, the users the ACL names), else the archive is its maker's.
TEST_F(ZipSharedFolders, ANewArchiveIsReadByNoOneWhoMayNotReadWhatItPacks) {
  struct Source {
    const char* name;
    const TestUser* owner;
    mode_t umask;
    std::optional<mode_t> mode;
    const char* acl;
  };
  struct Case {
    const char* what;
    mode_t folder;
    const char* folderAcl;
    std::vector<Source> sources;
    const TestUser* zipper;
    mode_t umask;
    Grants expected;  // owner and group filled in below
  };
  const Case cases[] = {
      {"documents everyone reads",
       02775,
       nullptr,
       {{"a.rtf", &kUserC, 002, std::nullopt, nullptr}, {"b.rtf", &kUserA, 022, std::nullopt, nullptr}},
       &kUserC,
       002,
       {0, 0, 0664, "user::rw-\ngroup::rw-\nother::r--"}},
      {"a document of the group's",
       02775,
       nullptr,
       {{"a.rtf", &kUserC, 002, std::nullopt, nullptr}, {"b.rtf", &kUserA, 027, std::nullopt, nullptr}},
       &kUserC,
       002,
       {0, 0, 0660, "user::rw-\ngroup::rw-\nother::---"}},
      {"a document of the group's, zipped under 022",
       02775,
       nullptr,
       {{"a.rtf", &kUserA, 027, std::nullopt, nullptr}},
       &kUserA,
       022,
       {0, 0, 0640, "user::rw-\ngroup::r--\nother::---"}},
      {"a private document",
       02775,
       nullptr,
       {{"a.rtf", &kUserB, 077, std::nullopt, nullptr}, {"b.rtf", &kUserA, 027, std::nullopt, nullptr}},
       &kUserB,
       077,
       {0, 0, 0600, "user::rw-\ngroup::---\nother::---"}},
      {"documents the default ACL shares",
       02770,
       kNamedAcl,
       {{"a.rtf", &kUserA, 022, std::nullopt, nullptr}, {"b.rtf", &kUserC, 077, std::nullopt, nullptr}},
       &kUserB,
       077,
       {0, 0, 0660,
        "user::rw-\nuser:61001:rwx\nuser:61002:rwx\nuser:61003:rwx\ngroup::---\nmask::rw-\nother::---"}},
      {"a document one named user may not read",
       02770,
       kNamedAcl,
       {{"a.rtf", &kUserA, 022, std::nullopt, nullptr},
        {"b.rtf", &kUserB, 022, std::nullopt, "u::rw-,u:61001:r--,g::---,m::r--,o::---"}},
       &kUserB,
       022,
       {0, 0, 0600, "user::rw-\ngroup::---\nother::---"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder("docs", c.folder, c.folderAcl);
    if (folder.empty()) GTEST_SKIP() << "no ACL here";
    std::map<std::string, std::string> packed;
    for (const Source& s : c.sources) {
      const std::string content = std::string("contenu de ") + s.name;
      Make(folder + "/" + s.name, content, *s.owner, s.umask, s.mode, s.acl);
      packed[s.name] = content;
    }
    const std::string archive = folder + "/docs.zip";
    EXPECT_EQ(0, ZipAs(*c.zipper, c.umask, archive, folder));
    EXPECT_EQ(packed, Unzipped(archive));
    Grants expected = c.expected;
    expected.owner = c.zipper->uid;
    expected.group = kSharedGroup;
    EXPECT_EQ(expected, GrantsOf(archive));
    // Asked of the users themselves: whoever reads the archive reads each file.
    const std::string readers = WhoMayRead(archive);
    for (const Source& s : c.sources) {
      const std::string sourceReaders = WhoMayRead(folder + "/" + s.name);
      for (size_t i = 0; i < readers.size(); ++i)
        EXPECT_FALSE(readers[i] == 'r' && sourceReaders[i] != 'r') << s.name << ": " << readers << " " << sourceReaders;
    }
    wf::RemoveTree(folder);
  }
}

// An archive that replaces another keeps who may read and write it (its
// owner, group, bits and ACL), whoever of the colleagues zips it again, less
// the part of those who may not read every file it packs (the others', the
// group's, a named user's or group's entry, which then grants nothing).
// Only its owner may take that away: a colleague's zip that would have to
// is refused, as is one whose owner may not read a packed file, the older
// archive left as it was and the reason told. Before, an archive that would
// have to be narrowed was refused to its owner too, and so was every later
// zip of it.
TEST_F(ZipSharedFolders, AReplacedArchiveKeepsItsAccessOrIsNarrowed) {
  struct Step {
    const TestUser* zipper;
    mode_t umask;
    int answer;
    // What the archive grants afterwards; as before when empty.
    mode_t mode;
    const char* acl;
    const char* said;  // part of the reason told for a refusal
  };
  struct Case {
    const char* what;
    mode_t archiveMode;
    const char* archiveAcl;
    gid_t archiveGroup;
    uid_t archiveOwner;
    mode_t documentUmask;  // of one of C's documents
    std::vector<Step> steps;
  };
  constexpr int kRefused = dzip32::kCannotWriteZip;
  const char* const notOwner = "only its owner may narrow who may read and write";
  const Case cases[] = {
      {"0664 and an ACL entry, documents everyone reads",
       0664,
       "u::rw-,u:61004:r--,g::rw-,m::rw-,o::r--",
       kSharedGroup,
       kUserA.uid,
       002,
       {{&kUserB, 077, 0, 0, nullptr, nullptr},
        {&kUserC, 002, 0, 0, nullptr, nullptr},
        {&kUserA, 022, 0, 0, nullptr, nullptr}}},
      {"0660, a document of the group's",
       0660,
       nullptr,
       kSharedGroup,
       kUserA.uid,
       027,
       {{&kUserB, 077, 0, 0, nullptr, nullptr},
        {&kUserC, 002, 0, 0, nullptr, nullptr},
        {&kUserA, 022, 0, 0, nullptr, nullptr}}},
      {"0664, documents of the group's",
       0664,
       nullptr,
       kSharedGroup,
       kUserA.uid,
       007,
       {{&kUserB, 077, kRefused, 0, nullptr, notOwner},
        {&kUserA, 022, 0, 0660, "user::rw-\ngroup::rw-\nother::---", nullptr},
        {&kUserC, 002, 0, 0660, "user::rw-\ngroup::rw-\nother::---", nullptr},
        {&kUserB, 077, 0, 0660, "user::rw-\ngroup::rw-\nother::---", nullptr}}},
      {"0660 and an outsider named, a document of the group's",
       0660,
       "u::rw-,u:61004:r--,g::rw-,m::rw-,o::---",
       kSharedGroup,
       kUserA.uid,
       027,
       {{&kUserC, 002, kRefused, 0, nullptr, notOwner},
        {&kUserA, 022, 0, 0660, "user::rw-\nuser:61004:---\ngroup::rw-\nmask::rw-\nother::---", nullptr},
        {&kUserB, 077, 0, 0660, "user::rw-\nuser:61004:---\ngroup::rw-\nmask::rw-\nother::---", nullptr}}},
      {"0664 and the outsider's group named, a document of the group's",
       0664,
       "u::rw-,g::rw-,g:61004:r--,m::rw-,o::r--",
       kSharedGroup,
       kUserA.uid,
       027,
       {{&kUserB, 077, kRefused, 0, nullptr, notOwner},
        {&kUserA, 022, 0, 0660, "user::rw-\ngroup::rw-\ngroup:61004:---\nmask::rw-\nother::---", nullptr},
        {&kUserC, 002, 0, 0660, "user::rw-\ngroup::rw-\ngroup:61004:---\nmask::rw-\nother::---", nullptr}}},
      // Its owner is no member of its group: the helper writes it in place.
      {"of the outsider's group, B named, a document of the group's",
       0660,
       "u::rw-,u:61002:rw-,g::r--,m::rw-,o::---",
       kOutsider.gid,
       kUserA.uid,
       027,
       {{&kUserB, 077, kRefused, 0, nullptr, notOwner},
        {&kUserA, 022, 0, 0660, "user::rw-\nuser:61002:rw-\ngroup::---\nmask::rw-\nother::---", nullptr},
        {&kUserB, 077, 0, 0660, "user::rw-\nuser:61002:rw-\ngroup::---\nmask::rw-\nother::---", nullptr}}},
      {"0660 of a user the database does not know, a document of the group's",
       0660,
       nullptr,
       kSharedGroup,
       61005,
       027,
       {{&kUserB, 077, kRefused, 0, nullptr, " may be read by user 61005, who may not read "},
        {&kUserC, 002, kRefused, 0, nullptr, " may be read by user 61005, who may not read "},
        {&kUserA, 022, kRefused, 0, nullptr, " may be read by user 61005, who may not read "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder("docs", 02770);
    Make(folder + "/a.rtf", "de A", kUserA, 002);
    Make(folder + "/c.rtf", "de C", kUserC, c.documentUmask);
    const std::string archive = folder + "/docs.zip";
    WriteWholeFile(archive, "une archive plus ancienne");
    ASSERT_EQ(0, ::chown(archive.c_str(), c.archiveOwner, c.archiveGroup));
    ASSERT_EQ(0, ::chmod(archive.c_str(), c.archiveMode));
    if (c.archiveAcl != nullptr) {
      ASSERT_TRUE(SetAcl(archive, c.archiveAcl));
    }
    std::map<std::string, std::string> packed = {{"a.rtf", "de A"}, {"c.rtf", "de C"}};
    // Each colleague in turn, a document more each time.
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.zipper->uid);
      const std::string name = "de " + std::to_string(step.zipper->uid) + ".rtf";
      Make(folder + "/" + name, name, *step.zipper, 002);
      packed[name] = name;
      const Grants before = GrantsOf(archive);
      const std::string bytes = ReadWholeFile(archive);
      std::string said;
      EXPECT_EQ(step.answer, ZipAs(*step.zipper, step.umask, archive, folder, &said)) << said;
      Grants expected = before;
      if (step.acl != nullptr) {
        expected.mode = step.mode;
        expected.acl = step.acl;
      }
      EXPECT_EQ(expected, GrantsOf(archive));
      if (step.answer == 0) {
        EXPECT_EQ(packed, Unzipped(archive));
      } else {
        EXPECT_EQ(bytes, ReadWholeFile(archive));
        EXPECT_NE(std::string::npos, said.find(archive)) << said;
        EXPECT_NE(std::string::npos, said.find(step.said)) << said;
      }
      // Asked of the users themselves: whoever reads the archive written
      // reads each file it packs.
      if (step.answer != 0) continue;
      const std::string readers = WhoMayRead(archive);
      for (const auto& [file, content] : packed) {
        const std::string fileReaders = WhoMayRead(folder + "/" + file);
        for (size_t i = 0; i < readers.size(); ++i)
          EXPECT_FALSE(readers[i] == 'r' && fileReaders[i] != 'r') << file << ": " << readers << " " << fileReaders;
      }
    }
    std::vector<std::string> names;
    for (const auto& [name, content] : packed) names.push_back(name);
    names.push_back("docs.zip");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, suite::test::AllFolderEntries(folder));
    wf::RemoveTree(folder);
  }
}

// An archive whose access changes while the zip waits for its lock, to
// put it in place: what the archive grants then, less what the zip takes
// away, is checked again. Someone named meanwhile who may not read a packed
// file refuses the archive, as it then is; others let write as well lose
// all they had, as before.
TEST_F(ZipSharedFolders, AnArchiveChangedMeanwhileIsCheckedAsItWillBe) {
  struct Case {
    const char* what;
    const char* aclMeanwhile;
    int answer;
    mode_t mode;
    const char* acl;  // afterwards, where the archive was written
  };
  const Case cases[] = {
      {"an outsider named", "u::rw-,u:61004:r--,g::rw-,m::rw-,o::r--", dzip32::kCannotWriteZip, 0, nullptr},
      {"the others let write", "u::rw-,g::rw-,o::rw-", 0, 0660, "user::rw-\ngroup::rw-\nother::---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder("docs", 02770);
    Make(folder + "/a.rtf", "de A", kUserA, 002);
    Make(folder + "/c.rtf", "de C", kUserC, 007);
    const std::string archive = folder + "/docs.zip";
    Make(archive, "une archive plus ancienne", kUserA, 002);
    // The archive's lock, as a writer of the suite holds it.
    const int held = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, ::flock(held, LOCK_EX));
    const std::string items = folder + "/*.*";
    const pid_t zipper = suite::test::StartAs(kUserA, [&] {
      ::close(held);  // the lock is the test's, not the zip's
      DZipCommandBlock block{};
      block.structSize = dzip32::kCommandBlockSize;
      block.command = dzip32::kCommandAdd;
      block.zipFileName = archive.c_str();
      block.itemSpec = items.c_str();
      return zip_(&block);
    });
    ASSERT_GT(zipper, 0);
    WaitUntilItWaitsForALock(zipper);
    ASSERT_TRUE(SetAcl(archive, c.aclMeanwhile));
    const Grants meanwhile = GrantsOf(archive);
    ::close(held);
    EXPECT_EQ(c.answer, suite::test::EndOf(zipper));
    if (c.answer == 0) {
      EXPECT_EQ((Grants{kUserA.uid, kSharedGroup, c.mode, c.acl}), GrantsOf(archive));
      EXPECT_EQ((std::map<std::string, std::string>{{"a.rtf", "de A"}, {"c.rtf", "de C"}}), Unzipped(archive));
    } else {
      EXPECT_EQ(meanwhile, GrantsOf(archive));
      EXPECT_EQ("une archive plus ancienne", ReadWholeFile(archive));
    }
    wf::RemoveTree(folder);
  }
}

// A document that another process writes while the archive is made, its
// lock held: the archive waits until the write is whole. It packs the new
// content written in place, never half of each; a document replaced by one
// that fewer users may read than the archive would be read by refuses the
// archive.
TEST_F(ZipSharedFolders, ADocumentWrittenMeanwhileIsPackedWholeOrRefused) {
  std::string before, after;
  for (int i = 0; i < 3000; ++i) {
    const std::string number = std::to_string(10000 + i);
    before += "ancien client " + number + "\n";
    after += "nouveau client " + number + "\n";
  }
  struct Case {
    const char* what;
    const TestUser* zipper;
    bool inPlace;  // else replaced by a private file of A's
    int answer;
  };
  const Case cases[] = {
      {"a colleague's write in place", &kUserB, true, 0},
      {"replaced by A's private file", &kUserA, false, dzip32::kCannotWriteZip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder("docs", 02770);
    const std::string clients = folder + "/clients.txt";
    Make(clients, before, kUserA, 002);
    Make(folder + "/note.txt", "une note", kUserC, 002);
    // A: the file's lock, then half of the new content over the old by
    // hand, and the rest; or the whole file replaced by a private one.
    const size_t half = after.size() / 2;
    std::optional<wf::FileLock> lock;
    const auto writeFrom = [&](size_t from, size_t to) {
      const int fd = ::open(clients.c_str(), O_WRONLY | O_CLOEXEC);
      const bool written = fd >= 0 && ::pwrite(fd, after.data() + from, to - from, static_cast<off_t>(from)) ==
                                          static_cast<ssize_t>(to - from);
      if (fd >= 0) ::close(fd);
      return written;
    };
    suite::test::SecondProcess writer({[&] {
                                         std::vector<gid_t> groups{kSharedGroup, kUserA.gid};
                                         if (::setgroups(groups.size(), groups.data()) != 0 ||
                                             ::setgid(kUserA.gid) != 0 || ::setuid(kUserA.uid) != 0)
                                           return false;
                                         lock.emplace(clients, wf::FileLock::Kind::Exclusive);
                                         return !c.inPlace || writeFrom(0, half);
                                       },
                                       [&] {
                                         bool written = true;
                                         if (c.inPlace) {
                                           written = writeFrom(half, after.size());
                                         } else {
                                           wf::WriteReplacing(clients, after, {wf::Access::Private, false, 0777});
                                         }
                                         lock.reset();
                                         return written;
                                       }});
    ASSERT_TRUE(writer.Step());

    const std::string archive = folder + "/docs.zip";
    const std::string items = folder + "/*.*";
    const pid_t zipper = suite::test::StartAs(*c.zipper, [&] {
      DZipCommandBlock block{};
      block.structSize = dzip32::kCommandBlockSize;
      block.command = dzip32::kCommandAdd;
      block.zipFileName = archive.c_str();
      block.itemSpec = items.c_str();
      return zip_(&block);
    });
    ASSERT_GT(zipper, 0);
    WaitUntilItWaitsForALock(zipper);
    ASSERT_TRUE(writer.Step());
    EXPECT_EQ(c.answer, suite::test::EndOf(zipper));
    if (c.answer == 0) {
      const std::map<std::string, std::string> packed = {{"clients.txt", after}, {"note.txt", "une note"}};
      EXPECT_EQ(packed, Unzipped(archive));
    }
    const std::vector<std::string> left = c.answer == 0
                                              ? std::vector<std::string>{"clients.txt", "docs.zip", "note.txt"}
                                              : std::vector<std::string>{"clients.txt", "note.txt"};
    EXPECT_EQ(left, suite::test::AllFolderEntries(folder));
    wf::RemoveTree(folder);
  }
}

// A document whose lock is refused refuses the archive, the older one left
// as it was: here a link that another user left in a folder anyone may
// write, naming a private file of the user who zips the folder.
TEST_F(ZipSharedFolders, ADocumentWhoseLockIsRefusedRefusesTheArchive) {
  const std::string open = base_ + "/public";
  ASSERT_EQ(0, ::mkdir(open.c_str(), 01777));
  ASSERT_EQ(0, ::chmod(open.c_str(), 01777));
  const std::string home = Folder("home-b", 0700);
  ASSERT_EQ(0, ::chown(home.c_str(), kUserB.uid, kUserB.gid));
  Make(home + "/secret.txt", "le secret de B", kUserB, 077);
  Make(open + "/rapport.rtf", "un rapport", kUserB, 022);
  const std::string link = open + "/annexe.txt";
  ASSERT_EQ(0, ::symlink((home + "/secret.txt").c_str(), link.c_str()));
  ASSERT_EQ(0, ::lchown(link.c_str(), kUserA.uid, kUserA.gid));
  const std::string archive = home + "/envoi.zip";
  Make(archive, "une archive plus ancienne", kUserB, 077);

  std::string said;
  EXPECT_EQ(dzip32::kFileOpenError, ZipAs(kUserB, 077, archive, open, &said));
  EXPECT_EQ("une archive plus ancienne", ReadWholeFile(archive));
  EXPECT_NE(std::string::npos, said.find("annexe.txt")) << said;
  EXPECT_EQ((std::vector<std::string>{"envoi.zip", "secret.txt"}), suite::test::AllFolderEntries(home));
}

// What the file helper keeps beside a document (the old content of a write
// in place, the temporary file of a write by a rename, its owner's alone)
// is not packed; the user's own hidden files are.
TEST(ZipFolders, WhatTheFileHelperKeepsBesideADocumentIsNotPacked) {
  char pattern[] = "/tmp/dzip32_kept.XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(pattern));
  const std::string folder = pattern;
  const std::map<std::string, std::string> packed = {{"rapport.rtf", "nouveau"},
                                                     {".profil", "un fichier caché"},
                                                     {".rapport.rtf.sauve", "une copie"},
                                                     {".notes.backup", "les notes"}};
  for (const auto& [name, content] : packed) {
    WriteWholeFile(folder + "/" + name, content);
    ASSERT_EQ(0, ::chmod((folder + "/" + name).c_str(), 0644));
  }
  for (const char* kept : {".rapport.rtf.wyqfile-kept", ".rapport.rtf.Ab12Z9", ".docs.zip.000xyz"}) {
    WriteWholeFile(folder + "/" + kept, "ancien");
    ASSERT_EQ(0, ::chmod((folder + "/" + kept).c_str(), 0600));
  }
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<ZipFunction>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  const std::string archive = folder + "/docs.zip", items = folder + "/*.*";
  DZipCommandBlock block{};
  block.structSize = dzip32::kCommandBlockSize;
  block.command = dzip32::kCommandAdd;
  block.zipFileName = archive.c_str();
  block.itemSpec = items.c_str();
  EXPECT_EQ(0, zip(&block));
  EXPECT_EQ(packed, Unzipped(archive));
  wyq::loader::Release(library);
  wf::RemoveTree(folder);
}

}  // namespace
