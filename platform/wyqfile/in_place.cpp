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

  const std::string keptName = KeptCopyIn(keepFolder);
  const Descriptor kept(::open(keptName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (kept.get() < 0) Fail("cannot keep the content of " + target + " in", keepFolder, errno);
  // On disk, with the record that finds it, before the target is touched.
  CopyWhole(out.get(), target, kept.get(), keptName);
  WriteKeptRecord(keepFolder, KeptRecord{target, info.st_dev, info.st_ino, source, fresh.st_dev, fresh.st_ino,
                                         before ? before->Text() : std::string()});
  try {
    if (before && !before->Private().GiveTo(out.get(), target)) {
      Fail("private content would be read by others in", target, EACCES);
    }
    CopyWhole(in.get(), source, out.get(), target);
  } catch (const std::exception& failed) {
    try {
      const Descriptor back(out.get() >= 0 ? out.release() : OpenRegular(target, O_RDWR));
      CopyWhole(kept.get(), keptName, back.get(), target);
      if (before) before->GiveTo(back.get(), target);
    } catch (const Error& lost) {
      *copyLeft = true;
      const auto* known = dynamic_cast<const Error*>(&failed);
      throw Error(std::string(failed.what()) + "; its old content could not be put back (" + lost.what() +
                      ") and is kept in " + keptName,
                  target, known != nullptr ? known->code() : 0);
    }
    throw;
  }
  // The new content is whole and synced: the write succeeded.
  if (::close(out.release()) != 0 && errno != EINTR) {
    LogWarning(target + " is written, but closing it failed: " + wyq::system::Reason(errno));
  }
}

}  // namespace wyq::file
