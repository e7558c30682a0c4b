// Writing files that replace others, and private temporary folders.
//
// A file is written to a temporary file made with mkstemp in the target's own
// folder, then renamed onto the target. A target that is a symbolic link is
// followed to the file it names (a chain of links to its end, a dangling link
// to the file it would name), which is replaced while the link stays; a loop
// is refused (ELOOP). Only a regular file or an absent one is replaced: a
// folder (EISDIR), a device, a FIFO or a socket (EINVAL) is refused. A
// reader sees the old file or the whole new one, never a part, and a failure leaves the target as it was and
// no temporary file behind. Every write, sync, close and rename is checked;
// a failure raises wyq::file::Error naming the file and the system's reason.
//
// A file that is there keeps its permission bits (read, write and execute
// for owner, group and others; the set-id and sticky bits are not carried
// over to content written anew; a private write drops those of group and
// others) and, where the process may give them, its owner and group; should
// its group not be kept, the new file grants its group nothing, so that no
// one reads it who could not before. A new file takes its permissions from
// the access asked for.
//
// A file the user may not write is refused (EACCES), when opening and again
// before the rename, and kept as it is: one this process may not open for
// writing (the kernel's own test, which also covers a read-only file
// system), and, whoever runs the program, root included, one whose mode
// grants writing to no one. That mode is how a user marks a file read-only;
// a program run as root (a service, a container) would otherwise replace
// the very files its user locked.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace wyq::file {

// Who may read the file: a new one follows the process umask (0666 less the
// umask) when Shared, is 0600 whatever the umask when Private; a file that
// is there keeps its permission bits, those of its group and others dropped
// when Private (private content is never more readable than its owner).
enum class Access { Shared, Private };

struct Options {
  Access access = Access::Shared;
  bool sync = false;  // fsync the file and its folder before answering
  // A new file grants no permission bit outside these (a caller writing in
  // place of a file it has set aside passes that file's bits, so that the
  // new one is read by no one who could not read the old one).
  unsigned new_file_at_most = 0777;
};

class Error : public std::runtime_error {
 public:
  Error(const std::string& what, std::string path, int code);
  const std::string& path() const noexcept { return path_; }
  int code() const noexcept { return code_; }  // errno of the failed call, 0 if none

 private:
  std::string path_;
  int code_;
};

// The file a write to `path` replaces: its symbolic links followed, link
// after link (a dangling link gives the file it would name). Throws Error
// for a loop.
std::string ReplacedFile(const std::string& path);

// Writes `content` to `target`, replacing it. Throws Error.
void WriteReplacing(const std::string& target, std::string_view content, const Options& options = {});

// The same, answering false (and the reason in `why` when given) instead of
// throwing.
bool TryWriteReplacing(const std::string& target, std::string_view content, const Options& options = {},
                       std::string* why = nullptr);

// A file being written: the caller writes through fd() or by the name path()
// (cairo, libzip, a stream), then commit() puts it in place. Destroyed without
// a commit, or when commit fails, the temporary file is removed.
class AtomicFile {
 public:
  explicit AtomicFile(std::string target, const Options& options = {});  // throws Error
  ~AtomicFile();
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The file that will be replaced: the given path, its links followed.
  const std::string& target() const noexcept { return target_; }
  // The temporary file, in the target's folder, with the final permissions
  // (given again before the rename, should a writer have replaced it).
  const std::string& path() const noexcept { return temp_; }
  // Open for writing until commit or discard; -1 afterwards.
  int fd() const noexcept { return fd_; }

  // Writes all of `bytes` at the current offset of fd(). Throws Error.
  void Write(std::string_view bytes);
  // Syncs if asked, closes, renames onto the target. Throws Error, after
  // removing the temporary file.
  void Commit();
  // Drops the temporary file; the target is left as it was.
  void Discard() noexcept;
  bool committed() const noexcept { return committed_; }

 private:
  // Gives the temporary file the permissions, owner and group chosen.
  void giveAccess(int fd);

  std::string target_;
  std::string temp_;
  Options options_;
  int fd_ = -1;
  bool committed_ = false;
  unsigned mode_ = 0600;  // the permission bits the file gets
  bool replacing_ = false;  // a file was there: its owner and group are kept where they can be
  unsigned owner_ = 0;
  unsigned group_ = 0;
  unsigned long inode_ = 0;  // the temporary file as made
  unsigned long device_ = 0;
};

// The folder temporary folders go under: $XDG_RUNTIME_DIR when set, else
// $TMPDIR, else /tmp.
std::string TemporaryRoot();

// A folder of its own made with mkdtemp (mode 0700) under TemporaryRoot(),
// removed with its contents when the object is destroyed or Remove() is
// called, unless released.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "wyq");  // throws Error
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&&) = delete;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing '/'; empty once removed or released.
  const std::string& path() const noexcept { return path_; }
  // Removes the folder and all it holds; true when nothing is left.
  bool Remove() noexcept;
  // Keeps the folder on disk; the caller now owns it (see RemoveTree).
  std::string Release() noexcept;

 private:
  std::string path_;
};

// Makes a 0700 folder under TemporaryRoot() and answers its path. Throws Error.
std::string MakeTemporaryFolder(const std::string& prefix = "wyq");

// Removes a file or a folder and all it holds, without following symbolic
// links; true when nothing is left (a missing path counts as removed).
bool RemoveTree(const std::string& path) noexcept;

}  // namespace wyq::file
