// The lock that orders the mail hand-offs of every process of the machine.
//
// The shared memory "/WYQ_EMAIL_DATA" has one name for the whole machine,
// which the mailing program opens by that name. A hand-off holds this lock
// from before it creates the object until its program has read it and the
// name is removed, so two hand-offs of any processes, of any users, never
// overlap, and an object found under the name while the lock is held is one
// that no live hand-off holds: it was left over.
//
// The lock is an flock on the shared-memory file "/WYQ_EMAIL_DATA.lock",
// beside the object (so it reaches exactly the processes that reach the
// object), made readable by everyone (mode 0644) so that every user can take
// it, and never removed. Each hand-off takes it through a description of its
// own, which it lends to its program: should the sender die before its
// program has read the block, the lock lasts until the program ends, and no
// other hand-off takes the name from under it. The kernel drops the lock when
// the last process holding it ends. A child made by fork while the lock is
// held does not hold it: its copy of the descriptor is closed as it is made
// (hand_off_descriptors.h).
#pragma once

#include <chrono>

namespace vrd::mail {

constexpr char kHandOffLockName[] = "/WYQ_EMAIL_DATA.lock";

class HandOffLock {
 public:
  enum class Taken {
    Yes,          // the lock is held
    Busy,         // another hand-off held it for the whole wait
    Unavailable,  // the lock cannot be opened or taken (ERROR logged)
  };

  HandOffLock() = default;
  ~HandOffLock() { Release(); }
  HandOffLock(const HandOffLock&) = delete;
  HandOffLock& operator=(const HandOffLock&) = delete;

  // Waits up to `wait` for the lock; a lock another user made that this one
  // may not open is waited for too (it may be being made), then Unavailable.
  // A Busy outcome is logged (ERROR) with the time waited.
  Taken Take(std::chrono::milliseconds wait);

  // The descriptor holding the lock (-1 when not held), to be lent to the
  // program reading the block.
  int Descriptor() const { return held_ ? fd_ : -1; }

  // Drops the lock, for every process the descriptor was lent to.
  void Release();

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace vrd::mail
