// A file packed into an archive, read under its lock taken shared (see
// wyqfile/file_lock.h), so that no write in place of it is read half done.
//
// libzip reads the files it packs when the archive is written (zip_close),
// one after the other, each from its opening to its closing. The file's
// lock is taken when libzip opens it and let go when libzip closes it: one
// lock is held at a time, for as long as one file is read and compressed,
// never two (no order to keep between them, nor with the archive's own lock,
// taken only once every file is read and let go), and no more of the file
// is held in memory than libzip's buffers. A lock refused (another process holding it past
// the lock's guard, a link the file helper refuses to follow) refuses the
// file, and so the archive; where the file system takes no lock at all, the
// file is read without one. What the file read grants is kept, for the
// check of who may read the archive.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <optional>
#include <string>

#include "grants.h"
#include "wyqfile/file_lock.h"

namespace dzip32 {

class LockedSource {
 public:
  // This object outlives the libzip source.
  explicit LockedSource(std::string path);
  ~LockedSource();
  LockedSource(const LockedSource&) = delete;
  LockedSource& operator=(const LockedSource&) = delete;

  // A new libzip source reading the file, or null (libzip's error in `error`).
  zip_source_t* Make(zip_error_t* error);

  enum class Failure { kNone, kRefused, kMemory };
  // Why the file could not be read, and the reason told.
  Failure failure() const { return failure_; }
  const std::string& reason() const { return reason_; }
  // What the file read grants; null until it was opened.
  const Grants* grants() const { return opened_ ? &grants_ : nullptr; }
  const std::string& path() const { return path_; }

 private:
  static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t call(void* data, zip_uint64_t length, zip_source_cmd_t command);
  void open();
  void close() noexcept;
  // What is known of the file: as read, once open; else by its name.
  void examine(struct stat& info);
  zip_int64_t fail(Failure failure, int zipError, int code, const char* reason) noexcept;

  std::string path_;
  std::optional<wyq::file::FileLock> lock_;
  int fd_ = -1;
  struct stat read_ {};  // the file as read, once opened
  Grants grants_;
  bool opened_ = false;
  zip_error_t error_{};
  Failure failure_ = Failure::kNone;
  std::string reason_;
};

}  // namespace dzip32
