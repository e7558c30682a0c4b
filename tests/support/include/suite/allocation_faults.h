// Memory running out at a chosen moment, for the tests of what a call
// answers when it does.
//
// A test program that links the target suite_allocation_faults gets its own
// operator new and delete (the plain, array and nothrow forms; the aligned
// ones stay the system's), which the libraries it loads call too. Once armed
// on a thread, the Nth allocation that thread makes fails (std::bad_alloc,
// or null for the nothrow forms) and every other one succeeds: what other
// threads allocate meanwhile is neither counted nor failed.
#pragma once

namespace suite::test::allocations {

// Arms this thread: its `n`-th allocation from now on fails (n >= 1).
void FailAt(long n);
// Disarms this thread; answers whether the planned allocation failed.
bool Disarm();

// Runs `call` once with this thread's first allocation failing, then with its
// second, and so on, until a run in which no allocation failed (the call
// allocates fewer than N times), at most `limit` runs. After each run,
// `check(n, failed)` is called disarmed: `failed` tells whether the N-th
// allocation failed during that run. Answers how many runs were made.
template <typename Call, typename Check>
long EachFailing(Call&& call, Check&& check, long limit = 100000) {
  for (long n = 1; n <= limit; ++n) {
    FailAt(n);
    call();
    const bool failed = Disarm();
    check(n, failed);
    if (!failed) return n;
  }
  return limit;
}

}  // namespace suite::test::allocations
