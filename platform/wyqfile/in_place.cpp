#include "in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "file_log.h"
#include "journal.h"
#include "kept_roots.h"
#include "kept_writes.h"
#include "mark.h"
#include "paths.h"
#include "planted.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {
namespace {

// A folder whose files its writers' colleagues may not remove (sticky):
// a journal there would outlive what puts it back.
bool Sticky(const std::string& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) != 0 || ((info.st_mode & S_ISVTX) != 0 && info.st_uid != ::geteuid());
}

// Keeps the old content of the file open as `target` in its journal:
// beside the file, where its folder takes it, granting no more than the
// file; else in the write folder `writeFolder`, the user's alone, the file
// marked with it (mark.h). Answers whether the file is marked.
bool KeepOldContent(Journal& journal, int target, const std::string& name, const std::string& writeFolder,
                    const JournalRecord& record) {
  const std::string folder = FolderOf(name);
  // Made in `in`: a failure is told for the file written, and where.
  const auto madeIn = [&](const std::string& in, const std::string& journalName, const FileAccess* grants) {
    int code = 0;
    try {
      if (journal.Make(in, journalName, target, grants, record, code) == Journal::Made::kMade) return true;
    } catch (const Error& e) {
      if (e.path() == name) throw;
      FailKeeping(name, in, e.code());
    }
    if (in == writeFolder) FailKeeping(name, in, code);
    return false;
  };
  // Said first, so that the user's next use of the helper finds what the
  // write leaves.
  SayFileWritten(writeFolder, name);
  // The file marked where the journal is away from it, then the write
  // begun: on failure, the file untouched, the journal goes (a mark left
  // is taken off by the file's next lock).
  const auto begun = [&](bool away) {
    try {
      const bool marked = away && SetMark(target, name, journal.path());
      journal.Begin();
      return marked;
    } catch (const Error& e) {
      journal.End(Progress::kPutBack);
      if (e.path() == name) throw;
      FailKeeping(name, FolderOf(journal.path()), e.code());
    }
  };
  if (!Sticky(folder)) {
    const FileAccess grants = FileAccess::Of(name);
    if (madeIn(folder, JournalNameOf(BaseOf(name)), &grants)) return begun(false);
  }
  madeIn(writeFolder, kJournalHere, nullptr);
  return begun(true);
}

}  // namespace

FileAccess KeptInPlace(const FileAccess& there, const Options& options, const std::string& target) {
  FileAccess kept = there.KeptBy(options);
  if (!kept.Same(there) && there.owner() != ::geteuid()) FailTakingAway(target, options, true);
  return kept;
}

void FailTakingAway(const std::string& target, const Options& options, bool notOwner) {
  if (options.access == Access::Private) Fail("private content would be read by others in", target, EACCES);
  Fail(notOwner ? "only its owner may narrow who may read and write" : "cannot narrow who may read and write", target,
       EACCES);
}

void WriteInPlace(const std::string& source, const std::string& target, const std::string& writeFolder,
                  const Options& options, bool* copyLeft) {
  Descriptor out(OpenRegular(target, O_RDWR));
  struct stat info {};
  if (::fstat(out.get(), &info) != 0) Fail("cannot examine", target, errno);
  // The file opened, not only the one examined before: whoever planted one
  // may have put another in its place meanwhile.
  RefusePlantedFile(target, info);
  if ((info.st_mode & 0222) == 0) Fail("the user may not write the file", target, EACCES);
  // Where the write takes something away from who may read and write the
  // file: what the file grants, and what it keeps.
  std::optional<FileAccess> before;
  std::optional<FileAccess> after;
  if (options.access == Access::Private || !options.narrowing.empty()) {
    FileAccess there = FileAccess::Of(target);
    FileAccess kept = KeptInPlace(there, options, target);
    if (!kept.Same(there)) {
      before.emplace(std::move(there));
      after.emplace(std::move(kept));
    }
  }
  const Descriptor in(OpenRegular(source, O_RDONLY));

  // On disk, where the file's next user finds it, before the file is touched.
  Journal journal;
  bool marked = false;
  {
    Identity folder;
    struct stat folderInfo {};
    if (!IdentityAt(FolderOf(target), folder, folderInfo)) Fail("cannot examine the folder of", target, errno);
    const JournalRecord record{BaseOf(target),
                               target,
                               folder,
                               IdentityOf(out.get(), target),
                               info.st_size,
                               source,
                               IdentityOf(in.get(), source),
                               before ? before->Text() : std::string(),
                               WriterName(),
                               false,
                               Progress{Progress::kPreparing, 0, 0, info.st_size, info.st_mtim}};
    marked = KeepOldContent(journal, out.get(), target, writeFolder, record);
  }
  try {
    if (after && after->GiveTo(out.get(), target) != FileAccess::Given::kExactly) {
      FailTakingAway(target, options, false);
    }
    // Each part told in the journal before it is written, and once written
    // with what the file then is.
    Progress told{Progress::kCopying, 0, 0, info.st_size, info.st_mtim};
    const auto written = [&](off_t upTo) {
      struct stat now {};
      if (::fstat(out.get(), &now) != 0) Fail("cannot examine", target, errno);
      told = {Progress::kCopying, upTo, upTo, now.st_size, now.st_mtim};
      journal.Say(told);
    };
    const off_t size = CopyOver(in.get(), source, out.get(), target, [&](off_t at, off_t end) {
      if (at > 0) written(at);
      journal.Say({Progress::kCopying, at, end, told.size, told.modified});
    });
    written(size);
    journal.Say({Progress::kCutting, size, size, told.size, told.modified});
    if (::ftruncate(out.get(), size) != 0) Fail("cannot set the size of", target, errno);
    Sync(out.get(), target);
    // Whole and synced: once the journal cannot be taken for an unfinished
    // write any more, the write has succeeded.
    journal.End(Progress::kWhole);
    if (marked) ClearMark(target);
  } catch (const std::exception& failed) {
    try {
      journal.Say({Progress::kPuttingBack, 0, 0, 0, {}});
    } catch (...) {
      // Put back all the same.
    }
    try {
      journal.PutOldContentOver(out.get(), target);
      if (before) before->GiveTo(out.get(), target);
      journal.End(Progress::kPutBack);
      if (marked) ClearMark(target);
    } catch (const std::exception& lost) {
      // Kept for the next use of the helper to put it back.
      *copyLeft = true;
      try {
        journal.Say({Progress::kLeft, 0, 0, 0, {}});
      } catch (...) {
        // The journal says it was being put back: the next use takes it so.
      }
      const auto* known = dynamic_cast<const Error*>(&failed);
      throw Error(std::string(failed.what()) + "; its old content could not be put back (" + lost.what() +
                      ") and is kept in " + journal.path(),
                  target, known != nullptr ? known->code() : 0);
    }
    throw;
  }
  if (::close(out.release()) != 0 && errno != EINTR) {
    LogWarning(target + " is written, but closing it failed: " + wyq::system::Reason(errno));
  }
}

}  // namespace wyq::file
