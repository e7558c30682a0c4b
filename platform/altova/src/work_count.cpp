// Compiled only into the builds that count (altova/work_count.h).
#include "altova/work_count.h"

namespace altova::detail {
namespace {

thread_local std::uint64_t t_work = 0;  // nothing to destroy: keeps no library loaded

}  // namespace

void CountWork(std::uint64_t steps) { t_work += steps; }

std::uint64_t WorkDone() { return t_work; }

}  // namespace altova::detail
