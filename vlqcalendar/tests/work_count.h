// The work the calendar does, counted as the basic blocks of its code that
// run: the cost tests link a copy of the library built to call
// __sanitizer_cov_trace_pc at each block (see CMakeLists.txt).
#pragma once

#include <cstdint>

namespace vlqcalendar::test {

// Blocks of the calendar's code run since the program started.
uint64_t BlocksRun();

// The blocks of the calendar's code that `work` runs.
template <typename Work>
uint64_t WorkOf(Work&& work) {
  const uint64_t before = BlocksRun();
  work();
  return BlocksRun() - before;
}

}  // namespace vlqcalendar::test
