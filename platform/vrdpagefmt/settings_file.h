// The saved texts of the configuration elements, as this process holds them,
// and the user's settings file where they live between two runs
// (settings_disk.h, in the format of settings_format.h).
//
// Two processes of one user may run at once (two windows of a host, a host
// and a batch job). The store remembers the bytes and texts the file held
// when this process last read or wrote it, which tell this process's own
// changes apart: a write takes the file's lock, reads the file again, puts
// this process's changes over what it holds now (what other processes saved
// meanwhile stays) and writes that. The texts this process has not changed
// follow the file each time it is read again: at each write, and at
// `Follow`, which the configuration calls at the start of each call that
// shows or uses a setting. Whether the file changed is told by its bytes,
// read each time under its lock: never by its times, which a file system
// may keep to the second or two, nor by its inode number, which it may give
// again at once.
//
// A missing file gives no saved text (every element its default). A file
// that is not settings (not a regular file, too large, no right to read it,
// a content the format cannot read, one cut short) tells nothing: the texts
// stay as they were (the defaults when it is met first), with one WARN
// naming the file and the reason, and the user is told as much in a message,
// once for each such file met: at the `Follow` or the write that meets it
// (one met while the store is made, at the next), once the Hold ends where
// one keeps the file from the other processes, and in any case before a
// write changes or replaces the file. Such a file keeps its bytes: it is
// replaced only when the user changes a setting, and then first kept aside
// as "<file>.illisible" (or ".illisible.2", ...), with a WARN naming both.
// A reading that fails for a reason of the moment (descriptors or memory
// short, an input-output error, the lock held past its guard) tells nothing
// either and changes nothing, the file included: `Follow` says so in a WARN
// and the next call reads again; a write fails, with the reason.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "settings_format.h"

namespace wyq::file {
class FileLock;
}

namespace vrd::settings {

// The saved texts by element name.
const Texts& Saved();
// Saves `text` for the element `name`, whose default is `defaut` (a text
// the file gives without its line); `setting` false for a value the report
// component records by itself (the printer a session used), which alone
// does not replace a settings file that could not be read.
void Put(const std::string& name, std::string text, const std::string& defaut, bool setting);

// Told, each time the saved texts follow the file, what they were and what
// they are now; one at a time (the configuration, whose values follow).
using Follower = std::function<void(const Texts& before, const Texts& after)>;
void SetFollower(Follower follower);

// Reads the settings file again: when it changed since this process last
// read or wrote it, the texts this process has not changed take what it
// holds.
void Follow();

// The settings file held against the other processes' writes, from a read
// to the write that ends a change (the same thread may take it again, and
// write, meanwhile). Nothing is held where there is no settings folder yet
// (the write makes it and takes the lock then), where the file is one this
// user may not open (not read either: a change keeps it aside), nor where
// the file system takes no lock (the file lock says so once in the log);
// `refused` says why the lock could not be taken (another process holds it
// past the lock's guard, a descriptor short...): the change is then not
// made.
class Hold {
 public:
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  const std::string& refused() const { return _refused; }

 private:
  std::unique_ptr<wyq::file::FileLock> _lock;
  std::string _refused;
};

// Makes `change` to the saved texts (elements saved through Put; none
// given: the changes already made), then, when this process's changes are
// not all in the settings file, writes them over what it holds now, under
// its lock. `confirmed`: the user confirmed the change, which replaces a
// settings file that could not be read whatever it changed. True when there
// was nothing to write or it was written; false, with one ERROR naming the
// file and the reason, when it cannot be written (`why`: the file and the
// reason, in the user's words): the saved texts are then as they were
// before `change`, the file as it was.
bool Write(const std::function<void()>& change, std::string& why, bool confirmed = false);

// A save refused for `why` (a Hold refused): the ERROR naming the file,
// and the file and the reason as the user is told them.
std::string Failed(const std::string& why);

// The settings file; empty when the user has no home folder at all.
std::string FilePath();

}  // namespace vrd::settings
