// Where the old content of a user's writes in place is kept, and which
// process keeps it.
//
// Every process of the user finds what another left, whatever its
// environment (another working folder, TMPDIR or XDG_RUNTIME_DIR; a batch
// job started by cron has no runtime folder; a logout wipes /run/user/UID):
// the folders are named from the password database, never from the
// environment, and lie on disk, so that they outlive a logout and a reboot.
// The user's is ".wyqfile-kept" in the home folder the password database
// gives (not $HOME, which a job may set otherwise); a user who has no
// usable home (none in the database, one that is not a folder of the
// user's, one the user may not write in) has "wyqfile-kept.<uid>" in
// /var/tmp, the system's folder for temporary files kept across reboots.
// Each is made 0700 when a write needs it and removed once empty; one that
// is not a folder of the user's alone is not used. Where something else
// holds the name in /var/tmp (another user's folder, a file, a link), the
// user's folders "wyqfile-kept.<uid>.XXXXXX" beside it, whose names nobody
// can take beforehand, are used, and looked for.
//
// A write's folder in it is named after the process that made it: its
// machine, that machine's boot, its pid and the time it started. A folder's
// lock tells whether its writer is at work; where the file system takes no
// lock (an NFS home whose lock service is not running), the name does. A
// folder another machine's process made (a home shared by several machines
// over NFS) is left to that machine: the paths and file identities it
// records are that machine's.
#pragma once

#include <string>
#include <vector>

namespace wyq::file {

// The user's kept folders, in the order a write tries them.
std::vector<std::string> KeptRoots();

// Makes a kept folder of a name nobody can take beforehand, in /var/tmp,
// where something else holds the user's. Throws Error.
std::string MakeOwnKeptRoot();

// Opens the kept folder `root`, made first when `make`; -1 with errno
// EEXIST when something else holds its name (not a folder of the user's
// alone), else with the reason it is not there. Throws Error for a failure
// of the process or the disk (a descriptor short, an I/O error).
int OpenKeptRoot(const std::string& root, bool make);

// What names this process as the maker of a write's folder (no '.', no '/').
std::string WriterName();

enum class Writer {
  kAtWork,     // its process runs on this machine
  kGone,       // it ended, or the machine started again since
  kElsewhere,  // another machine's, or a name that is not a writer's
};

// What became of the process `name` (a WriterName) names.
Writer WriterOf(const std::string& name);

// Whether this machine started again since the process `name` names ran
// on it (what that process wrote without a sync may be lost).
bool RebootedSince(const std::string& name);

}  // namespace wyq::file
