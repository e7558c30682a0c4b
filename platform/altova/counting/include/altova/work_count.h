// The work of the kit's look-ups, counted for the cost checks of the tests and
// fuzz targets, which compare the work of an operation at two sizes without a
// clock: the DOM nodes the look-ups visited (reads by index, counts, presence
// tests, the places of inserts and removals; not the walk from an occurrence
// in hand to the next, a walk of one gap) and the records of copies into
// other documents they looked at (an object following the copy of its node).
//
// Only the builds with tests or fuzz targets count (ALTOVA_COUNT_WORK) and
// define WorkDone; in any other build, the one shipped among them, CountWork
// is nothing and the library has no WorkDone. Not installed.
#pragma once

#include <cstdint>

namespace altova::detail {

#ifdef ALTOVA_COUNT_WORK
// Adds steps to this thread's count.
void CountWork(std::uint64_t steps);
#else
inline void CountWork(std::uint64_t) {}
#endif

// The work this thread's look-ups did so far.
std::uint64_t WorkDone();

}  // namespace altova::detail
