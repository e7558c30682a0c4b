#include "in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "copy_over.h"
#include "failure.h"
#include "file_access.h"
#include "file_log.h"
#include "kept_writes.h"
#include "planted.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/descriptor.h"

namespace wyq::file {

void WriteInPlace(const std::string& source, const std::string& target, const std::string& keepFolder, bool makePrivate,
                  bool* copyLeft) {
  Descriptor out(OpenRegular(target, O_RDWR));
  struct stat info {};
  if (::fstat(out.get(), &info) != 0) Fail("cannot examine", target, errno);
  // The file opened, not only the one examined before: whoever planted one
  // may have put another in its place meanwhile.
  RefusePlantedFile(target, info);
  if ((info.st_mode & 0222) == 0) Fail("the user may not write the file", target, EACCES);
  std::optional<FileAccess> before;
  if (makePrivate) {
    before = FileAccess::Of(target);
    if (!before->GrantsOthers()) before.reset();
  }
  if (before && before->owner() != ::geteuid()) Fail("private content would be read by others in", target, EACCES);
  const Descriptor in(OpenRegular(source, O_RDONLY));
  struct stat fresh {};
  if (::fstat(in.get(), &fresh) != 0) Fail("cannot examine", source, errno);

  // On disk, with the record that finds it, before the target is touched.
  const std::string keptName = KeptCopyIn(keepFolder);
  std::optional<KeptRecordFile> record;
  const Descriptor kept(::open(keptName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600));
  try {
    if (kept.get() < 0) Fail("cannot create", keptName, errno);
    CopyWhole(out.get(), target, kept.get(), keptName);
    struct stat old {};
    if (::fstat(kept.get(), &old) != 0) Fail("cannot examine", keptName, errno);
    record.emplace(keepFolder, KeptRecord{target, info.st_dev, info.st_ino, old.st_size, source, fresh.st_dev,
                                          fresh.st_ino, fresh.st_size, before ? before->Text() : std::string(),
                                          Progress{Progress::kCopying, 0, 0, info.st_size, info.st_mtim}});
  } catch (const Error& e) {
    // Named for the file that could not be written (a full temporary disk).
    if (e.path() == target) throw;
    FailKeeping(target, keepFolder, e.code());
  }
  try {
    if (before && before->Private().GiveTo(out.get(), target) != FileAccess::Given::kExactly) {
      Fail("private content would be read by others in", target, EACCES);
    }
    // Each part told in the record before it is written, and once written
    // with what the target then is.
    Progress told{Progress::kCopying, 0, 0, info.st_size, info.st_mtim};
    const auto written = [&](off_t upTo) {
      struct stat now {};
      if (::fstat(out.get(), &now) != 0) Fail("cannot examine", target, errno);
      told = {Progress::kCopying, upTo, upTo, now.st_size, now.st_mtim};
      record->Say(told);
    };
    const off_t size = CopyOver(in.get(), source, out.get(), target, [&](off_t at, off_t end) {
      if (at > 0) written(at);
      record->Say({Progress::kCopying, at, end, told.size, told.modified});
    });
    written(size);
    record->Say({Progress::kCutting, size, size, told.size, told.modified});
    if (::ftruncate(out.get(), size) != 0) Fail("cannot set the size of", target, errno);
    Sync(out.get(), target);
  } catch (const std::exception& failed) {
    try {
      record->Say({Progress::kPuttingBack, 0, 0});
    } catch (const Error&) {
      // Put back all the same.
    }
    try {
      CopyWhole(kept.get(), keptName, out.get(), target);
      if (before) before->GiveTo(out.get(), target);
    } catch (const Error& lost) {
      *copyLeft = true;
      try {
        record->Say({Progress::kLeft, 0, 0});
      } catch (const Error&) {
        // The record says it was being put back: the next use takes it so.
      }
      const auto* known = dynamic_cast<const Error*>(&failed);
      throw Error(std::string(failed.what()) + "; its old content could not be put back (" + lost.what() +
                      ") and is kept in " + keptName,
                  target, known != nullptr ? known->code() : 0);
    }
    throw;
  }
  // The new content is whole and synced: the write succeeded.
  try {
    record->Say({Progress::kWhole, 0, 0});
  } catch (const Error&) {
    // The next use finds the new content whole all the same.
  }
  if (::close(out.release()) != 0 && errno != EINTR) {
    LogWarning(target + " is written, but closing it failed: " + wyq::system::Reason(errno));
  }
}

}  // namespace wyq::file
