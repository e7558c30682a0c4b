// The work a library does, counted as the basic blocks of its code that run:
// a cost test links a copy of the library's sources compiled with
// -fsanitize-coverage=trace-pc (each block then calls
// __sanitizer_cov_trace_pc, which the library suite_work_count defines to
// count them) and compares the work done at two sizes. The count is the same
// on every run and every machine.
#pragma once

#include <cstdint>

namespace suite::test {

// Blocks of the counted code run since the program started.
uint64_t BlocksRun();

// The blocks of the counted code that `work` runs.
template <typename Work>
uint64_t WorkOf(Work&& work) {
  const uint64_t before = BlocksRun();
  work();
  return BlocksRun() - before;
}

}  // namespace suite::test
