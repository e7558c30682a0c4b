// Handing a packed mail block to the mailing program wyqmail02, and the
// private folders of the documents made to be mailed.
//
// The block is copied into the POSIX shared memory "/WYQ_EMAIL_DATA", made
// fresh for each hand-off, private to the user and sized to the block, so a
// later hand-off never writes past what is mapped. The name is one for the
// whole machine: a hand-off holds the lock of hand_off_lock.h from before it
// makes the object until the name is removed, so hand-offs of any processes
// never overlap. An object found under the name meanwhile was left over by a
// hand-off that did not end (its process died, and its program too): it is
// removed when it is the user's, and the hand-off is refused when it is
// another user's. A hand-off that cannot take the lock within the suite's
// guard on every wait for a lock (wyq::file::kLockGuard, 30 seconds) gives
// up: a hand-off held that long is stuck, not busy.
//
// The program is looked up next to this library first, then in the
// stand-ins' folder "tessaly/" beside it (as the loader finds the suite's
// libraries), then along PATH, and started with the argument vector
// {"wyqmail02"}, the caller's environment and folder, and no descriptor of
// the caller but two: the write end of a pipe on descriptor 3, and the lock
// on descriptor 4, which the program holds without knowing: should the
// caller die before the program has read the block, the next hand-off waits
// for the program to end. The program writes one byte on descriptor 3 once
// it has read the block and the attached files; until then the caller waits,
// without time-out. A program that gives no byte (it closed the pipe or
// ended) is waited for: an end with status 0 counts as read, any other
// status or a signal means the mail was not taken. The name is then removed
// and the lock dropped: the program keeps what it mapped, and the next
// hand-off starts from a new object. A program still running is reaped by a
// thread of its own, so no zombie is left. A child made by fork while a
// hand-off runs keeps none of the hand-off's descriptors
// (hand_off_descriptors.h).
//
// A document made only to be mailed goes into a folder of its own made with
// mkdtemp (mode 0700) under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp. Such
// a folder is removed once the mailer has read the documents it holds, or
// when the report session closes, or at the latest when the process ends or
// the library is unloaded: by the process that made it, and by no other. A
// child made by fork inherits the list of its parent's folders, never the
// right to remove them (mail_folders.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vrd::mail {

constexpr char kSharedMemoryName[] = "/WYQ_EMAIL_DATA";
constexpr char kMailProgram[] = "wyqmail02";
constexpr int kReadyDescriptor = 3;

enum class HandOff {
  Read,            // the program has read the mail
  NoSharedMemory,  // the block could not be placed (or was empty)
  NoProgram,       // the program could not be found or started
  NotRead,         // the program ended without reading the mail
  Busy,            // another hand-off held the name for the whole wait
};

HandOff HandOffMailBlock(const unsigned char* block, std::size_t size);

// The program that will be started: next to this library (or in "tessaly/"
// beside it) when it is there, else the first one along PATH; empty when
// there is none.
std::string FindMailProgram();

// The path of `fileName` (its file part only) in a new private folder for a
// document to be mailed; empty, with an ERROR log line, when no folder can
// be made.
std::string NewMailFile(const std::string& fileName);

// True when `path` lies in a mail folder that is still there.
bool InMailFolder(const std::string& path);

// Removes the mail folders of this process that hold any of `paths` (other
// paths are left alone): the mailer has read them.
void RemoveMailFoldersOf(const std::vector<std::string>& paths);

// Removes every mail folder of this process still there: the last session is
// closing. Those of the process it was forked from stay.
void RemoveMailFolders();

}  // namespace vrd::mail
