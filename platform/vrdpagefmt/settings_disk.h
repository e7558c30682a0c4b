// The user's settings file on disk: where it is, what it is now (to tell
// whether another process wrote it since it was read), reading it, keeping
// aside one that could not be read, and writing it.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

namespace vrd::settings::disk {

// The largest settings file: far above what the configuration holds; a
// larger file is not ours.
constexpr size_t kMaxSize = size_t{1} << 20;

// "$XDG_CONFIG_HOME/tessaly" (else "~/.config/tessaly"); empty when the user
// has no home folder at all.
std::string Folder();
// The settings file in it, "vrd_config.ini"; empty with the folder.
std::string FilePath();

// What a file is at one moment: absent, or which file (its links followed),
// its size and the times of its last change. It tells a file moved aside
// from another put in its place meanwhile by a program that takes no lock;
// whether the file's content changed is told by its bytes alone (times may
// be coarse and inode numbers reused).
struct Stamp {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};
bool operator==(const Stamp& a, const Stamp& b);
inline bool operator!=(const Stamp& a, const Stamp& b) { return !(a == b); }
Stamp StampOf(const std::string& path);

// A reading of the file, under its lock: absent (no file, or a path through
// a file), its bytes, a file that is not settings (not a regular file,
// larger than kMaxSize, no right to read it: `why` says which), or a reading
// that failed for a reason of the moment (descriptors or memory short, an
// input-output error, the lock held by another process past its guard:
// `why`), which tells nothing of the file.
struct Reading {
  enum class State { absent, read, unreadable, failed } state = State::absent;
  Stamp stamp;  // of the file read, or that is not settings
  std::string content;
  std::string why;
};
Reading Read(const std::string& path);

// Makes the missing folders of `folder` (mode 0700, as the user's
// configuration folders are made); false with the reason.
bool MakeFolders(const std::string& folder, std::string& why);

// A file that could not be read, moved aside: where it was (a link
// followed) and where it is now.
struct Aside {
  std::string file;
  std::string kept;
};

// Moves the file `stamp` names out of the way (through a link, the file the
// link names, beside it, while the link stays), under the first free name of
// "<file>.illisible", "<file>.illisible.2", ... (never over another file),
// with a WARN naming both. `aside.kept` is left empty when there was nothing
// to move: no file there, another file there now, or a folder in its place,
// which stays where it is. False with the reason.
bool KeepAside(const std::string& path, const Stamp& stamp, Aside& aside, std::string& why);
// Puts a file kept aside back in its place, when nothing took it meanwhile.
void PutBack(const Aside& aside);

// Removes what this user's writes of the file killed before their rename
// left beside it: its temporary files (".<name>.XXXXXX"). Called under the
// file's lock, when it keeps others out: every writer of the file holds that
// lock while its temporary file is there, so one there then belongs to no
// live writer.
void SweepLeftOvers(const std::string& path);

// Writes `content` over the file. Where a file was kept aside just before
// (`aside`), the new file grants the group and others no more than that
// one did. False with the reason.
bool Write(const std::string& path, const std::string& content, const Aside& aside, std::string& why);

}  // namespace vrd::settings::disk
