// Colleagues of one firm sharing folders on its server: three users of one
// group, whose processes run with umasks 077, 002 and 022, a setgid folder
// they all may write, and one with a default ACL. A user who is not a
// file's owner writes it in place; here one of them is killed part-way
// (the file-size limit's own signal, at a chosen byte of the second part),
// and a colleague reads, saves or locks the file next, or the folder is
// renamed or out of reach meanwhile. Run as root: each user's work runs in
// a child that became that user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "scratch.h"
#include "suite/files.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"

// Named: the test program compiles its files together.
namespace colleagues_test {
namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::EndOf;
using suite::test::kSharedGroup;
using suite::test::MayOpen;
using suite::test::ReadWholeFile;
using suite::test::SetAcl;
using suite::test::StartAs;
using suite::test::TestUser;
using suite::test::WriteWholeFile;
using wyqfile_test::KeptLeft;

// The writer of others' files, a colleague, and the files' owner.
const TestUser kT1{61004, 61004, {kSharedGroup}};
const TestUser kT2{61005, 61005, {kSharedGroup}};
const TestUser kT3{61006, 61006, {kSharedGroup}};
// Not of the group.
const TestUser kOutsider{61007, 61007, {}};

mode_t UmaskOf(const TestUser& user) { return user.uid == kT1.uid ? 077 : user.uid == kT2.uid ? 002 : 022; }

// Runs `work` as `user`, with that user's umask.
int As(const TestUser& user, const std::function<int()>& work, const std::string& temporary = "") {
  return EndOf(StartAs(
      user,
      [&] {
        ::umask(UmaskOf(user));
        return work();
      },
      temporary));
}

// Lines of client records, `count` of them, each of the same length.
std::string Clients(char mark, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%c%c%c%c client %06d amount %09d OUI\n", mark, mark, mark, mark, i, i * 7);
    text += line;
  }
  return text;
}

const std::string kOld = Clients('A', 3000);
const std::string kNew = Clients('B', 5000);
// A colleague's save that agrees with the killed write's new content up to
// a point, and differs after it.
const std::string kAgreeing = kNew.substr(0, 70000) + Clients('C', 3000).substr(70000);
// Past the old content and the record kept with it, in the third 64 KiB
// part of the write.
constexpr rlim_t kKilledAt = 150000;

// Writes `content` over `target` as the user, killed at kKilledAt.
int KilledWrite(const TestUser& user, const std::string& target, const std::string& content) {
  return As(user, [&] {
    wf::AtomicFile file(target);
    file.Write(content);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit noCore{0, 0};
    const rlimit fileSize{kKilledAt, kKilledAt};
    if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
    file.Commit();
    return 0;
  });
}

// The user's read through the helper: 0 and the content, or the refusal's
// reason.
struct Read {
  int answer = -1;  // 0 read, 1 refused
  std::string content;
};
Read ReadAs(const TestUser& user, const std::string& path, const std::string& into) {
  Read read;
  read.answer = As(user, [&] {
    try {
      WriteWholeFile(into, wf::ReadWhole(path));
      return 0;
    } catch (const wf::Error& e) {
      WriteWholeFile(into, e.what());
      return 1;
    }
  });
  read.content = ReadWholeFile(into);
  ::unlink(into.c_str());
  return read;
}

// Something unrelated the user does with the helper: a file of its own written.
int UnrelatedWrite(const TestUser& user, const std::string& own) {
  return As(user, [&] { return wf::TryWriteReplacing(own + "/notes.txt", "notes") ? 0 : 1; });
}

class ColleaguesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    scratch_ = std::make_unique<wyqfile_test::ScratchFolder>();
    base_ = scratch_->path();
    for (const TestUser* user : {&kT1, &kT2, &kT3}) {
      const std::string own = base_ + "/home" + std::to_string(user->uid);
      if (::mkdir(own.c_str(), 0700) != 0 || ::chown(own.c_str(), user->uid, user->gid) != 0) std::abort();
    }
  }
  void TearDown() override {
    scratch_.reset();
    for (const std::string& left : KeptLeft()) wf::RemoveTree(left);
  }

  std::string Own(const TestUser& user) const { return base_ + "/home" + std::to_string(user.uid); }

  // The group's shared folder, T3's, setgid and group-writable; with a
  // default ACL when `acl` (false when the file system takes none).
  bool Share(const std::string& name, const char* acl = nullptr) {
    share_ = base_ + "/" + name;
    if (::mkdir(share_.c_str(), 0700) != 0 || ::chown(share_.c_str(), kT3.uid, kSharedGroup) != 0 ||
        ::chmod(share_.c_str(), 02775) != 0) {
      std::abort();
    }
    return acl == nullptr || (SetAcl(share_, acl) && SetAcl(share_, acl, true));
  }

  // T3's file in the share, as T3 made it.
  std::string OwnedFile(const std::string& content) {
    const std::string file = share_ + "/clients.txt";
    if (As(kT3, [&] {
          WriteWholeFile(file, content);
          return 0;
        }) != 0) {
      std::abort();
    }
    return file;
  }

  std::string Journal(const std::string& file) const {
    return file.substr(0, file.rfind('/')) + "/." + file.substr(file.rfind('/') + 1) + ".wyqfile-kept";
  }

  std::unique_ptr<wyqfile_test::ScratchFolder> scratch_;
  std::string base_;
  std::string share_;
};

// Who may open a file, for reading and for writing: T1, T2, T3, an outsider.
std::string WhoMayOpen(const std::string& path) {
  std::string who;
  for (const TestUser& user : {kT1, kT2, kT3, kOutsider}) {
    who += MayOpen(user, path, O_RDONLY) ? "r" : "-";
    who += MayOpen(user, path, O_WRONLY) ? "w" : "-";
    who += " ";
  }
  return who;
}

// A colleague's write killed part-way in the shared folder: its old content
// lies beside the file, granting no more than the file does, whatever the
// writer's umask or the folder's default ACL; the next read, save or lock
// by any of the group puts it back before anything else. A confirmed save
// made since (one that agrees with the killed write's new content up to a
// point, or the owner's save by a rename) survives the killed writer's next
// use of the helper. Before, the old content lay in the writer's home,
// where the others did not look: they read the mix as whole, and the
// writer's next process put the old content back over their saves.
TEST_F(ColleaguesTest, AColleagueFindsTheOldContentOfAKilledWriteInPlace) {
  enum class Next { kColleagueReads, kColleagueSaves, kOwnerSaves, kOwnerLocks };
  struct Case {
    const char* what;
    const char* acl;  // the folder's default ACL
    mode_t mode;      // the file's
    Next next;
  };
  const char* const kAcl = "u::rwx,g::rwx,u:61007:r-x,m::rwx,o::---";
  const Case cases[] = {
      {"a colleague reads it", nullptr, 0664, Next::kColleagueReads},
      {"a colleague reads it, in a folder with a default ACL", kAcl, 0660, Next::kColleagueReads},
      {"a colleague saves it", nullptr, 0660, Next::kColleagueSaves},
      {"its owner saves it", kAcl, 0660, Next::kOwnerSaves},
      {"its owner locks it", nullptr, 0664, Next::kOwnerLocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!Share(std::string("share") + std::to_string(&c - cases), c.acl)) GTEST_SKIP() << "no ACL here";
    const std::string file = OwnedFile(kOld);
    ASSERT_EQ(0, ::chmod(file.c_str(), c.mode));
    const std::string mayOpenFile = WhoMayOpen(file);
    ASSERT_EQ(128 + SIGXFSZ, KilledWrite(kT1, file, kNew));
    ASSERT_TRUE(kOld != ReadWholeFile(file)) << "the kill did not tear the file";
    EXPECT_EQ(mayOpenFile, WhoMayOpen(Journal(file))) << "the old content is open to others than the file";

    std::string expected = kOld;
    switch (c.next) {
      case Next::kColleagueReads: {
        const Read read = ReadAs(kT2, file, Own(kT2) + "/read");
        EXPECT_EQ(0, read.answer) << read.content.substr(0, 200);
        EXPECT_TRUE(read.content == kOld) << "read " << read.content.substr(0, 40);
        break;
      }
      case Next::kColleagueSaves:
        EXPECT_EQ(0, As(kT2, [&] { return wf::TryWriteReplacing(file, kAgreeing) ? 0 : 1; }));
        expected = kAgreeing;
        break;
      case Next::kOwnerSaves:
        EXPECT_EQ(0, As(kT3, [&] { return wf::TryWriteReplacing(file, kAgreeing) ? 0 : 1; }));
        expected = kAgreeing;
        break;
      case Next::kOwnerLocks:
        EXPECT_EQ(0, As(kT3, [&] {
          const wf::FileLock lock(file, wf::FileLock::Kind::Shared);
          return 0;
        }));
        break;
    }
    // The killed writer's next, unrelated use of the helper.
    EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
    EXPECT_TRUE(ReadWholeFile(file) == expected) << "the file holds " << ReadWholeFile(file).substr(0, 40);
    EXPECT_EQ(std::vector<std::string>{"clients.txt"}, AllFolderEntries(share_));
    EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
  }
}

// The shared folder renamed, moved away, or out of reach between the kill
// and the killed writer's next use of the helper: nothing of the old
// content goes; once the file is reached again (under the folder's new name
// or its old one), its next reader gets the old content. Before, the only
// copy of the old content was removed whenever its file could not be
// examined, and the file stayed torn for good.
TEST_F(ColleaguesTest, TheOldContentStaysWhileItsFileIsOutOfReach) {
  enum class Meanwhile { kRenamedBack, kMovedAway, kOutOfReach };
  for (const Meanwhile meanwhile : {Meanwhile::kRenamedBack, Meanwhile::kMovedAway, Meanwhile::kOutOfReach}) {
    SCOPED_TRACE(static_cast<int>(meanwhile));
    Share("share" + std::to_string(static_cast<int>(meanwhile)));
    const std::string file = OwnedFile(kOld);
    ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
    ASSERT_EQ(128 + SIGXFSZ, KilledWrite(kT1, file, kNew));
    const std::string moved = share_ + ".moved";
    if (meanwhile == Meanwhile::kOutOfReach) {
      ASSERT_EQ(0, ::chmod(share_.c_str(), 0));
    } else {
      ASSERT_EQ(0, ::rename(share_.c_str(), moved.c_str()));
    }
    EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
    if (meanwhile == Meanwhile::kOutOfReach) {
      ASSERT_EQ(0, ::chmod(share_.c_str(), 02775));
    } else if (meanwhile == Meanwhile::kRenamedBack) {
      ASSERT_EQ(0, ::rename(moved.c_str(), share_.c_str()));
    }
    const std::string now = meanwhile == Meanwhile::kMovedAway ? moved + "/clients.txt" : file;
    const Read read = ReadAs(kT2, now, Own(kT2) + "/read");
    EXPECT_EQ(0, read.answer) << read.content.substr(0, 200);
    EXPECT_TRUE(read.content == kOld) << "read " << read.content.substr(0, 40);
    EXPECT_TRUE(ReadWholeFile(now) == kOld);
    EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
    EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
    wf::RemoveTree(moved);
  }
}

// The file made read-only by its owner after the kill, or no longer
// writable by the killed writer: a colleague's read is refused with the
// reason, the file and its old content as they were; once the writer may
// write it again, the next read gets the old content.
TEST_F(ColleaguesTest, AKilledWriteOfAFileMadeReadOnlySinceRefusesItsReaders) {
  const std::pair<mode_t, const char*> cases[] = {{0444, "cannot be put back"},
                                                  {0644, "was left by a user who may not write the file"}};
  for (const auto& [mode, reason] : cases) {
    SCOPED_TRACE(mode);
    Share("share" + std::to_string(mode));
    const std::string file = OwnedFile(kOld);
    ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
    ASSERT_EQ(128 + SIGXFSZ, KilledWrite(kT1, file, kNew));
    const std::string torn = ReadWholeFile(file);
    ASSERT_TRUE(torn != kOld) << "the kill did not tear the file";
    ASSERT_EQ(0, ::chmod(file.c_str(), mode));
    for (const TestUser* reader : {&kT2, &kT3}) {
      const Read refused = ReadAs(*reader, file, Own(*reader) + "/read");
      EXPECT_EQ(1, refused.answer) << "read " << refused.content.substr(0, 40);
      EXPECT_NE(std::string::npos, refused.content.find(reason)) << refused.content.substr(0, 300);
    }
    EXPECT_TRUE(ReadWholeFile(file) == torn);
    ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
    const Read read = ReadAs(kT2, file, Own(kT2) + "/read");
    EXPECT_EQ(0, read.answer) << read.content.substr(0, 200);
    EXPECT_TRUE(read.content == kOld);
    EXPECT_EQ(std::vector<std::string>{"clients.txt"}, AllFolderEntries(share_));
  }
}

// A folder that takes no file of the writer's (the owner's, 2755, with a
// file anyone may write): the old content lies in the writer's own write
// folder, which the others do not reach, and the file's mark refuses their
// reads until the writer's next use puts it back. A copy that could not be
// put back (the file made read-only) goes once its owner replaced the file.
TEST_F(ColleaguesTest, AFolderTakingNothingRefusesOthersUntilTheWriterPutsBack) {
  Share("share");
  ASSERT_EQ(0, ::chmod(share_.c_str(), 02755));
  const std::string file = OwnedFile(kOld);
  ASSERT_EQ(0, ::chmod(file.c_str(), 0666));
  if (::setxattr(file.c_str(), "user.probe", "1", 1, 0) != 0) GTEST_SKIP() << "no extended attribute here";
  ::removexattr(file.c_str(), "user.probe");
  ASSERT_EQ(128 + SIGXFSZ, KilledWrite(kT1, file, kNew));
  const Read refused = ReadAs(kT2, file, Own(kT2) + "/read");
  EXPECT_EQ(1, refused.answer) << "read " << refused.content.substr(0, 40);
  EXPECT_NE(std::string::npos, refused.content.find("which only the writer's processes reach"))
      << refused.content.substr(0, 200);
  EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
  const Read read = ReadAs(kT2, file, Own(kT2) + "/read");
  EXPECT_EQ(0, read.answer) << read.content.substr(0, 200);
  EXPECT_TRUE(read.content == kOld);
  EXPECT_EQ(std::vector<std::string>{}, KeptLeft());

  // Given up, then replaced by its owner outside the suite.
  ASSERT_EQ(128 + SIGXFSZ, KilledWrite(kT1, file, kNew));
  ASSERT_EQ(0, ::chmod(file.c_str(), 0444));
  EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
  EXPECT_EQ(1u, KeptLeft().size());
  const std::string replacement = share_ + "/replacement";
  WriteWholeFile(replacement, "whole");
  ASSERT_EQ(0, ::rename(replacement.c_str(), file.c_str()));
  EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
  EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
  EXPECT_EQ("whole", ReadWholeFile(file));
}

// The record a write in place keeps beside `file`, as a colleague who knows
// its form would forge it: `phase`, the file as it is now, and `old` as the
// old content to put back; `fresh` named as the new content's file.
std::string ForgedJournal(const std::string& file, char phase, const std::string& old, const std::string& fresh) {
  const auto identity = [](const std::string& path, struct stat& info) {
    struct statx x {};
    if (::lstat(path.c_str(), &info) != 0 || ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &x) != 0) {
      std::abort();
    }
    const bool born = (x.stx_mask & STATX_BTIME) != 0;
    return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + (born ? " 1 " : " 0 ") +
           std::to_string(born ? x.stx_btime.tv_sec : 0) + " " + std::to_string(born ? x.stx_btime.tv_nsec : 0);
  };
  struct stat info {};
  const std::string folder = identity(file.substr(0, file.rfind('/')), info);
  const std::string freshFile = fresh.empty() ? "0 0 0 0 0" : identity(fresh, info);
  const std::string itself = identity(file, info);
  char progress[128];
  std::snprintf(progress, sizeof progress, "%c %020lld %020lld %020lld %020llu %09ld", phase, 0LL, 0LL,
                static_cast<long long>(info.st_size), static_cast<unsigned long long>(info.st_mtim.tv_sec),
                static_cast<long>(info.st_mtim.tv_nsec));
  std::string text;
  for (const std::string& field : {std::string("wyqfile kept write 3"), file.substr(file.rfind('/') + 1), file, folder,
                                   itself, std::to_string(old.size()), fresh, freshFile, std::string(),
                                   std::string("elsewhere"), std::string("0"), std::string(progress)}) {
    text += field;
    text += '\0';
  }
  return text + old;
}

// A colleague forges the record of a killed write in place beside a file
// of the shared folder: as old content to put back over a file the
// colleague may not write (0644), or as an ended or cut write naming
// another file of the folder as its new content (a sticky folder, where
// the colleague may not remove it: another user's file, or the temporary
// file of another file's write). The file's owner's next read is refused,
// naming the record, where the file may hold a killed write's content;
// nothing changes. Before, the owner's read wrote the forged content into
// the file, or removed the other file.
TEST_F(ColleaguesTest, ARecordForgedByAColleagueIsNotActedOn) {
  struct Case {
    const char* what;
    mode_t folder;
    mode_t file;
    char phase;
    const char* fresh;  // the other file named as the new content's, T3's
    bool refused;
  };
  const Case cases[] = {
      {"old content to put back", 02775, 0644, 'C', nullptr, true},
      {"an ended write naming another file", 03775, 0644, 'W', "ledger.txt", false},
      {"a write being cut naming another file", 03775, 0644, 'T', "ledger.txt", true},
      {"an ended write naming another file, by one who may write the file", 03775, 0664, 'W', "ledger.txt", false},
      {"an ended write naming another file's temporary file, by one who may write the file", 03775, 0664, 'W',
       ".ledger.txt.Ab12Cd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Share(std::string("share") + std::to_string(&c - cases));
    ASSERT_EQ(0, ::chmod(share_.c_str(), c.folder));
    const std::string file = OwnedFile(kOld);
    ASSERT_EQ(0, ::chmod(file.c_str(), c.file));
    const std::string other = share_ + "/" + (c.fresh != nullptr ? c.fresh : "ledger.txt");
    ASSERT_EQ(0, As(kT3, [&] {
      WriteWholeFile(other, "ledger");
      return 0;
    }));
    const std::string forged = ForgedJournal(file, c.phase, "forged", c.fresh != nullptr ? other : "");
    ASSERT_EQ(0, As(kT2, [&] {
      WriteWholeFile(Journal(file), forged);
      return 0;
    }));
    const Read read = ReadAs(kT3, file, Own(kT3) + "/read");
    if (c.refused) {
      EXPECT_EQ(1, read.answer) << "read " << read.content.substr(0, 40);
      EXPECT_NE(std::string::npos, read.content.find(Journal(file))) << read.content.substr(0, 300);
    } else {
      EXPECT_EQ(0, read.answer) << read.content.substr(0, 300);
      EXPECT_TRUE(read.content == kOld) << "read " << read.content.substr(0, 40);
    }
    EXPECT_TRUE(ReadWholeFile(file) == kOld) << "the file holds " << ReadWholeFile(file).substr(0, 40);
    EXPECT_EQ("ledger", ReadWholeFile(other));
    EXPECT_EQ(0, UnrelatedWrite(kT1, Own(kT1)));
    EXPECT_TRUE(ReadWholeFile(file) == kOld);
  }
}

// What the helper keeps beside a file is hidden, and told apart from the
// user's files.
TEST_F(ColleaguesTest, WhatIsKeptBesideAFileIsToldApart) {
  Share("share");
  const std::string file = OwnedFile(kOld);
  ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
  ASSERT_EQ(128 + SIGXFSZ, KilledWrite(kT1, file, kNew));
  const std::vector<std::string> names = AllFolderEntries(share_);
  ASSERT_EQ(2u, names.size());
  EXPECT_EQ(".clients.txt.wyqfile-kept", names[0]);
  EXPECT_TRUE(wf::IsKeptBeside(names[0]));
  EXPECT_FALSE(wf::IsKeptBeside(names[1]));
  const std::pair<const char*, bool> others[] = {
      {".clients.txt.a1B2c3", true}, {"clients.txt", false}, {".clients", false}, {".x.wyqfile-kepts", false}};
  for (const auto& [name, kept] : others) EXPECT_EQ(kept, wf::IsKeptBeside(name)) << name;
}


}  // namespace
}  // namespace colleagues_test
