// The kit's start and end of Xerces-C (internal; EnsureXerces, declared in
// altova/node.h, starts it).
//
// Xerces-C started once per process by the kit, under the kit's lock, with
// a panic handler of the kit's and the first uses that fill Xerces-C's
// tables of its own: see xerces_start.cpp.
#pragma once

namespace altova::detail {

// Shuts Xerces-C down when the kit started it (a matching Terminate); called
// once, when the library goes with no document of the kit left. Not exported.
[[gnu::visibility("hidden")]] void StopXerces();

}  // namespace altova::detail
