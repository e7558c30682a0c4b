// Writing files that replace others, and private temporary folders.
//
// A file is written to a temporary file made with mkstemp in the target's own
// folder, then renamed onto the target. A target that is a symbolic link is
// followed to the file it names (a chain of links to its end, a dangling link
// to the file it would name), which is replaced while the link stays; a loop
// is refused (ELOOP), and so is a link that another user left in a sticky
// folder anyone may write (EACCES; the folder's owner's links are followed),
// as the system refuses to follow it for a plain program. A regular file
// that another user left in such a folder, who does not own the folder
// either, is refused too (EACCES), as the system refuses a plain program's
// creating open of it: whoever planted it would read what is written there.
// Only a regular file or an absent one is replaced: a folder (EISDIR), a
// device, a FIFO or a socket (EINVAL) is refused. A failure leaves the
// target as it was and no temporary file behind; where the file is renamed,
// a reader sees the old file or the whole new one. Every write, sync, close
// and rename is checked; a failure raises wyq::file::Error naming the file
// and the system's reason. Once the file is in place (renamed, or its new
// content whole and synced in place) the write has succeeded: a sync of its
// folder or a close that fails afterwards is not raised but logged (WARN on
// "tessaly.wyqfile"), the new name perhaps lost should the power fail.
//
// The commit holds the file's lock (see file_lock.h; its folder's where no
// file is there yet) from its last checks to the end of the write: a writer
// that holds the lock across its read of the file is not overtaken, two
// writers in place write one after the other, and a reader that takes the
// lock shared (see read_file.h) never sees a write in place half done. A
// lock that another process holds past the lock's guard fails the commit
// (EWOULDBLOCK); the thread that holds it already takes it again at no cost;
// on a file system that takes no lock, the file is written without it.
//
// A file that is there keeps who may read and write it: its owner, group,
// permission bits (read, write and execute for owner, group and others; the
// set-id and sticky bits are not carried over to content written anew) and
// ACL entries; a private write leaves it to its owner alone (the owner's
// bits, no ACL entry), and a write may take away the part of those it names
// (Options::narrowing). A user who may write a file may replace it. Where
// the renamed file cannot be given exactly what the old one grants (another
// user's file, a group the user is not a member of; a folder the user may
// not write, a sticky folder), the new content is written in a private
// write folder of its own and then copied over the old file in place; the
// file is synced before the write answers. Write folders lie in the user's
// kept folder, found from the password database whatever the process's
// environment: ".wyqfile-kept" in the user's home folder, or
// "wyqfile-kept.<uid>" in /var/tmp for a user who has no usable home (mode
// 0700, removed once empty; where something else holds that name in
// /var/tmp, a folder of the user's beside it whose name nobody could take
// beforehand).
//
// Before the file is touched, its old content is kept, synced, in its
// journal: beside the file, as ".<name>.wyqfile-kept", where the file's
// folder takes it (the writer may make files there, and the folder is not
// a sticky one of another user's), granting who may use it no more than
// the file grants (its group, permission bits and ACL entries, the file's
// owner named in it: whoever may read or write the file may read or write
// it, nobody else); else in the writer's write folder, the user's alone,
// the file then marked with the extended attribute "user.wyqfile.kept"
// naming it. Its old content is put back, at its old size, should the copy
// fail. A failure to keep it (no room there) is told for the file written,
// naming where the room ran out. Once the new content is whole and synced,
// the journal goes (it says so first, synced, should its removal be lost),
// and so does the mark.
//
// A write in place that was killed part-way, or whose put-back failed too
// (the error names the journal), is dealt with before anything of the
// suite reads or writes the file: under the file's lock, once it has the
// lock, whoever was already waiting for it when the writer died (see
// file_lock.h), and by the next use of the helper by the writer's user (a
// write, a lock, a read of any file), for a file nobody is using. The
// journal beside the file is found by every process of every user who may
// write it; one left there by a user who may not write the file is never
// acted on (the file is refused while it says a write may have torn it,
// its reason naming it); a file marked with a journal only its writer's processes reach
// is refused to the others (the reason names the journal) until those put
// it back; on a file system that keeps no extended attribute, the others
// meet the file as the write left it until then. What the journal's record
// says decides, never the file's bytes: every writer of the suite puts the
// old content back before it writes, so a journal found under the lock
// says what the file holds, unless a program outside the suite wrote it
// since (a size, or a time between two parts, that the write did not
// leave). The old content is put back and synced, with the access a
// private or narrowing write took away where the file's owner puts it back
// (no one else may give it; the file then stays narrowed); one that cannot
// be put back (the file made read-only since, a user who may not write it)
// refuses the file's lock with the reason until it can be. Old content is
// never deleted while its file is not known to hold a whole content: where
// the file's folder cannot be reached or is another one, no file has its
// name, another program wrote it, or the record cannot be read, the journal
// stays, the user is told once where it lies (ERROR on "tessaly.wyqfile"),
// and the file is used as it is; the journal goes once the file is replaced
// in its folder. A journal that an earlier release kept is left as it is,
// and told. A write by a rename that was killed may leave its temporary
// file (".name.XXXXXX") beside the target.
//
// A new file gets the bits its folder's default ACL gives any new file
// there, when the folder has one, else 0666 less the umask; 0600 when
// private. A file system that keeps permission bits of its own (a Windows
// share mounted without Unix extensions, a FAT stick, a FUSE file system
// without chmod) gives a new file what it gives any, as it gave the file a
// write replaces, private content only where that grants no one else a
// bit.
//
// A file the user may not write is refused (EACCES), when opening and again
// before the rename, and kept as it is: one this process may not open for
// writing (the kernel's own test, which also covers a read-only file
// system), and, whoever runs the program, root included, one whose mode
// grants writing to no one. That mode is how a user marks a file read-only;
// a program run as root (a service, a container) would otherwise replace
// the very files its user locked. Where the file is written in place, one
// the user may not read either (its content could not be kept until the new
// one is whole), and a write that would take something away from who may
// read and write a file the user does not own (private content over a file
// that others may read, a narrowing), are refused (EACCES) too: only the
// file's owner may take it away. Where the file is written in place, what
// is taken away goes before the new content goes in, and comes back with
// the old content should the write fail or be killed.
#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wyq::file {

// Who may read the file: a new one follows the process umask (0666 less the
// umask; what the folder's default ACL gives, where it has one) when Shared,
// is 0600 whatever the umask when Private; a file that is there keeps what it
// grants, all but its owner's bits dropped when Private (private content is
// never more readable than its owner).
enum class Access { Shared, Private };

// Those whom a file that is there stops granting anything once a write
// replaces it; everyone else keeps what the file grants, its owner always.
// The entries of the users and groups named stay, granting nothing, so that
// none of them gets instead what the group or the others get; the ACL's mask
// keeps no bit that none of the entries it limits has any more.
struct Narrowing {
  bool others = false;
  bool group = false;           // the file's own group (its group entry)
  std::vector<uid_t> users{};   // named in the file's ACL
  std::vector<gid_t> groups{};  // named in the file's ACL

  bool empty() const { return !others && !group && users.empty() && groups.empty(); }
};

struct Options {
  Access access = Access::Shared;
  bool sync = false;  // fsync the file and its folder before answering (see above for the folder)
  // A new file grants no permission bit outside these (a caller writing in
  // place of a file it has set aside passes that file's bits, so that the
  // new one is read by no one who could not read the old one).
  unsigned new_file_at_most = 0777;
  // Taken away from what a file that is there grants (not from a new file).
  // A writer who is not the file's owner is refused (EACCES), the file as it
  // was, where this takes anything away from what the file grants when it
  // is written; a file system that keeps permission bits of its own
  // refuses it where the new file would grant the group or others more.
  Narrowing narrowing{};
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
// for a loop and for a link another user planted (see above).
std::string ReplacedFile(const std::string& path);

// Writes `content` to `target`, replacing it. Throws Error.
void WriteReplacing(const std::string& target, std::string_view content, const Options& options = {});

// The same, answering false (and the reason in `why` when given, empty when
// memory ran out) instead of throwing; the target is then as it was.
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

  // The file that will be replaced: the given path from the root, its links
  // followed.
  const std::string& target() const noexcept { return target_; }
  // The temporary file, readable and writable by its owner alone until the
  // commit gives it its access: in the target's folder, or in a private
  // folder of its own where the file is written in place.
  const std::string& path() const noexcept { return temp_; }
  // Open for writing until commit or discard; -1 afterwards.
  int fd() const noexcept { return fd_; }

  // Writes all of `bytes` at the current offset of fd(). Throws Error.
  void Write(std::string_view bytes);
  // Syncs if asked, closes, renames onto the target (or writes in place).
  // Throws Error, after removing the temporary file.
  void Commit();
  // Drops the temporary file; the target is left as it was.
  void Discard() noexcept;
  bool committed() const noexcept { return committed_; }

 private:
  // Makes the temporary file in `folder`; false when the user may not make
  // files there and it is not `required`. Throws Error.
  bool makeTemporary(const std::string& folder, bool required);
  bool renamed(bool replacing);

  std::string target_;
  std::string temp_;
  std::string private_folder_;  // holds the temporary file where the target is written in place
  Options options_;
  int fd_ = -1;
  int kept_lock_ = -1;  // held on private_folder_ while the write runs
  bool committed_ = false;
};

// Whether `name`, a name in a folder, is one the helper keeps beside a file
// it writes: the journal of a write in place (".<name>.wyqfile-kept"), or
// the temporary file of a write by a rename (".<name>.XXXXXX"). A listing of
// a user's files leaves them out.
bool IsKeptBeside(const std::string& name);

// The folder temporary folders go under: $XDG_RUNTIME_DIR when set, else
// $TMPDIR, else /tmp. (Not the old content of writes in place: see above.)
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
