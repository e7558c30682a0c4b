#include "put_back.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <vector>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "file_log.h"
#include "journal.h"
#include "kept_roots.h"
#include "kept_writes.h"
#include "mark.h"
#include "paths.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"
#include "wyqfile/file_lock.h"

namespace wyq::file {
namespace {

// What this process said once (a journal it was told of, a write folder
// it could not deal with): by path, their names being unique; never
// destroyed (a lock may be taken from an object destroyed at exit).
bool FirstTime(const std::string& what) {
  static auto* const guard = new std::mutex;
  static auto* const said = new std::set<std::string>;
  const std::lock_guard<std::mutex> held(*guard);
  return said->insert(what).second;
}
bool AlreadySeen(const std::string& what) {
  static auto* const guard = new std::mutex;
  static auto* const seen = new std::set<std::string>;
  const std::lock_guard<std::mutex> held(*guard);
  return !seen->insert(what).second;
}

enum class Verdict { kEnded, kPutBack, kReplaced, kKeep };
struct Judgement {
  Verdict verdict;
  std::string why;  // of a journal kept
};

// Whether a program outside the suite wrote the file since the write was
// killed: its size, or its modification time between two parts, is not
// what the write left. Unknowable once the machine started again: what the
// record said last may have been lost.
bool WrittenSince(const JournalRecord& record, const struct stat& info) {
  if (RebootedSince(record.writer)) return false;
  const Progress& told = record.progress;
  switch (told.phase) {
    case Progress::kCopying:
      if (told.from == told.to) {
        return info.st_size != told.size || info.st_mtim.tv_sec != told.modified.tv_sec ||
               info.st_mtim.tv_nsec != told.modified.tv_nsec;
      }
      return info.st_size < told.size || info.st_size > std::max(told.size, told.to);
    case Progress::kCutting: return info.st_size != told.from && info.st_size != told.size;
    default: return false;  // being put back: the file's size moves between the old one and the new one
  }
}

// What the journal of a write says of the file `path` it was written for.
Judgement Judge(const JournalRecord& record, const std::string& path) {
  if (!record.progress.Active()) return {Verdict::kEnded, {}};
  const std::string folder = FolderOf(path);
  Identity now;
  struct stat info {};
  if (!IdentityAt(folder, now, info)) {
    return {Verdict::kKeep, "its folder " + folder + " cannot be reached (" + wyq::system::Reason(errno) + ")"};
  }
  if (!SameFile(now, record.folder)) {
    return {Verdict::kKeep, "the folder " + folder + " cannot be told to be the one it was written in"};
  }
  if (!IdentityAt(path, now, info)) {
    if (errno == ENOENT) return {Verdict::kKeep, "no file has its name any more"};
    return {Verdict::kKeep, "the file cannot be examined (" + wyq::system::Reason(errno) + ")"};
  }
  switch (Compare(now, record.file)) {
    case Sameness::kSame: break;
    case Sameness::kOther: return {Verdict::kReplaced, {}};
    case Sameness::kUnknown: return {Verdict::kKeep, "the file cannot be told to be the one written"};
  }
  if (WrittenSince(record, info)) return {Verdict::kKeep, "a program other than the suite wrote the file since"};
  return {Verdict::kPutBack, {}};
}

// Tells the user once where old content that stays lies.
void Tell(Journal& journal, const std::string& why) {
  if (journal.record().told) return;
  if (!journal.MarkTold() && !FirstTime(journal.path())) return;
  LogError("the old content of " + journal.record().target + ", which a write in place killed part-way left, is kept in " +
           journal.path() + ": " + why + "; the file is used as it is");
}

// The new content's file where it lay beside the file (a write that turned
// to writing in place at its commit): nothing needs it any more.
void RemoveFreshBeside(const JournalRecord& record, const std::string& path) {
  // Only ever a temporary file of the helper's for this file
  // (".<name>.XXXXXX", the name shortened as the write shortens it).
  const std::string name = BaseOf(record.fresh);
  const std::string prefix = "." + record.base.substr(0, kMaxName - 8) + ".";
  if (record.fresh.empty() || FolderOf(record.fresh) != FolderOf(record.target) ||
      name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 || !IsKeptBeside(name) ||
      IsJournalName(name)) {
    return;
  }
  const std::string fresh = FolderOf(path) + "/" + BaseOf(record.fresh);
  Identity identity;
  struct stat info {};
  if (IdentityAt(fresh, identity, info) && SameFile(identity, record.freshFile)) ::unlink(fresh.c_str());
}

// A journal whose write ended, or whose file is gone: removed where the
// user may (it says what it is to whoever meets it otherwise).
void Discard(const Journal& journal, const std::string& writeFolder, const std::string& path) {
  RemoveFreshBeside(journal.record(), path);
  if (writeFolder.empty()) {
    ::unlink(journal.path().c_str());
  } else {
    RemoveWriteFolder(writeFolder);
  }
}

// Puts the old content back over the file `path`, which is marked with
// the journal when `marked`. Throws Error.
void PutBack(Journal& journal, const std::string& path, const std::string& writeFolder, bool marked) {
  const JournalRecord& record = journal.record();
  const Descriptor out(OpenRegular(path, O_RDWR));
  struct stat info {};
  if (::fstat(out.get(), &info) != 0) Fail("cannot examine", path, errno);
  if (Compare(IdentityOf(out.get(), path), record.file) == Sameness::kOther) return;
  // A file made read-only since is kept as its user marked it.
  if ((info.st_mode & 0222) == 0) Fail("the user may not write the file", path, EACCES);
  // Should this process die putting it back, the next one takes it from
  // what it leaves.
  if (journal.writable()) journal.Say({Progress::kPuttingBack, 0, 0, 0, {}});
  journal.PutOldContentOver(out.get(), path);
  // The access a write took away (a private or narrowing write), which
  // only the file's owner writes (a journal of anyone else gives none).
  FileAccess before;
  if (!record.access.empty() && journal.owner() == info.st_uid && FileAccess::Parse(record.access, before)) {
    before.GiveTo(out.get(), path);
    Sync(out.get(), path);
  }
  RemoveFreshBeside(record, path);
  journal.End(Progress::kPutBack);
  // The mark before the folder that would lead the next use to it.
  if (marked) ClearMark(path);
  if (!writeFolder.empty()) RemoveWriteFolder(writeFolder);
}

// Deals with the journal of a killed write of the file `path` (see
// put_back.h); `writeFolder` holds it, empty where it lies beside the file;
// `marked`: the file's mark names it. A mark goes before the journal that
// it names: should this process die in between, a mark left would name a
// journal that nothing leads to any more.
void DealWith(Journal& journal, const std::string& path, const std::string& writeFolder, const Judgement& judged,
              bool marked) {
  switch (judged.verdict) {
    case Verdict::kEnded:
    case Verdict::kReplaced:
      if (marked) ClearMark(path);
      Discard(journal, writeFolder, path);
      return;
    case Verdict::kKeep: Tell(journal, judged.why); return;
    case Verdict::kPutBack: break;
  }
  try {
    PutBack(journal, path, writeFolder, marked);
  } catch (const Error& e) {
    if (!writeFolder.empty()) MarkGivenUp(writeFolder);
    const std::string told = path + " holds what a write in place killed part-way left, and its old content (kept in " +
                             journal.path() + ") cannot be put back: " + e.what();
    if (FirstTime(journal.path())) LogError(told);
    throw Error(told, path, e.code());
  }
}

// Whether the folder of `path` can be examined.
bool FolderReached(const std::string& path) {
  struct stat info {};
  return ::lstat(FolderOf(path).c_str(), &info) == 0;
}

// Whether the journal beside `path` is still there, or cannot be told (its
// folder out of reach).
bool JournalMayBeBeside(const std::string& path) {
  struct stat info {};
  if (::lstat(JournalBeside(path).c_str(), &info) == 0) return true;
  return errno != ENOENT || !FolderReached(path);
}

// Whether `user` is a member of `group`: as the user database says, or,
// for a user it does not know, where `given` is that group (a group its
// file was given: one its maker is a member of, or its folder's).
bool MemberOf(uid_t user, gid_t group, gid_t given) {
  std::vector<char> buffer(16384);
  passwd entry {};
  passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return group == given;
  if (found->pw_gid == group) return true;
  std::vector<gid_t> groups(64);
  int count = static_cast<int>(groups.size());
  if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return group == given;
  }
  return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

// Whether `maker`, who left a journal of group `given` beside the file
// `path`, may write the file. A colleague who may only make files in the
// file's folder may leave a record there, as a killed write would have: it
// is never acted on (old content put over the file, a file it names
// removed).
bool LeftByAWriter(uid_t maker, gid_t given, const std::string& path) {
  if (maker == 0 || maker == ::geteuid()) return true;
  try {
    const FileAccess access = FileAccess::Of(path);
    // A file nobody may write (made read-only since): its put-back is refused as such.
    if ((access.mode() & 0222) == 0) return true;
    return access.LetsWrite(maker, [&](gid_t group) { return MemberOf(maker, group, given); });
  } catch (const Error&) {
    return false;
  }
}

// The journals of killed writes of one file found under its lock, each
// with what its record says of the file.
struct Found {
  std::unique_ptr<Journal> journal = std::make_unique<Journal>();
  std::string writeFolder;  // that holds it, to go with it; empty beside the file, or another user's
  Judgement judged{Verdict::kKeep, {}};
};
struct Survey {
  std::vector<Found> found;
  // The file's mark names no journal left to deal with (its journal gone,
  // or found and dealt with): it goes.
  bool markLeft = false;
  std::string mark;
  // This user's write folders of gone writers of the file that hold no
  // journal: they go once nothing is left beside the file.
  std::vector<std::string> writeFolders;
};

// Whether `journal` lies in one of this user's kept folders.
bool OwnKept(const std::string& journal) {
  for (const std::string& root : KeptRoots()) {
    if (journal.compare(0, root.size() + 1, root + "/") == 0) return true;
  }
  return false;
}

// The journals of killed writes of the file `path`, open as `locked`: the
// one beside it, whichever user's write left it; the one its mark names;
// and this user's, where the file's folder took none. `held`: whether one
// may be from a write still at work (a file system that takes no lock).
// Throws Error where the file may hold what a killed write left and its
// journal cannot be reached.
Survey SurveyOf(const std::string& path, int locked, Held held) {
  Survey survey;
  const Identity file = IdentityOf(locked, path);
  const auto gone = [held](const JournalRecord& record) {
    return held != Held::kNoLocks || WriterOf(record.writer) == Writer::kGone;
  };
  const auto judged = [&](Found& found, const std::string& writeFolder) {
    for (const Found& before : survey.found) {
      if (before.journal->path() == found.journal->path()) return;
    }
    found.writeFolder = writeFolder;
    found.judged = Judge(found.journal->record(), path);
    survey.found.push_back(std::move(found));
  };
  const std::string beside = JournalBeside(path);
  {
    Found found;
    int code = 0;
    switch (found.journal->Open(beside, code)) {
      case Journal::Read::kNone: break;
      case Journal::Read::kUnfinished:
        // Its maker stopped before the file was touched (under the lock,
        // nobody is making it now): nothing is kept in it.
        if (held != Held::kNoLocks) ::unlink(beside.c_str());
        break;
      case Journal::Read::kUnreadable:
        // The file may hold what a killed write left: not used before it is known.
        if (code != 0) Fail("cannot read the old content of a write in place, kept in", beside, code);
        if (FirstTime(beside)) {
          LogError("cannot read " + beside + " as the old content of a write in place of " + path +
                   ": it is left as it is");
        }
        break;
      case Journal::Read::kRead:
        if (found.journal->record().base != BaseOf(path) || !gone(found.journal->record())) break;
        if (LeftByAWriter(found.journal->owner(), found.journal->group(), path)) {
          judged(found, {});
        } else if (found.journal->record().progress.Active()) {
          // Not known whole, nor to be mended from there: not used before it is known.
          throw Error(path + " may hold what a write in place killed part-way left, but the record of it, " + beside +
                          ", was left by a user who may not write the file: it is not acted on, and the file is refused "
                          "while it is there (should that user have written it, giving that user the right to write "
                          "the file again lets the next use put its old content back)",
                      path, EACCES);
        } else if (FirstTime(beside)) {
          LogError(beside + " was left beside " + path + " by a user who may not write the file: it is left as it is");
        }
        break;
    }
  }
  survey.mark = MarkOf(locked);
  if (!survey.mark.empty() && survey.mark != beside) {
    Found found;
    int code = 0;
    const Journal::Read read = found.journal->Open(survey.mark, code);
    struct stat info {};
    if (read == Journal::Read::kRead && Compare(found.journal->record().file, file) != Sameness::kOther) {
      if (gone(found.journal->record())) {
        const bool own = BaseOf(survey.mark) == kJournalHere && OwnKept(survey.mark);
        judged(found, own ? FolderOf(survey.mark) : std::string());
      }
    } else if (read == Journal::Read::kRead || read == Journal::Read::kUnfinished ||
               (read == Journal::Read::kUnreadable && code == 0) ||
               (read == Journal::Read::kNone &&
                (::lstat(FolderOf(survey.mark).c_str(), &info) == 0 || OwnKept(survey.mark)))) {
      // A journal of another file, one that cannot tell, or none any more.
      survey.markLeft = true;
    } else {
      // A colleague's journal out of reach: the file is not used before its
      // writer's processes put it back.
      const int why = code != 0 ? code : EACCES;
      throw Error(path + " may hold what a write in place killed part-way left: its old content is kept in " +
                      survey.mark + ", which only the writer's processes reach (" + wyq::system::Reason(why) +
                      "); they put it back at their next use of the suite",
                  path, why);
    }
  }
  EachGoneWrite(BaseOf(path), [&](GoneWrite& write) {
    Found found;
    int code = 0;
    switch (found.journal->Open(write.path + "/" + kJournalHere, code)) {
      case Journal::Read::kRead:
        if (Compare(found.journal->record().file, file) != Sameness::kOther) judged(found, write.path);
        break;
      case Journal::Read::kNone:
      case Journal::Read::kUnfinished: {
        Identity written;
        struct stat info {};
        if (IdentityAt(write.file, written, info) && SameFile(written, file)) survey.writeFolders.push_back(write.path);
        break;
      }
      case Journal::Read::kUnreadable: break;
    }
  });
  return survey;
}

// The write folders of gone writers of the file `path` that hold nothing
// more to deal with.
void RemoveDone(const Survey& survey, const std::string& path) {
  if (JournalMayBeBeside(path)) return;
  for (const std::string& folder : survey.writeFolders) RemoveWriteFolder(folder);
}

// What the gone writer of a write folder left, for a file nobody uses.
void Sweep(GoneWrite& gone) {
  if (AlreadySeen(gone.path)) return;
  if (gone.earlier) {
    LogError("the old content of a write in place that an earlier release kept in " + gone.path +
             " is left as it is: should its file be torn, put it back from there");
    return;
  }
  std::string target = gone.file;
  std::optional<Judgement> judged;  // of the journal in the folder
  {
    Journal kept;
    int code = 0;
    switch (kept.Open(gone.path + "/" + kJournalHere, code)) {
      case Journal::Read::kUnreadable:
        LogError("cannot read the record of a write in place kept in " + gone.path + ": it is left as it is");
        return;
      case Journal::Read::kRead:
        judged = Judge(kept.record(), kept.record().target);
        if (judged->verdict == Verdict::kEnded || judged->verdict == Verdict::kReplaced) {
          Discard(kept, gone.path, kept.record().target);
          if (judged->verdict == Verdict::kReplaced) return;
          // The file's mark, which still names the journal where its writer
          // died before it took it off, goes under the file's lock (no wait:
          // being used, its user takes it off).
          try {
            const FileLock lock(kept.record().target, FileLock::Kind::Exclusive, std::chrono::milliseconds(0));
          } catch (const Error&) {
            // Told by the lock, or left to the file's user.
          }
          return;
        }
        target = kept.record().target;
        // A journal kept is told of by the file's lock, which takes its
        // mark off; or here, where the file cannot be reached.
        if (judged->verdict == Verdict::kKeep && !FolderReached(target)) {
          Tell(kept, judged->why);
          return;
        }
        break;
      case Journal::Read::kUnfinished:
        // Its writer died before it touched its file.
        RemoveWriteFolder(gone.path);
        return;
      case Journal::Read::kNone:
        // Its writer died before it touched its file; or its file's folder
        // went (renamed, out of reach) with the journal beside the file,
        // which the file's next lock finds there.
        if (target.empty() || !FolderReached(target)) {
          RemoveWriteFolder(gone.path);
          return;
        }
        break;
    }
  }
  // A put-back that failed is tried again by the file's next lock.
  if (gone.givenUp) return;
  // Let go of, so that the file's lock finds the folder gone.
  gone.lock.reset();
  try {
    // Taking the file's lock deals with what the write left, if nobody uses
    // the file (no wait).
    const FileLock lock(target, FileLock::Kind::Exclusive, std::chrono::milliseconds(0));
  } catch (const Error& e) {
    // Being used (by another process, or by this thread under a lock of its
    // own): its user deals with it. Otherwise told by the lock.
    const bool used = e.code() == EWOULDBLOCK || e.code() == EDEADLK;
    if (!used && judged && judged->verdict == Verdict::kPutBack) MarkGivenUp(gone.path);
    return;
  }
  // What the write left beside the file, and its mark, dealt with.
  if (!judged && !JournalMayBeBeside(target)) RemoveWriteFolder(gone.path);
}

}  // namespace

bool KilledWriteLeftOn(const std::string& path, int locked) {
  Survey survey = SurveyOf(path, locked, Held::kShared);
  bool left = false;
  for (Found& found : survey.found) {
    switch (found.judged.verdict) {
      // A write that ended leaves nothing to put back: its journal goes now,
      // or after the file's mark under the lock taken exclusive.
      case Verdict::kEnded:
      case Verdict::kReplaced:
        if (found.journal->path() != survey.mark) Discard(*found.journal, found.writeFolder, path);
        break;
      case Verdict::kKeep: Tell(*found.journal, found.judged.why); break;
      case Verdict::kPutBack: left = true; break;
    }
    if (found.journal->path() == survey.mark) survey.markLeft = true;
  }
  if (!left) RemoveDone(survey, path);
  // A mark to take off, which only a user who may write the file may do.
  return left || (survey.markLeft && ::access(path.c_str(), W_OK) == 0);
}

void PutBackKilledWrites(const std::string& path, int locked, Held held) {
  Survey survey = SurveyOf(path, locked, held);
  for (Found& found : survey.found) {
    DealWith(*found.journal, path, found.writeFolder, found.judged, found.journal->path() == survey.mark);
    // Put back, gone, or kept with the file used as it is: the mark goes.
    if (found.journal->path() == survey.mark) survey.markLeft = true;
  }
  if (survey.markLeft) ClearMark(path);
  RemoveDone(survey, path);
}

void RecoverKilledWrites() noexcept {
  // The file's lock a sweep takes comes back here.
  static thread_local bool running = false;
  if (running) return;
  running = true;
  try {
    EachGoneWrite(std::string(), Sweep);
  } catch (...) {
    // A kept folder that cannot be looked at, no memory: left for a later use.
  }
  running = false;
}

}  // namespace wyq::file
