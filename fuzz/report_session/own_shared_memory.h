// The mail hand-off places its block under one shared-memory name, the same
// for every process of the machine (the mailing program looks for it there),
// so two processes handing off mails at once would take each other's block.
// The fuzzing process gives itself a shared-memory folder (/dev/shm) of its
// own: a mount namespace of its own (inside a user namespace of its own when
// it is not allowed one directly) with a fresh memory file system there,
// which the mailing program it starts inherits. Parallel fuzzers then never
// wait for one another. Where no namespace can be made, the hand-offs are
// taken in turn with every other process through the machine-wide lock file
// the report screens' mail tests take.
#pragma once

namespace fuzz::session {

// Gives the process its own /dev/shm; false when it cannot (nothing changed
// then). Called once, before the process makes any folder there.
bool OwnSharedMemory();
// Whether it did: the process then has mounts of its own, which go with it.
bool OwnsMounts();

// Takes the machine-wide lock of the mail hand-offs until ReleaseMailLock
// (nothing when the process has its own shared memory, or holds it already).
void TakeMailLock();
void ReleaseMailLock();

}  // namespace fuzz::session
