// Worlds of users, folders, files and links drawn from a seed, and writes of
// one file in them through the helper: alone, two at once (with a reader
// meanwhile), or failing (the file-size limit reached, killed there, a small
// kept folder). Each user's processes have a umask of their own (077, 002 or
// 022); colleagues of one group may share a setgid folder, with a default
// ACL now and then. A writer killed in place may have named the file from its
// working folder; the next process of its user may run in another
// environment (another TMPDIR, no runtime folder, the writer's wiped as at a
// logout), or already wait on the file's lock (to read it, or to change it)
// when the writer dies; another user may have written the file whole since,
// read it (through the helper, or under its lock), or saved it with a
// content that agrees with the killed write's new content up to a point;
// the file's folder may have been renamed, moved away or put out of reach
// before the writer's next use, and come back or not.
// A lone writer's file system may keep times of two seconds and give a file
// renamed in place the inode number the old one had, or take no lock. Run as
// root: every writer, reader and look at who may open the file is a child
// that became a test user. Each world is checked from outside the helper
// against what went in: the answer is what the rules on files give
// (written, or refused only where they refuse), every read gives, and the
// file holds, its old content or one writer's whole, the last confirmed
// one (a confirmed save survives the killed writer's next use; old content
// is not lost while its file is torn, wherever the folder went), who may
// read and write it, and its old content kept beside it, is as before,
// nothing is left behind, and no wait goes past the lock's guard.
//
// WYQFILE_WORLDS_SEED (the first world's seed) and WYQFILE_WORLDS (how many
// worlds, each with the next seed) replay or widen the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "scratch.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"

// Named: the test program compiles its files together.
namespace random_worlds_test {
namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::EndOf;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::ReadWholeFile;
using suite::test::RunAs;
using suite::test::StartAs;
using suite::test::TestUser;

constexpr gid_t kShared = suite::test::kSharedGroup;
constexpr gid_t kNobodys = suite::test::kNobodysGroup;
const TestUser kA = suite::test::kUserA;
const TestUser kB = suite::test::kUserB;
const TestUser kC{61003, 61003, {}};
// A third user of A's and B's group.
const TestUser kD{61004, 61004, {kShared}};
const TestUser kRoot{0, 0, {}};
const TestUser kUsers[] = {kA, kB, kC};
const TestUser kEveryone[] = {kA, kB, kC, kD};

// A small generator of our own, the same on every platform.
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
  size_t Between(size_t low, size_t high) { return low + Below(high - low + 1); }
  template <typename T, size_t N>
  const T& Of(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint64_t state_;
};

enum class Failure { kNone, kSizeLimit, kKilled, kSmallRoot };
enum class NextUse { kWriteAnother, kLock, kRead };
enum class Via { kName, kLinkBeside, kLinkElsewhere };
// A process of the killed writer's user that already waits on the file's
// lock when the writer dies: to read the file, or to change it under the
// lock.
enum class Waiter { kNone, kReader, kHolder };
// The file system of a lone writer's world.
enum class Disk { kPlain, kCoarse, kNoLocks };
// How another user reads the file after a kill: through the helper's read,
// or under the file's lock (shared, exclusive) by the system's.
enum class ReadBy { kReadWhole, kSharedLock, kExclusiveLock };
// What becomes of the file's folder between a kill and the killed writer's
// next use.
enum class Away { kNone, kRenamed, kMovedAway, kOutOfReach };

// What a write answered.
enum Answer { kWritten = 0, kRefused = 1, kTooLarge = 2, kNoSpace = 3, kOtherError = 4 };
constexpr int kKilledAnswer = 128 + SIGXFSZ;

struct Writer {
  TestUser user;
  wf::Access access = wf::Access::Shared;
  std::string content;
};

struct World {
  uint64_t seed = 0;
  uid_t folderOwner = 0;
  gid_t folderGroup = 0;
  mode_t folderMode = 0755;
  const char* folderAcl = nullptr;
  bool exists = true;
  uid_t fileOwner = 0;
  gid_t fileGroup = 0;
  mode_t fileMode = 0644;
  const char* fileAcl = nullptr;
  std::string old;
  Via via = Via::kName;
  uid_t linkOwner = 0;
  mode_t linksMode = 0755;  // of the folder of a link elsewhere
  bool hardLink = false;
  std::vector<Writer> writers;
  bool reader = false;
  Failure failure = Failure::kNone;
  rlim_t limit = 0;
  NextUse next = NextUse::kWriteAnother;
  Waiter waiter = Waiter::kNone;
  bool relative = false;   // the writer names the file from its working folder
  bool elsewhere = false;  // the next use in another environment, the writer's runtime folder wiped
  bool since = false;      // another user writes the file whole after the kill
  Disk disk = Disk::kPlain;
  // Drawn after the rest. The umask of each user's processes (022 where
  // none is drawn); A, B and D of one group sharing a setgid folder.
  std::map<uid_t, mode_t> umasks;
  bool shared = false;
  // After a kill, before the killed writer's next use, besides another
  // user's write since: another user reads the file; another user saves it
  // with a content that agrees with the killed write's new content up to a
  // point; the file's folder goes away (the writer's next use then comes
  // first), and comes back or not.
  std::optional<TestUser> colleague;
  ReadBy readBy = ReadBy::kReadWhole;
  std::optional<Writer> saver;
  size_t agreeing = 0;  // the saver's bytes that are the new content's
  Away away = Away::kNone;
  bool back = false;
};

std::string Content(Draw& draw, char letter, bool large) {
  const size_t size = large ? draw.Between(100000, 400000) : draw.Between(1, 8000);
  std::string content(size, letter);
  // A few bytes that differ between contents of one size.
  for (int i = 0; i < 8; ++i) content[draw.Below(size)] = static_cast<char>('0' + draw.Below(10));
  content.front() = letter;
  return content;
}

// What the machine does around a killed write: a waiter, a path from the
// writer's folder, another environment, another user's write since; and the
// file system of a lone writer.
void DrawTheMachine(Draw& draw, World& w) {
  if (w.failure == Failure::kKilled) {
    const Waiter waiters[] = {Waiter::kNone, Waiter::kNone, Waiter::kReader, Waiter::kHolder};
    w.waiter = draw.Of(waiters);
    w.relative = draw.Chance(35);
    w.elsewhere = draw.Chance(60);
    w.since = w.waiter == Waiter::kNone && draw.Chance(50);
  }
  const Disk disks[] = {Disk::kPlain, Disk::kPlain, Disk::kCoarse, Disk::kNoLocks};
  w.disk = w.writers.size() == 1 ? draw.Of(disks) : Disk::kPlain;
  if (w.disk == Disk::kNoLocks && w.waiter != Waiter::kNone) w.disk = Disk::kCoarse;
}

// The umask of each user's processes, other than 022 now and then.
void DrawUmasks(Draw& draw, World& w) {
  if (!draw.Chance(40)) return;
  const mode_t masks[] = {077, 002, 022};
  for (const TestUser& user : {kA, kB, kC, kD, kRoot}) w.umasks[user.uid] = draw.Of(masks);
}

// Colleagues of one group, now and then: A's file in a setgid folder of
// the group's (A's or D's) that its members may write, or not, or sticky;
// B or D writes it in place; of A, B and D one works with umask 077, one
// with 002, one with 022; the folder has a default ACL now and then (the
// file then has what it gives).
void DrawColleagues(Draw& draw, World& w) {
  w.shared = draw.Chance(50);
  if (!w.shared) return;
  const uid_t owners[] = {kA.uid, kD.uid};
  w.folderOwner = draw.Of(owners);
  w.folderGroup = kShared;
  const mode_t folderModes[] = {02775, 02775, 02770, 02755, 03775};
  w.folderMode = draw.Of(folderModes);
  w.fileGroup = kShared;
  const mode_t fileModes[] = {0664, 0660, 0666};
  w.fileMode = draw.Of(fileModes);
  w.folderAcl = nullptr;
  if (draw.Chance(35)) {
    w.folderAcl = (w.folderMode & 020) != 0 ? "u::rwx,g::rwx,u:61003:r-x,m::rwx,o::---"
                                            : "u::rwx,g::r-x,u:61003:r-x,m::r-x,o::---";
    w.fileAcl = "u::rw-,g::rw-,u:61003:r--,m::rw-,o::---";
  }
  const TestUser writers[] = {kB, kD};
  w.writers[0].user = draw.Of(writers);
  mode_t masks[] = {077, 002, 022};
  for (size_t i = 2; i > 0; --i) std::swap(masks[i], masks[draw.Below(i + 1)]);
  w.umasks = {{kA.uid, masks[0]}, {kB.uid, masks[1]}, {kD.uid, masks[2]}};
  // Killed once the old content is kept, while the new one goes over it,
  // where the new one is the larger.
  const size_t kept = w.old.size() + 2048;
  if (w.writers[0].content.size() > kept) w.limit = draw.Between(kept, w.writers[0].content.size() - 1);
}

// A content of another user that agrees with the killed write's new
// content up to a point (near where the size limit stops that write, half
// the time), then holds the old content's rest there (as the file torn
// there would), nothing more, or other bytes.
std::string Agreeing(Draw& draw, const World& w, size_t& upTo) {
  const std::string& fresh = w.writers[0].content;
  const auto size = static_cast<long long>(fresh.size());
  upTo = draw.Between(1, fresh.size());
  const long long near = static_cast<long long>(w.limit) + static_cast<long long>(draw.Below(1 << 17)) - (1 << 16);
  if (draw.Chance(50)) upTo = static_cast<size_t>(std::clamp<long long>(near, 1, size));
  std::string content = fresh.substr(0, upTo);
  switch (draw.Below(3)) {
    case 0:
      if (upTo < w.old.size()) content += w.old.substr(upTo);
      break;
    case 1: break;
    default: content += std::string(draw.Between(1, 5000), 'a');
  }
  // Another content than the killed write's.
  if (content == fresh) content += 'a';
  return content;
}

// What follows a kill besides what DrawTheMachine draws: another user's
// read, another user's save, the folder away; none where a waiter takes the
// file first.
void DrawAfterTheKill(Draw& draw, World& w) {
  if (w.failure != Failure::kKilled) return;
  std::vector<TestUser> others;
  for (const TestUser& user : kEveryone) {
    if (user.uid != w.writers[0].user.uid) others.push_back(user);
  }
  w.colleague.reset();
  w.saver.reset();
  w.away = Away::kNone;
  if (draw.Chance(50)) {
    w.colleague = others[draw.Below(others.size())];
    const ReadBy ways[] = {ReadBy::kReadWhole, ReadBy::kReadWhole, ReadBy::kSharedLock, ReadBy::kExclusiveLock};
    w.readBy = draw.Of(ways);
  }
  if (draw.Chance(50)) {
    const TestUser& user = others[draw.Below(others.size())];
    w.saver = Writer{user, wf::Access::Shared, Agreeing(draw, w, w.agreeing)};
  }
  if (draw.Chance(35)) {
    const Away aways[] = {Away::kRenamed, Away::kMovedAway, Away::kOutOfReach};
    w.away = draw.Of(aways);
    w.back = draw.Chance(50);
  }
  if (w.waiter != Waiter::kNone) {
    w.colleague.reset();
    w.saver.reset();
    w.away = Away::kNone;
  }
}

// A file-size limit for a world's writer: below, between or above its
// contents, never just above the old content, where the record a write in
// place keeps with it (less than 2 KiB) would decide.
rlim_t Limit(Draw& draw, const World& w) {
  const rlim_t limit = draw.Between(1024, std::max(w.old.size(), w.writers[0].content.size()) + 1024);
  return limit >= w.old.size() && limit < w.old.size() + 2048 ? w.old.size() + 2048 : limit;
}

World Make(uint64_t seed) {
  Draw draw(seed);
  World w;
  w.seed = seed;
  const uid_t owners[] = {0, kA.uid, kA.uid, kB.uid};
  const gid_t folderGroups[] = {0, kA.gid, kShared, kNobodys};
  const mode_t folderModes[] = {0755, 0775, 0777, 01777, 01777, 01775, 02775, 0770, 0711, 0555};
  w.folderOwner = draw.Of(owners);
  w.folderGroup = draw.Of(folderGroups);
  w.folderMode = draw.Of(folderModes);
  if (draw.Chance(20)) w.folderAcl = "u::rwx,u:61001:rwx,u:61002:rwx,u:61003:r-x,g::r-x,m::rwx,o::r-x";
  w.exists = draw.Chance(85);
  const uid_t fileOwners[] = {kA.uid, kA.uid, kB.uid, kC.uid, 0};
  w.fileOwner = draw.Of(fileOwners);
  const gid_t fileGroups[] = {w.fileOwner, kShared, kNobodys, 0};
  w.fileGroup = draw.Of(fileGroups);
  const mode_t fileModes[] = {0600, 0644, 0664, 0666, 0660, 0640, 0604, 0602, 0620, 0444, 0400, 0200, 0646, 0606};
  w.fileMode = draw.Of(fileModes);
  const char* fileAcls[] = {"u::rw-,u:61002:rw-,g::r--,m::rw-,o::---",
                            "u::rw-,u:61003:rw-,u:61002:r--,g::---,m::rw-,o::---",
                            "u::rw-,g::rw-,g:61010:rw-,m::rw-,o::r--"};
  if (draw.Chance(20)) w.fileAcl = draw.Of(fileAcls);
  const Via vias[] = {Via::kName, Via::kName, Via::kName, Via::kLinkBeside, Via::kLinkElsewhere};
  w.via = draw.Of(vias);
  const uid_t linkOwners[] = {0, kA.uid, kB.uid, kC.uid};
  w.linkOwner = draw.Of(linkOwners);
  const mode_t linksModes[] = {0755, 01777};
  w.linksMode = draw.Of(linksModes);
  w.hardLink = w.exists && draw.Chance(25);
  const TestUser writers[] = {kA, kB, kB, kC, kC, kRoot};
  // Two writers at once over a file that is there (each one's answer then
  // does not hang on the other's), a reader with them now and then; or one
  // writer, failing now and then.
  const bool pair = w.exists && draw.Chance(35);
  if (pair) {
    // One large enough for the other to land while it is written.
    std::string larger = Content(draw, 'p', true);
    larger += std::string(draw.Between(1, 4) << 18, 'P');
    w.writers.push_back({draw.Of(writers), wf::Access::Shared, std::move(larger)});
    w.writers.push_back({draw.Of(writers), wf::Access::Shared, Content(draw, 'q', draw.Chance(50))});
    w.reader = draw.Chance(50);
    w.old = Content(draw, 'o', draw.Chance(50));
    DrawUmasks(draw, w);
    return w;
  }
  const bool largeNew = draw.Chance(50);
  const bool largeOld = draw.Chance(50);
  w.old = Content(draw, 'o', largeOld);
  w.writers.push_back({draw.Of(writers), draw.Chance(25) ? wf::Access::Private : wf::Access::Shared,
                       Content(draw, 'n', largeNew)});
  if (w.exists && draw.Chance(45)) {
    const Failure failures[] = {Failure::kSizeLimit, Failure::kKilled, Failure::kKilled, Failure::kSmallRoot};
    w.failure = draw.Of(failures);
    w.limit = Limit(draw, w);
    const NextUse nexts[] = {NextUse::kWriteAnother, NextUse::kLock, NextUse::kRead};
    w.next = draw.Of(nexts);
  }
  // Drawn last: the worlds of earlier seeds keep what they were.
  DrawTheMachine(draw, w);
  DrawUmasks(draw, w);
  DrawAfterTheKill(draw, w);
  return w;
}

// A world where a lone writer of another user's file, which a rename cannot
// replace for it, is killed writing it in place, on the machines users have.
World MakeKilled(uint64_t seed) {
  World w = Make(seed);
  Draw draw(seed ^ 0x6b696c6c6564ull);
  w.exists = true;
  w.fileOwner = kA.uid;
  const gid_t groups[] = {kA.gid, kShared};
  w.fileGroup = draw.Of(groups);
  const mode_t modes[] = {0666, 0646};
  w.fileMode = draw.Of(modes);
  w.fileAcl = nullptr;
  const TestUser writers[] = {kB, kC};
  w.writers = {{draw.Of(writers), wf::Access::Shared, Content(draw, 'n', draw.Chance(60))}};
  w.reader = false;
  w.failure = Failure::kKilled;
  w.limit = Limit(draw, w);
  DrawTheMachine(draw, w);
  // Drawn last, as in Make.
  DrawColleagues(draw, w);
  DrawAfterTheKill(draw, w);
  return w;
}

std::string Describe(const World& w) {
  std::ostringstream out;
  out << "world " << w.seed << ": folder " << w.folderOwner << ":" << w.folderGroup << " " << std::oct
      << w.folderMode << std::dec << (w.folderAcl ? " ACL" : "");
  if (w.exists) {
    out << "; file " << w.fileOwner << ":" << w.fileGroup << " " << std::oct << w.fileMode << std::dec
        << (w.fileAcl ? std::string(" ") + w.fileAcl : "") << ", " << w.old.size() << " bytes";
  } else {
    out << "; no file";
  }
  if (w.via != Via::kName) {
    out << "; through " << (w.via == Via::kLinkBeside ? "a link beside it" : "a link elsewhere") << " of "
        << w.linkOwner;
    if (w.via == Via::kLinkElsewhere) out << " in a folder " << std::oct << w.linksMode << std::dec;
  }
  if (w.hardLink) out << "; a hard link";
  for (const Writer& writer : w.writers) {
    out << "; writer " << writer.user.uid << (writer.access == wf::Access::Private ? " private" : "") << " "
        << writer.content.size() << " bytes";
  }
  if (w.reader) out << "; a reader";
  const char* failures[] = {"", "; the size limit at ", "; killed at ", "; a small kept folder, limit "};
  if (w.failure != Failure::kNone) out << failures[static_cast<int>(w.failure)] << w.limit;
  if (w.relative) out << ", the file named from the writer's folder";
  const char* waiters[] = {"", "; a reader waiting", "; a holder waiting to change it"};
  out << waiters[static_cast<int>(w.waiter)];
  if (w.elsewhere) out << "; the next use in another environment";
  if (w.since) out << "; written whole by another user since";
  const char* disks[] = {"", "; times of two seconds, inodes that come back", "; no lock"};
  out << disks[static_cast<int>(w.disk)];
  if (w.shared) out << "; A, B and D of one group share the folder";
  if (!w.umasks.empty()) {
    out << "; umasks";
    for (const auto& [uid, mask] : w.umasks) out << " " << uid << ":" << std::oct << mask << std::dec;
  }
  const char* ways[] = {"", " under a shared lock", " under an exclusive lock"};
  if (w.colleague) out << "; then " << w.colleague->uid << " reads it" << ways[static_cast<int>(w.readBy)];
  if (w.saver) {
    out << "; then " << w.saver->user.uid << " saves " << w.saver->content.size() << " bytes, the new content's up to "
        << w.agreeing;
  }
  const char* aways[] = {"", "renamed", "moved away", "out of reach"};
  if (w.away != Away::kNone) {
    out << "; its folder " << aways[static_cast<int>(w.away)] << " before the writer's next use"
        << (w.back ? ", then back" : "");
  }
  return out.str();
}

// What a user may do, asked of the system in one child that became the
// user: open the file for reading, for writing, make files in its folder.
enum Ability { kMayRead = 1, kMayWrite = 2, kMayMake = 4 };
int AbilitiesOf(const TestUser& user, const std::string& target, const std::string& folder) {
  return RunAs(user, [&] {
    int may = 0;
    for (const auto& [flags, ability] : {std::pair{O_RDONLY, kMayRead}, std::pair{O_WRONLY, kMayWrite}}) {
      const int fd = ::open(target.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0 && ::close(fd) == 0) may |= ability;
    }
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? may | kMayMake : may;
  });
}

// Whose abilities are looked at: A, B and C, and D where the world has D
// at work (each of them is a process made to look).
std::vector<TestUser> Lookers(const World& w) {
  std::vector<TestUser> users(std::begin(kUsers), std::end(kUsers));
  const auto atWork = [](const std::optional<TestUser>& user) { return user && user->uid == kD.uid; };
  if (w.shared || atWork(w.colleague) || (w.saver && w.saver->user.uid == kD.uid)) users.push_back(kD);
  return users;
}

// Who may open the file, for reading and for writing, of `users`.
std::string WhoMayOpen(const std::vector<TestUser>& users, const std::function<int(const TestUser&)>& abilities) {
  std::string who;
  for (const TestUser& user : users) {
    const int may = abilities(user);
    who += (may & kMayRead) != 0 ? "r" : "-";
    who += (may & kMayWrite) != 0 ? "w" : "-";
  }
  return who;
}

// The rules on files, from what the system lets each user do.
class Rules {
 public:
  Rules(const World& w, const std::string& folder, const std::string& target, const std::string& linkFolder)
      : w_(w), folder_(folder), target_(target), linkFolder_(linkFolder) {}

  static bool InGroup(const TestUser& user, gid_t group) {
    if (user.uid == 0 || user.gid == group) return true;
    for (const gid_t member : user.groups) {
      if (member == group) return true;
    }
    return false;
  }

  // A sticky folder anyone may write, and a thing in it of a user who is
  // neither `user` nor the folder's owner.
  static bool Planted(const std::string& folder, uid_t thing, const TestUser& user) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    return (info.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && thing != user.uid && thing != info.st_uid;
  }

  // The write goes in place: a rename cannot give the new file what the
  // old one grants. The file's group is one the new file may have when the
  // user is a member of it, or when the folder gives it to every file made
  // in it (setgid).
  bool InPlace(const TestUser& user) const {
    if (!w_.exists || user.uid == 0) return false;
    struct stat info {};
    const bool folderGives =
        ::stat(folder_.c_str(), &info) == 0 && (info.st_mode & S_ISGID) != 0 && info.st_gid == w_.fileGroup;
    return !(w_.fileOwner == user.uid && (InGroup(user, w_.fileGroup) || folderGives) &&
             (May(user) & kMayMake) != 0);
  }

  // A write in place of the user keeps the old content away from the file,
  // in the user's own write folder: the file's folder takes no file of the
  // user's, or is sticky and another's.
  bool KeptAway(const TestUser& user) const {
    struct stat info {};
    ::stat(folder_.c_str(), &info);
    return (May(user) & kMayMake) == 0 || ((info.st_mode & S_ISVTX) != 0 && info.st_uid != user.uid);
  }

  Answer Expected(const Writer& writer) const {
    const TestUser& user = writer.user;
    if (w_.via != Via::kName && Planted(linkFolder_, w_.linkOwner, user)) return kRefused;
    const int may = May(user);
    if (!w_.exists) return (may & kMayMake) != 0 ? kWritten : kRefused;
    struct stat info {};
    ::stat(target_.c_str(), &info);
    if ((info.st_mode & 0222) == 0 || (may & kMayWrite) == 0) return kRefused;
    if (Planted(folder_, w_.fileOwner, user)) return kRefused;
    if (InPlace(user)) {
      if ((may & kMayRead) == 0) return kRefused;
      const bool othersMay = w_.fileAcl != nullptr || (info.st_mode & 077) != 0;
      if (writer.access == wf::Access::Private && othersMay && w_.fileOwner != user.uid) return kRefused;
    }
    return kWritten;
  }

  // What the user may do before the writes.
  int May(const TestUser& user) const {
    auto known = may_.find(user.uid);
    if (known == may_.end()) known = may_.emplace(user.uid, AbilitiesOf(user, target_, folder_)).first;
    return known->second;
  }

 private:
  const World& w_;
  std::string folder_;
  std::string target_;
  std::string linkFolder_;
  mutable std::map<uid_t, int> may_;
};

int AnswerOf(const wf::Error& e) {
  switch (e.code()) {
    case EACCES: return kRefused;
    case EFBIG: return kTooLarge;
    case ENOSPC: return kNoSpace;
    default: return kOtherError;
  }
}

// Where a waiter is to be already waiting, the writer stops where it would
// be killed, to be killed there.
void StopHere(int) { ::raise(SIGSTOP); }

// One write through the helper, with the failure the world injects once
// the content is written (the limit then bites only what the commit writes);
// `ready` is called then too (false: the write is dropped).
int WriteOnce(const std::string& path, const Writer& writer, const World& w, const std::function<bool()>& ready) {
  try {
    wf::AtomicFile file(path, {writer.access, false});
    file.Write(writer.content);
    if (!ready()) return 8;
    if (w.failure == Failure::kSizeLimit || w.failure == Failure::kKilled) {
      const auto killed = w.waiter == Waiter::kNone ? SIG_DFL : StopHere;
      std::signal(SIGXFSZ, w.failure == Failure::kKilled ? killed : SIG_IGN);
      const rlimit noCore{0, 0};
      const rlimit fileSize{w.limit, w.limit};
      if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 9;
    }
    file.Commit();
    return kWritten;
  } catch (const wf::Error& e) {
    return AnswerOf(e);
  }
}

// `work` on the world's file system: its files (under /var/tmp, as the
// users' kept folders) are the plan's.
std::function<int()> OnItsDisk(const World& w, const std::function<int()>& work) {
  return [&w, work] {
    suite::test::faults::Plan plan;
    plan.under = "/var/tmp";
    plan.coarse_seconds = w.disk == Disk::kCoarse ? 2 : 0;
    plan.inode_by_name = w.disk == Disk::kCoarse;
    plan.flock_errno = w.disk == Disk::kNoLocks ? ENOLCK : 0;
    if (w.disk != Disk::kPlain) suite::test::faults::Set(plan);
    return work();
  };
}

// The first byte of a content, changed.
std::string Changed(std::string content) {
  content[0] = content[0] == 'X' ? 'Y' : 'X';
  return content;
}

// A process of the killed writer's user already waiting on the file's lock:
// it reads the file (0 when it reads `old`), or changes it under the lock
// (0 when it read `old` and wrote it changed).
int Wait(Waiter waiter, const std::string& target, const std::string& old) {
  try {
    if (waiter == Waiter::kReader) return wf::ReadWhole(target) == old ? 0 : 1;
    const wf::FileLock lock(target);
    const std::string read = ReadWholeFile(target);
    wf::WriteReplacing(target, Changed(read));
    return read == old ? 0 : 1;
  } catch (const wf::Error&) {
    return 2;
  }
}

// The next use of the helper by a writer that was killed.
int UseAgain(NextUse next, const std::string& target, const std::string& root) {
  try {
    switch (next) {
      case NextUse::kWriteAnother:
        wf::WriteReplacing(root + "/another", "x");
        return ::unlink((root + "/another").c_str()) == 0 ? 0 : 1;
      case NextUse::kLock: {
        const wf::FileLock lock(root + "/another");
        return 0;
      }
      case NextUse::kRead:
        wf::ReadWhole(target);
        return 0;
    }
  } catch (const wf::Error&) {
  }
  return 1;
}

// `work` with the umask the world gives the user's processes.
std::function<int()> Masked(const World& w, const TestUser& user, std::function<int()> work) {
  const auto drawn = w.umasks.find(user.uid);
  const mode_t mask = drawn == w.umasks.end() ? 022 : drawn->second;
  return [mask, work = std::move(work)] {
    ::umask(mask);
    return work();
  };
}

// A read of the file through the helper, or under its lock by the system's
// read: 0 with what it read said into `said`, or 1 with the refusal's
// reason.
int ReadThrough(ReadBy by, const std::string& target, const std::string& said) {
  std::string read;
  try {
    if (by == ReadBy::kReadWhole) {
      read = wf::ReadWhole(target);
    } else {
      const wf::FileLock lock(target,
                              by == ReadBy::kSharedLock ? wf::FileLock::Kind::Shared : wf::FileLock::Kind::Exclusive);
      const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) throw wf::Error(std::string("cannot open: ") + std::strerror(errno), target, errno);
      char buffer[1 << 16];
      for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        read.append(buffer, static_cast<size_t>(got));
      }
      ::close(fd);
    }
  } catch (const wf::Error& e) {
    suite::test::WriteWholeFile(said, e.what());
    return 1;
  }
  suite::test::WriteWholeFile(said, read);
  return 0;
}

// A write of the file through the helper: 0, or 1 with the refusal's
// reason said into `said`.
int SaveThrough(const std::string& target, const std::string& content, const std::string& said) {
  std::string why;
  if (wf::TryWriteReplacing(target, content, {}, &why)) return 0;
  suite::test::WriteWholeFile(said, why);
  return 1;
}

// What the worlds run did after their kills, for the summary.
struct AfterKills {
  int killed = 0;
  int beside = 0;  // the old content kept beside the file
  int read = 0;
  int refused = 0;  // reads refused
  int saved = 0;
  int away = 0;
};

class RandomWorldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    // Under /var/tmp, with the users' kept folders: a world's file system
    // plan covers both.
    scratch_.emplace("/var/tmp");
    base_ = scratch_->path();
    const std::string probe = base_ + "/acl";
    ASSERT_EQ(0, ::mkdir(probe.c_str(), 0700));
    acl_ = suite::test::SetAcl(probe, "u::rwx,g::---,o::---,u:61001:r-x,m::r-x");
    ::rmdir(probe.c_str());
    // Whether a file here keeps a mark (the helper marks a file whose old
    // content it keeps away from it).
    const std::string marked = base_ + "/marked";
    suite::test::WriteWholeFile(marked, "");
    xattr_ = ::setxattr(marked.c_str(), "user.probe", "1", 1, 0) == 0;
    ::unlink(marked.c_str());
  }

  // Makes the world on disk, runs its writes and checks it; answers the
  // faults found.
  std::vector<std::string> Run(const World& w);

  std::optional<wyqfile_test::ScratchFolder> scratch_;
  std::string base_;
  bool acl_ = false;
  bool xattr_ = false;
  AfterKills after_;
};

std::vector<std::string> RandomWorldsTest::Run(const World& w) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& what) { faults.push_back(what); };
  const std::string top = base_ + "/w" + std::to_string(w.seed);
  // The folder's parent: one of its own where the folder goes away after a
  // kill (the users' temporary folders stay within reach).
  const std::string home = w.away == Away::kNone ? top : top + "/up";
  const std::string folder = home + "/folder";
  const std::string target = folder + "/report.txt";
  const std::string links = top + "/links";
  const std::string others = top + "/others";
  if (::mkdir(top.c_str(), 0755) != 0 || (home != top && ::mkdir(home.c_str(), 0755) != 0) ||
      ::mkdir(folder.c_str(), 0700) != 0 || ::mkdir(links.c_str(), 0700) != 0 || ::mkdir(others.c_str(), 0755) != 0 ||
      ::chmod(links.c_str(), w.linksMode) != 0) {
    return {"cannot make the world"};
  }
  if (w.exists) {
    suite::test::WriteWholeFile(target, w.old);
    if (::chown(target.c_str(), w.fileOwner, w.fileGroup) != 0 || ::chmod(target.c_str(), w.fileMode) != 0) {
      return {"cannot make the file"};
    }
    if (w.fileAcl != nullptr && acl_) suite::test::SetAcl(target, w.fileAcl);
    if (w.hardLink && ::link(target.c_str(), (others + "/copy.txt").c_str()) != 0) return {"cannot make a hard link"};
  }
  if (::chown(folder.c_str(), w.folderOwner, w.folderGroup) != 0 || ::chmod(folder.c_str(), w.folderMode) != 0) {
    return {"cannot make the folder"};
  }
  if (w.folderAcl != nullptr && acl_) {
    suite::test::SetAcl(folder, w.folderAcl);
    suite::test::SetAcl(folder, w.folderAcl, true);
  }
  // The path the writers are given.
  std::string path = target;
  std::string linkFolder = folder;
  if (w.via != Via::kName) {
    linkFolder = w.via == Via::kLinkBeside ? folder : links;
    path = linkFolder + "/link.txt";
    const std::string to = w.via == Via::kLinkBeside ? "report.txt" : target;
    if (::symlink(to.c_str(), path.c_str()) != 0 || ::lchown(path.c_str(), w.linkOwner, w.linkOwner) != 0) {
      return {"cannot make the link"};
    }
  }

  const Rules rules(w, folder, target, linkFolder);
  const Grants before = GrantsOf(target);
  const std::vector<std::string> entriesBefore = AllFolderEntries(folder);
  const std::vector<TestUser> lookers = Lookers(w);
  const std::string mayOpenBefore =
      w.exists ? WhoMayOpen(lookers, [&](const TestUser& u) { return rules.May(u); }) : "";
  std::vector<int> expected;
  for (const Writer& writer : w.writers) expected.push_back(rules.Expected(writer));
  // A new file grants what one a plain program of the writer makes there.
  Grants made;
  if (!w.exists && expected[0] == kWritten) {
    const std::string model = folder + "/model.txt";
    const auto makes = [&] {
      const int fd = ::open(model.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
      return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
    };
    RunAs(w.writers[0].user, Masked(w, w.writers[0].user, makes));
    made = GrantsOf(model);
    ::unlink(model.c_str());
  }

  // Each user's temporary folder, one for all of that user's processes;
  // the folder where the user's writes in place keep old content a small
  // file system of its own when the world says so.
  std::vector<std::string> roots;
  std::vector<std::string> small;
  const auto rootOf = [&](const TestUser& user) {
    const std::string root = top + "/root" + std::to_string(user.uid);
    if (::access(root.c_str(), F_OK) != 0) {
      if (::mkdir(root.c_str(), 0700) != 0) return root;
      if (::chown(root.c_str(), user.uid, user.gid) != 0) fault("cannot give " + root);
      roots.push_back(root);
      const std::string kept = "/var/tmp/wyqfile-kept." + std::to_string(user.uid);
      if (w.failure == Failure::kSmallRoot && user.uid != 0 && ::mkdir(kept.c_str(), 0700) == 0) {
        if (::mount("tmpfs", kept.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0 ||
            ::chown(kept.c_str(), user.uid, user.gid) != 0) {
          fault("cannot make a small " + kept);
        }
        small.push_back(kept);
      }
    }
    return root;
  };

  // The failures a world injects, in place (nothing else writes what they bite).
  const Writer& first = w.writers[0];
  const bool inPlace = rules.InPlace(first.user);
  const bool bitten = w.old.size() > w.limit || first.content.size() > w.limit;
  if (w.failure != Failure::kNone && expected[0] == kWritten && inPlace) {
    if (w.failure == Failure::kSizeLimit && bitten) expected[0] = kTooLarge;
    if (w.failure == Failure::kKilled && bitten) expected[0] = kKilledAnswer;
    // The new content is made in the writer's write folder; the old content
    // is kept there only where it is kept away from the file.
    const bool oldThere = rules.KeptAway(first.user) && w.old.size() > 8000;
    if (w.failure == Failure::kSmallRoot && (oldThere || first.content.size() > 8000)) {
      expected[0] = kNoSpace;
    }
  }

  // A killed writer's runtime folder, and the temporary folder of its
  // user's processes in another environment.
  const std::string runtime = top + "/run" + std::to_string(first.user.uid);
  const std::string elsewhere = top + "/other" + std::to_string(first.user.uid);
  const bool killed = expected[0] == kKilledAnswer;
  // What the rules say of what follows a kill, asked while the folder is
  // where it was.
  const bool keptAway = killed && rules.KeptAway(first.user);
  const int colleagueMay = killed && w.colleague ? rules.May(*w.colleague) : 0;
  const int saverExpected = killed && w.saver ? rules.Expected(*w.saver) : kRefused;
  if (killed) {
    for (const std::string& made : {runtime, elsewhere}) {
      if (::mkdir(made.c_str(), 0700) != 0 || ::chown(made.c_str(), first.user.uid, first.user.gid) != 0) {
        return {"cannot make " + made};
      }
      roots.push_back(made);
    }
  }
  // The environment of the next process of the killed writer's user.
  const auto nextOne = [&](const std::function<int()>& work) {
    return OnItsDisk(w, [&, work] {
      if (!w.elsewhere) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      return work();
    });
  };
  const std::string nextRoot = w.elsewhere ? elsewhere : rootOf(first.user);

  std::vector<int> answers;
  std::set<std::string> whole = {w.old};
  bool waited = false;
  if (w.writers.size() == 1) {
    const auto write = OnItsDisk(w, [&] {
      if (killed) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      if (w.relative && ::chdir(top.c_str()) != 0) return 10;
      return WriteOnce(w.relative ? path.substr(top.size() + 1) : path, first, w, [] { return true; });
    });
    const pid_t writer = StartAs(first.user, Masked(w, first.user, write), rootOf(first.user));
    if (killed && w.waiter != Waiter::kNone) {
      int status = 0;
      if (::waitpid(writer, &status, WUNTRACED) != writer || !WIFSTOPPED(status)) return {"the writer did not stop"};
      const pid_t waiter =
          StartAs(first.user, Masked(w, first.user, nextOne([&] { return Wait(w.waiter, target, w.old); })), nextRoot);
      if (!wyqfile_test::WaitUntilItWaitsForALock(waiter)) fault("the waiter never waited");
      ::kill(writer, SIGKILL);
      answers.push_back(EndOf(writer) == 128 + SIGKILL ? kKilledAnswer : -1);
      if (w.elsewhere) wf::RemoveTree(runtime);
      if (EndOf(waiter) != 0) fault("the waiter did not read the old content whole");
      waited = true;
    } else {
      answers.push_back(EndOf(writer));
    }
  } else {
    // The first writer's commit and the reader start together; the
    // second's commit once the first (when the rules let it write) has
    // begun to put its content in the file.
    int pipes[2][2];
    if (::pipe(pipes[0]) != 0 || ::pipe(pipes[1]) != 0) return {"no pipe"};
    const auto waitFor = [&](int which) {
      char byte = 0;
      return ::read(pipes[which][0], &byte, 1) == 1;
    };
    std::vector<pid_t> children;
    for (size_t i = 0; i < 2; ++i) {
      const Writer& writer = w.writers[i];
      whole.insert(writer.content);
      children.push_back(
          StartAs(writer.user,
                  Masked(w, writer.user, [&, i] { return WriteOnce(path, writer, w, [&] { return waitFor(i); }); }),
                  rootOf(writer.user)));
    }
    pid_t reader = -1;
    if (w.reader) {
      const auto reads = [&] {
        if (!waitFor(0)) return 8;
        for (int read = 0; read < 8; ++read) {
          if (whole.count(wf::ReadWhole(target)) == 0) return 1;
        }
        return 0;
      };
      reader = StartAs(kRoot, Masked(w, kRoot, reads), rootOf(kRoot));
    }
    const std::string go(w.reader ? 2 : 1, 'g');
    if (::write(pipes[0][1], go.data(), go.size()) != static_cast<ssize_t>(go.size())) fault("cannot start");
    if (expected[0] == kWritten && !wyqfile_test::WaitUntilItBeginsWith(target, first.content.front())) {
      fault("the first writer never began");
    }
    if (::write(pipes[1][1], "g", 1) != 1) fault("cannot start");
    for (const pid_t child : children) answers.push_back(EndOf(child));
    if (reader >= 0 && EndOf(reader) != 0) fault("a read gave neither the old content nor a writer's whole one");
    for (const auto& ends : pipes) {
      ::close(ends[0]);
      ::close(ends[1]);
    }
  }
  for (size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] != expected[i]) {
      fault("writer " + std::to_string(w.writers[i].user.uid) + " answered " + std::to_string(answers[i]) +
            ", the rules give " + std::to_string(expected[i]));
    }
  }
  // Where the folder and the file are at the end: a folder that went away
  // after a kill may stay where it went.
  std::string folderNow = folder;
  std::string targetNow = target;
  // The last write confirmed after a kill.
  std::optional<std::string> since;
  if (answers[0] == kKilledAnswer && !waited) {
    if (w.elsewhere) wf::RemoveTree(runtime);
    ++after_.killed;
    // The old content kept beside the file may be opened by whoever may
    // open the file, nobody else, whatever the writer's umask or the
    // folder's default ACL.
    const std::string journal = folder + "/.report.txt.wyqfile-kept";
    struct stat kept {};
    if (::lstat(journal.c_str(), &kept) == 0) {
      ++after_.beside;
      const std::string mayOpen =
          WhoMayOpen(lookers, [&](const TestUser& u) { return AbilitiesOf(u, journal, folder); });
      if (mayOpen != mayOpenBefore) {
        fault("A, B, C (and D) may open the old content kept beside the file " + mayOpen + ", the file " +
              mayOpenBefore);
      }
    }
    // Another user may write the file whole meanwhile (not one a private
    // write made its owner's alone): the next use leaves that. Where the
    // killed write kept the old content beside the file, that user's write
    // puts it back first; where it kept it in its own write folder, which
    // that user does not reach, the file's mark refuses the write until the
    // writer's next use puts it back (the mark is set once the old content
    // is kept: a write killed before leaves none).
    for (const TestUser& user : kUsers) {
      const Writer other{user, wf::Access::Shared, "s" + std::string(5000 + user.uid % 7, 's')};
      if (!w.since || since || first.access == wf::Access::Private || user.uid == first.user.uid ||
          rules.Expected(other) != kWritten) {
        continue;
      }
      const auto writes = [&] {
        std::string why;
        if (wf::TryWriteReplacing(target, other.content, {}, &why)) return 0;
        return why.find("which only the writer's processes reach") != std::string::npos ? 2 : 1;
      };
      const int wrote = RunAs(user, Masked(w, user, OnItsDisk(w, writes)), rootOf(user));
      if (wrote == 1 || (wrote == 2 && !keptAway)) fault("another user's write since failed");
      if (wrote == 0) since = other.content;
    }
    // A user's work after the kill, as the world has it, with what it said
    // (read, or the reason of a refusal).
    const auto after = [&](const TestUser& user, const std::function<int(const std::string&)>& work,
                           std::string& said) {
      const bool writer = user.uid == first.user.uid;
      const std::string root = writer ? nextRoot : rootOf(user);
      const std::string into = root + "/said";
      const auto inIt = [&] { return work(into); };
      const int answer = RunAs(user, Masked(w, user, writer ? nextOne(inIt) : OnItsDisk(w, inIt)), root);
      said = ReadWholeFile(into);
      ::unlink(into.c_str());
      return answer;
    };
    const auto told = [](int answer, const std::string& said) {
      return answer == 0 ? std::to_string(said.size()) + " bytes, not the last whole content" : "refused: " + said;
    };
    // The folder away before the writer's next use (then one of another
    // file), and back or not.
    bool reached = true;
    const std::string awayAt = w.away == Away::kRenamed ? home + "/renamed" : others + "/folder";
    const auto comeBack = [&] {
      if (w.away == Away::kOutOfReach) {
        if (::chmod(home.c_str(), 0755) != 0) fault("cannot open the folder's parent again");
        reached = true;
      } else if (::rename(awayAt.c_str(), folder.c_str()) != 0) {
        fault("cannot move the folder back");
      } else {
        folderNow = folder;
        targetNow = target;
      }
    };
    if (w.away != Away::kNone) {
      ++after_.away;
      if (w.away == Away::kOutOfReach) {
        if (::chmod(home.c_str(), 0) != 0) return {"cannot close the folder's parent"};
        reached = false;
      } else {
        if (::rename(folder.c_str(), awayAt.c_str()) != 0) return {"cannot move the folder"};
        folderNow = awayAt;
        targetNow = awayAt + "/report.txt";
      }
      const NextUse next = w.next == NextUse::kRead ? NextUse::kLock : w.next;
      if (RunAs(first.user, Masked(w, first.user, nextOne([&] { return UseAgain(next, target, nextRoot); })),
                nextRoot) != 0) {
        fault("the next use of the helper, its file's folder away, failed");
      }
      if (w.back) comeBack();
    }
    // Another user's read, then another user's save, where the file is now.
    // A read gives the last whole content; it may be refused only where the
    // file is out of reach or the user may not read it, or, before anyone
    // wrote it whole, where the old content is kept away from the file (its
    // mark) or the user may not write it to put the old content back. A
    // save is confirmed wherever the rules let the user write the file; it
    // may be refused only out of reach, or for the mark.
    const bool marks = xattr_ || !keptAway;
    if (w.colleague && marks) {
      std::string said;
      const int read = after(
          *w.colleague, [&](const std::string& into) { return ReadThrough(w.readBy, targetNow, into); }, said);
      const bool mayRefuse =
          !reached || (colleagueMay & kMayRead) == 0 || (!since && (keptAway || (colleagueMay & kMayWrite) == 0));
      ++(read == 0 ? after_.read : after_.refused);
      if (!(read == 0 && said == since.value_or(w.old)) && !(read == 1 && mayRefuse)) {
        fault("another user's read after the kill gave " + told(read, said));
      }
    }
    if (w.saver && marks) {
      std::string said;
      const int saved = after(
          w.saver->user, [&](const std::string& into) { return SaveThrough(targetNow, w.saver->content, into); }, said);
      const bool mayRefuse =
          !reached || saverExpected != kWritten ||
          (!since && keptAway && said.find("which only the writer's processes reach") != std::string::npos);
      if (saved == 0) {
        ++after_.saved;
        since = w.saver->content;
      } else if (!(saved == 1 && mayRefuse)) {
        fault("another user's save after the kill failed: " + said);
      }
    }
    if (w.away == Away::kNone &&
        RunAs(first.user, Masked(w, first.user, nextOne([&] { return UseAgain(w.next, target, nextRoot); })),
              nextRoot) != 0) {
      fault("the next use of the helper failed");
    }
    // Its file reached again, the next reader gets the last whole content:
    // the killed writer's process, which reaches the old content wherever
    // it was kept.
    if (!reached) comeBack();
    if (w.colleague || w.saver || w.away != Away::kNone) {
      std::string said;
      const int read = after(
          first.user, [&](const std::string& into) { return ReadThrough(ReadBy::kReadWhole, targetNow, into); }, said);
      if (read != 0 || said != since.value_or(w.old)) fault("the killed writer's next read gave " + told(read, said));
    }
  }

  // What the file holds: the old content, or the whole content of the last
  // writer told it was written.
  std::set<std::string> may = {w.old};
  for (size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] == kWritten) may = {w.writers[i].content};
  }
  if (waited && w.waiter == Waiter::kHolder) may = {Changed(w.old)};
  if (since) may = {*since};
  struct stat info {};
  const bool there = ::lstat(targetNow.c_str(), &info) == 0;
  if (!there && (w.exists || !may.count(w.old))) fault("the file is gone");
  if (there && !(may.count(ReadWholeFile(targetNow)) == 1 && (w.exists || answers[0] == kWritten))) {
    fault("the file holds " + std::to_string(ReadWholeFile(targetNow).size()) + " bytes, neither the old content nor " +
          "a written one");
  }
  // Who may read and write it.
  const bool written = may.count(first.content) != 0;
  const bool madePrivate = written && w.writers.size() == 1 && first.access == wf::Access::Private;
  if (w.exists) {
    Grants wanted = before;
    if (madePrivate) {
      wanted.mode &= 0700;
      const char* bits[] = {"---", "--x", "-w-", "-wx", "r--", "r-x", "rw-", "rwx"};
      wanted.acl = std::string("user::") + bits[(wanted.mode >> 6) & 7] + "\ngroup::---\nother::---";
    }
    const Grants now = GrantsOf(targetNow);
    if (!(now == wanted)) {
      std::ostringstream text;
      text << "grants " << now << " instead of " << wanted;
      fault(text.str());
    }
    std::string mayOpen = mayOpenBefore;
    if (madePrivate) {
      for (size_t u = 0; u < lookers.size(); ++u) {
        if (lookers[u].uid != w.fileOwner) mayOpen.replace(2 * u, 2, "--");
      }
    }
    const std::string mayOpenNow =
        WhoMayOpen(lookers, [&](const TestUser& u) { return AbilitiesOf(u, targetNow, folderNow); });
    if (mayOpenNow != mayOpen) fault("A, B, C (and D) may open it " + mayOpenNow + ", not " + mayOpen);
  } else if (there) {
    Grants wanted = made;
    if (first.access == wf::Access::Private) {
      wanted.mode = 0600;
      wanted.acl = "user::rw-\ngroup::---\nother::---";
    }
    const Grants now = GrantsOf(targetNow);
    if (!(now == wanted)) {
      std::ostringstream text;
      text << "a new file grants " << now << " instead of " << wanted;
      fault(text.str());
    }
  }
  // The links stay, a hard link holds the old content or what the file
  // holds; nothing is left beside the file or in a temporary folder.
  const std::string pathNow = w.via == Via::kLinkBeside ? folderNow + "/link.txt" : path;
  if (w.via != Via::kName && (::lstat(pathNow.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))) {
    fault("the link is gone");
  }
  if (w.hardLink) {
    const std::string copy = ReadWholeFile(others + "/copy.txt");
    if (copy != w.old && copy != ReadWholeFile(targetNow) && whole.count(copy) == 0) {
      fault("the hard link holds neither the old content nor a written one");
    }
  }
  std::vector<std::string> entries = entriesBefore;
  if (!w.exists && there) {
    entries.push_back("report.txt");
    std::sort(entries.begin(), entries.end());
  }
  if (AllFolderEntries(folderNow) != entries) fault("other files left in the folder");
  for (const std::string& root : roots) {
    if (!AllFolderEntries(root).empty()) fault("files left in " + root);
  }
  for (const std::string& kept : small) {
    if (!AllFolderEntries(kept).empty()) fault("files left in " + kept);
    ::umount2(kept.c_str(), MNT_DETACH);
    ::rmdir(kept.c_str());
  }
  // Told, then removed: the next world starts with nothing kept.
  for (const std::string& left : wyqfile_test::KeptLeft(scratch_->path())) {
    fault("left in the kept folders: " + left);
    wf::RemoveTree(left);
  }
  wf::RemoveTree(top);
  return faults;
}

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : otherwise;
}

// What the worlds did after their kills.
void SayAfterKills(const AfterKills& after) {
  std::printf(
      "%d writes killed in place (%d keeping the old content beside the file): then %d reads and %d refusals "
      "of another user, %d saves of another user, %d folders away\n",
      after.killed, after.beside, after.read, after.refused, after.saved, after.away);
}

TEST_F(RandomWorldsTest, WritesKeepWhoMayUseTheFileAndLeaveOneWholeContent) {
  const uint64_t first = FromEnvironment("WYQFILE_WORLDS_SEED", 1);
  const uint64_t count = FromEnvironment("WYQFILE_WORLDS", 120);
  int pairs = 0;
  int failing = 0;
  int faulty = 0;
  // Worlds past the first ones that are run every time: a private write in
  // place killed once the file was its owner's alone; a write in place
  // killed, its file's folder out of reach before the writer's next use.
  std::vector<uint64_t> seeds = {1903, 582};
  for (uint64_t seed = first; seed < first + count; ++seed) seeds.push_back(seed);
  for (const uint64_t seed : seeds) {
    const World w = Make(seed);
    pairs += w.writers.size() > 1 ? 1 : 0;
    failing += w.failure != Failure::kNone ? 1 : 0;
    const std::vector<std::string> faults = Run(w);
    if (faults.empty()) continue;
    ++faulty;
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    ADD_FAILURE() << Describe(w) << all;
  }
  SayAfterKills(after_);
  std::printf("%zu worlds, from seed %llu (%d with two writers, %d with a failure): %d with faults\n", seeds.size(),
              static_cast<unsigned long long>(first), pairs, failing, faulty);
}

// Run apart from the worlds above (a suite of its own, in a process of its
// own). WYQFILE_KILLED_SEED and WYQFILE_KILLED_WORLDS as above.
class KilledWorldsTest : public RandomWorldsTest {};

TEST_F(KilledWorldsTest, WritesKilledInPlaceOnTheMachinesUsersHave) {
  const uint64_t first = FromEnvironment("WYQFILE_KILLED_SEED", 1);
  const uint64_t count = FromEnvironment("WYQFILE_KILLED_WORLDS", 60);
  int faulty = 0;
  // Worlds past the first ones that are run every time: another user's save
  // that agrees with the killed write's new content up to where the write
  // stopped, which looks like what the write left; the file's folder
  // renamed before the writer's next use, and not back.
  std::vector<uint64_t> seeds = {195, 425};
  for (uint64_t seed = first; seed < first + count; ++seed) seeds.push_back(seed);
  for (const uint64_t seed : seeds) {
    const World w = MakeKilled(seed);
    const std::vector<std::string> faults = Run(w);
    if (faults.empty()) continue;
    ++faulty;
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    ADD_FAILURE() << "killed " << Describe(w) << all;
  }
  SayAfterKills(after_);
  std::printf("%zu worlds of killed writes, from seed %llu: %d with faults\n", seeds.size(),
              static_cast<unsigned long long>(first), faulty);
}

}  // namespace
}  // namespace random_worlds_test
