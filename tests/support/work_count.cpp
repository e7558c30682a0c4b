#include "suite/work_count.h"

namespace {

uint64_t g_blocks = 0;

}  // namespace

// Called at each basic block of the code built with -fsanitize-coverage=trace-pc.
extern "C" void __sanitizer_cov_trace_pc() { ++g_blocks; }

namespace suite::test {

uint64_t BlocksRun() { return g_blocks; }

}  // namespace suite::test
