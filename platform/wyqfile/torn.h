// What a file written in place holds, against what its write recorded: the
// old content, the whole new one, what the write left when it stopped, or
// something else (written whole since by another writer, another user's
// process or another program).
#pragma once

#include <sys/types.h>
#include <time.h>

#include <string>

namespace wyq::file {

// How far a write in place got, as its record says: told before each part
// is written to the target, and again once it is written, with the size and
// modification time the target then has.
struct Progress {
  enum Phase : char {
    // The new content is over the old one before `from`, and perhaps up to
    // `to` (a part being written when from < to).
    kCopying = 'C',
    kCutting = 'T',      // the whole new content is over the old one, being cut to its size
    kWhole = 'W',        // the new content is whole and synced
    kPuttingBack = 'B',  // the old content is being put back
    kLeft = 'L',         // its writer could not put it back and left it
  };
  Phase phase = kCopying;
  off_t from = 0;
  off_t to = 0;
  // The target once the last part was written (at first, as the write found
  // it).
  off_t size = 0;
  struct timespec modified {};
};

enum class Holding {
  kOld,
  kNew,
  kLeftByTheWrite,  // torn: what the write left where it stopped
  kOther,
};

// What the file open as `target` holds, against the old content `old` and
// the new one `fresh` (-1 when its file is gone): decided by the bytes and
// sizes the write's progress allows, and the bytes of the old content and
// the new one. A time is never taken as proof that a file did not change
// (file systems may keep times of a second or two): a target whose size or
// modification time moved on since the write told them, when it was writing
// nothing, was written since; otherwise its bytes decide. Throws Error (for
// `name`) when a file cannot be read.
Holding WhatItHolds(int target, int old, int fresh, const Progress& progress, const std::string& name);

}  // namespace wyq::file
