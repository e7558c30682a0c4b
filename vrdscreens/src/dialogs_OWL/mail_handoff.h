// Handing a packed mail block to the mailing program wyqmail02.
//
// The block is copied into the POSIX shared memory "/WYQ_EMAIL_DATA", made
// fresh for each hand-off and sized to the block, so a later hand-off never
// writes past what is mapped. The program is started by name (searched along
// PATH) with the argument vector {"wyqmail02"}, the caller's environment and
// folder, and no descriptor of the caller but one: the write end of a pipe on
// descriptor 3. The program writes one byte there (or closes it, or exits)
// once it has read the block; until then the caller waits, without time-out.
// The name is then removed: the program keeps what it mapped, and the next
// hand-off starts from a new object. The started program is reaped by a
// thread of its own, so no zombie is left, whether or not it goes on running.
// Hand-offs of one process are serialised: only one name exists.
#pragma once

#include <cstddef>

namespace vrd::mail {

constexpr char kSharedMemoryName[] = "/WYQ_EMAIL_DATA";
constexpr char kMailProgram[] = "wyqmail02";
constexpr int kReadyDescriptor = 3;

// True when the shared memory could be made; a program that cannot be started
// is not reported. A block of size 0 makes no shared memory.
bool HandOffMailBlock(const unsigned char* block, std::size_t size);

}  // namespace vrd::mail
