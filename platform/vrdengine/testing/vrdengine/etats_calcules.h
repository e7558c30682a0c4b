// What the engine's stand-in counts of its own work, for the tests that
// compare that work at two sizes. Not part of the engine's interface: this
// folder is given to test programs only, and nothing of it is installed.
#pragma once

#include <cstdint>

namespace vrdengine::comptes {

// The selection states the engine worked out or set on the calling thread
// while bringing elements in line with their children (each ancestor once
// per CoherenceSuperieure, each element whose state follows a change below
// it): the work a re-listing of a tree costs. Each thread counts its own,
// without any lock or atomic operation.
int64_t EtatsCalcules();

}  // namespace vrdengine::comptes
