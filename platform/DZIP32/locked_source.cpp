/*
 * Feeds one file to libzip through a callback, holding a shared lock from its opening to its
 * closing. libzip's commands arrive at a static function, which passes them to the object and
 * turns exceptions into libzip errors. Opening records the file's status and grants, and these
 * stay after closing, as does the first failure, for the caller to ask about once the archive is
 * written.
 */
#include "locked_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "failure.h"
#include "wyqfile/atomic_file.h"

namespace dzip32 {

LockedSource::LockedSource(std::string path) : path_(std::move(path)) {
  zip_error_init(&error_);
}

LockedSource::~LockedSource() {
  close();
  zip_error_fini(&error_);
}

zip_source_t* LockedSource::Make(zip_error_t* error) {
  // libzip keeps this address and gives it back with each command, so the object must stay where
  // it is while the source lives.
  return zip_source_function_create(&LockedSource::Call, this, error);
}

// Nothing is thrown through libzip: a refusal or a want of memory fails the
// call, which fails the archive.
zip_int64_t LockedSource::Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<LockedSource*>(self);
  try {
    return source->call(data, length, command);
  } catch (const wyq::file::Error& e) {
    return source->fail(Failure::kRefused, ZIP_ER_OPEN, e.code(), e.what());
  } catch (...) {
    return source->fail(Failure::kMemory, ZIP_ER_MEMORY, 0, "");
  }
}

zip_int64_t LockedSource::call(void* data, zip_uint64_t length, zip_source_cmd_t command) {
  switch (command) {
    case ZIP_SOURCE_OPEN:
      open();
      return 0;
    case ZIP_SOURCE_READ: {
      ssize_t got = 0;
      do {
        got = ::read(fd_, data, length);
      } while (got < 0 && errno == EINTR);
      if (got < 0) Fail("cannot read", path_, errno);
      return got;
    }
    case ZIP_SOURCE_CLOSE:
    // Closing twice does no harm, so a free after a close, or without any opening, is fine. The
    // object itself belongs to the caller and is not deleted here.
    case ZIP_SOURCE_FREE:
      close();
      return 0;
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) break;
      struct stat info {};
      examine(info);
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      stat->size = static_cast<zip_uint64_t>(info.st_size);
      stat->mtime = info.st_mtime;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
      // Its permission bits, as unzip gives them back.
      if (length < sizeof(zip_file_attributes_t)) break;
      struct stat info {};
      examine(info);
      auto* attributes = static_cast<zip_file_attributes_t*>(data);
      attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
      attributes->host_system = ZIP_OPSYS_UNIX;
      // The mode goes in the high 16 bits, and the low bit is the DOS read-only flag, set when the
      // owner may not write: 0100644 gives 0x81A40000, 0100444 gives 0x81240001.
      attributes->external_file_attributes =
          (static_cast<zip_uint32_t>(info.st_mode) << 16) | ((info.st_mode & S_IWUSR) != 0 ? 0u : 1u);
      return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&error_, data, length);
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SUPPORTS) |
             ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_GET_FILE_ATTRIBUTES);
    default:
      zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
  zip_error_set(&error_, ZIP_ER_INVAL, 0);
  return -1;
}

// The lock comes first, so that the status, the grants and the content are all taken under it,
// from one descriptor. O_NONBLOCK keeps a FIFO from blocking the opening before the check for a
// regular file refuses it. The opened flag is set last: until every step has succeeded, no grants
// are shown.
void LockedSource::open() {
  try {
    const std::string file = wyq::file::ReplacedFile(path_);
    lock_.emplace(file, wyq::file::FileLock::Kind::Shared);
    fd_ = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) Fail("cannot open", path_, errno);
    if (::fstat(fd_, &read_) != 0) Fail("cannot examine", path_, errno);
    if (!S_ISREG(read_.st_mode)) throw wyq::file::Error(path_ + " is not a regular file", path_, EINVAL);
    grants_ = Grants::OfFile(fd_, path_);
    opened_ = true;
  } catch (...) {
    close();
    throw;
  }
}

void LockedSource::close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  lock_.reset();
}

void LockedSource::examine(struct stat& info) {
  if (opened_) {
    info = read_;
  } else if (::stat(path_.c_str(), &info) != 0) {
    Fail("cannot examine", path_, errno);
  }
}

// Only the first failure is kept for the caller, while libzip's error is set each time. Copying
// the reason may itself run out of memory; it is then left empty, as nothing may be thrown from
// here.
zip_int64_t LockedSource::fail(Failure failure, int zipError, int code, const char* reason) noexcept {
  zip_error_set(&error_, zipError, code);
  if (failure_ == Failure::kNone) {
    failure_ = failure;
    try {
      reason_ = reason;
    } catch (...) {
      reason_.clear();
    }
  }
  return -1;
}

}  // namespace dzip32
