// The descriptors a mail hand-off holds while it runs: the lock of
// hand_off_lock.h, the pipe the mailing program signals on, the shared memory
// being filled.
//
// A child made by fork (without exec) while a hand-off runs would keep its
// own copies of them. Through the lock's description it would hold the
// lock for its whole life, should the hand-off's process die first; through
// the pipe's write end it would keep the hand-off waiting for its end, should
// the mailing program end without a sign. So they are made and closed through
// this record, and a child made by fork closes those of its parent as soon as
// it is made. That lets go of nothing the parent holds: a lock taken by flock
// lasts as long as any descriptor of its description, or until it is let go
// explicitly, and the parent's descriptors stay open.
#pragma once

namespace vrd::mail {

class HandOffDescriptors {
 public:
  // While a record lives, no fork of the process falls between a descriptor
  // made or closed through it and the record of that: a fork waits for it.
  // Hold one only around the making or closing itself.
  HandOffDescriptors();
  ~HandOffDescriptors();
  HandOffDescriptors(const HandOffDescriptors&) = delete;
  HandOffDescriptors& operator=(const HandOffDescriptors&) = delete;

  // Records `fd`, just made, and answers it; -1 is answered as it is. Past
  // kMost descriptors recorded at once, one is not recorded (a child keeps
  // it, as one made by a program that knows nothing of this).
  int Made(int fd);
  // Closes `fd` and forgets it; nothing for -1. errno is kept.
  void Close(int fd);

  static constexpr int kMost = 64;
};

}  // namespace vrd::mail
